# adplug's FM emulators (MAME's and Nuked's OPL cores) compiled from Debian's source package,
# for the builds that cannot link the machine's libadplug: the browser, Windows and the
# portable Linux build.
# SPDX-License-Identifier: GPL-2.0-or-later
enable_language(C)
include(${CMAKE_CURRENT_LIST_DIR}/DebianSource.cmake)

# vorn_add_adplug_cores(TARGET): a static library of the emulators; its users include the
# headers as <adplug/...>, as from the installed library.
function(vorn_add_adplug_cores target)
    vorn_debian_source(adplug tree)
    set(include_dir ${CMAKE_BINARY_DIR}/adplug-include)
    foreach(header emuopl.h opl.h fmopl.h nukedopl.h)
        configure_file(${tree}/src/${header} ${include_dir}/adplug/${header} COPYONLY)
    endforeach()
    add_library(${target} STATIC ${tree}/src/emuopl.cpp ${tree}/src/fmopl.c ${tree}/src/nukedopl.c)
    # Their code as Debian builds it (-O2, the library's own define); its warnings are not ours.
    target_compile_options(${target} PRIVATE -O2 -w)
    target_compile_definitions(${target} PRIVATE stricmp=strcasecmp)
    target_include_directories(${target} SYSTEM PUBLIC ${include_dir})
    target_include_directories(${target} PRIVATE ${tree}/src)
endfunction()
