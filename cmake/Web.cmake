# The browser build: the same game compiled to WebAssembly with Debian's emscripten.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Configured by the `web` preset in place of the desktop targets. It makes two programs
# from the same sources: the page (the game with the browser backend, in VORN_WEB_PAGE_DIR)
# and the headless runner for node (the program's own main, for tests and figures). SDL and
# the system's libadplug exist only for the build machine, so the FM emulators are compiled
# from Debian's adplug sources, and the generators of tools/ come from the native build in
# VORN_HOST_BUILD_DIR, since they must run on the build machine. PNG files are written by
# stb's header, as on the desktop.
enable_language(C)
include(${CMAKE_CURRENT_LIST_DIR}/AdplugCores.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HostBuild.cmake)

set(VORN_WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH
    "where the page's static files are put")

# Debian's emscripten runs its JavaScript tools with the machine's node, which finds
# Debian's acorn module only through NODE_PATH.
set(VORN_NODE_PATH /usr/share/nodejs CACHE PATH "where emscripten's node finds acorn")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${VORN_NODE_PATH})
find_program(VORN_NODE node REQUIRED)

# --- What the native build makes for this one ------------------------------------------
vorn_host_build(vorn_host_outputs vorn_font vorn_picture_files vorn_icon vorn
                BYPRODUCTS ${VORN_FONT_SOURCE} ${VORN_HOST_VORN} ${VORN_HOST_STRIPS})

# --- The FM emulators, from the adplug source package -----------------------------------
vorn_adplug_cores(vorn_web_adplug)

# --- The game and the shared platform, one library per folder as on the desktop ---------
# The runner for node finds its own folder and offers a desktop window its own way
# (vorn_node).
vorn_layer(vorn_platform platform platform/system platform/system/posix
           EXCLUDE platform/ProgramFolder.cpp)
target_sources(vorn_platform PRIVATE ${VORN_FONT_SOURCE})
target_link_libraries(vorn_platform PRIVATE vorn_stb)
add_dependencies(vorn_platform vorn_host_outputs)
vorn_layer(vorn_headless platform/headless LINKS vorn_platform)
vorn_layer(vorn_web platform/web LINKS vorn_platform)
vorn_layer(vorn_node platform/web/node LINKS vorn_platform)
vorn_game_layers(vorn_web_adplug)
get_property(web_libraries GLOBAL PROPERTY VORN_LAYER_LIBRARIES)
foreach(library ${web_libraries})
    # The game ends phases by throwing (F4, fatal errors): C++ exceptions stay on.
    target_compile_options(${library} PUBLIC -fexceptions -include
        ${CMAKE_SOURCE_DIR}/src/platform/web/compat/FloatingFromChars.h)
    target_link_options(${library} PUBLIC -fexceptions -sALLOW_MEMORY_GROWTH=1)
endforeach()

# --- The headless runner under node ------------------------------------------------------
# The program's own main, with the runner's own program folder and a desktop window that
# refuses to open.
add_executable(vorn-node ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_compile_definitions(vorn-node PRIVATE VORN_DATA_FROM_BIN="../share/vorn"
                                             VORN_VERSION="${PROJECT_VERSION}")
target_link_libraries(vorn-node PRIVATE vorn_app vorn_headless vorn_node)
# Node alone: the host's files as they are (paths mean what they mean natively), the exit
# status passed on, and no attempt to fetch the .wasm file as a URL.
target_link_options(vorn-node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
# The runner looks for the pictures in data/ beside its own file, as the native program does.
set(node_picture_files)
foreach(n 11 12 13 14 21 22 23 24 31 32 33 34)
    list(APPEND node_picture_files ${CMAKE_BINARY_DIR}/data/vorn_${n}.dat)
endforeach()
add_custom_command(
    OUTPUT ${node_picture_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data
    COMMAND ${CMAKE_COMMAND} -E copy ${VORN_HOST_STRIPS} ${CMAKE_BINARY_DIR}/data
    DEPENDS vorn_host_outputs ${VORN_HOST_STRIPS}
    COMMENT "Putting the picture strips beside the node runner")
add_custom_target(vorn_node_pictures ALL DEPENDS ${node_picture_files})
add_dependencies(vorn-node vorn_node_pictures)

# --- Figures: Vedez's move timed in the page's WebAssembly (bench/web_report.sh) ---------
add_executable(vorn-move-time ${CMAKE_SOURCE_DIR}/bench/web/move_time.cpp)
target_link_libraries(vorn-move-time PRIVATE vorn_analyze)
target_link_options(vorn-move-time PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    -sASYNCIFY=1)

include(${CMAKE_SOURCE_DIR}/src/platform/web/page.cmake)

enable_testing()
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/web ${CMAKE_BINARY_DIR}/tests/web)
