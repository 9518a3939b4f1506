# The two FM emulators of adplug (the MAME and Nuked OPL cores), compiled from Debian's
# pinned adplug source for the builds that cannot link the machine's libadplug.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# vorn_adplug_cores(TARGET) makes the static library TARGET; the game includes its headers
# as <adplug/...>, as from the installed library.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/DebianSource.cmake)

function(vorn_adplug_cores target)
    enable_language(C)
    vorn_debian_source(adplug adplug_tree)
    set(adplug_include ${CMAKE_BINARY_DIR}/adplug-include)
    foreach(header emuopl.h opl.h fmopl.h nukedopl.h)
        configure_file(${adplug_tree}/src/${header} ${adplug_include}/adplug/${header} COPYONLY)
    endforeach()
    add_library(${target} STATIC ${adplug_tree}/src/emuopl.cpp ${adplug_tree}/src/fmopl.c
                                 ${adplug_tree}/src/nukedopl.c)
    # Their code as Debian builds it (-O2, the library's own define); its warnings are not ours.
    target_compile_options(${target} PRIVATE -O2 -w)
    target_compile_definitions(${target} PRIVATE stricmp=strcasecmp)
    target_include_directories(${target} SYSTEM PUBLIC ${adplug_include})
    target_include_directories(${target} PRIVATE ${adplug_tree}/src)
endfunction()
