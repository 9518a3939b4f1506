# The folders of src/ as libraries, each seeing only its own folders and those it links.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Shared by the desktop, Windows, portable and browser builds. A library's include root is a
# folder of its own in the build tree, layers/LIBRARY, holding a symlink to each header of
# the source folders it compiles and nothing else; target_link_libraries passes the roots of
# the libraries it links on to it. So `#include "game/Phase.h"` in board/ names no file the
# compiler can see, quoted or angle-bracketed, and a backend's folder inside platform/ is
# seen only by what links that backend. The include checker (tests/layers) runs before any
# library is compiled and says which rule such an include breaks.

set(VORN_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# The checker reads every source of src/ and of the programs and tests around it, again
# whenever one of them (or the checker) changes.
file(GLOB_RECURSE vorn_checked_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp
     ${CMAKE_SOURCE_DIR}/tools/*.h ${CMAKE_SOURCE_DIR}/tools/*.cpp
     ${CMAKE_SOURCE_DIR}/bench/*.h ${CMAKE_SOURCE_DIR}/bench/*.cpp
     ${CMAKE_SOURCE_DIR}/fuzz/*.h ${CMAKE_SOURCE_DIR}/fuzz/*.cpp
     ${CMAKE_SOURCE_DIR}/lib/*.h ${CMAKE_SOURCE_DIR}/lib/*.cpp
     ${CMAKE_SOURCE_DIR}/tests/*.h ${CMAKE_SOURCE_DIR}/tests/*.cpp)
set(vorn_layer_checker ${CMAKE_SOURCE_DIR}/tests/layers/check_includes.sh)
add_custom_command(
    OUTPUT ${VORN_LAYER_ROOTS}/checked
    COMMAND bash ${vorn_layer_checker} --quiet ${CMAKE_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${VORN_LAYER_ROOTS}/checked
    DEPENDS ${vorn_checked_sources} ${vorn_layer_checker}
    COMMENT "Checking that every include follows the layer order"
    VERBATIM)
add_custom_target(vorn_layer_check DEPENDS ${VORN_LAYER_ROOTS}/checked)

# vorn_layer(LIBRARY FOLDER... [EXCLUDE PATH...] [LINKS LIBRARY...]): the static library
# LIBRARY from the .cpp files of the folders of src/ named (less the EXCLUDE paths, relative
# to src/), with an include root showing those folders' headers alone; it links LINKS and
# sees their folders through them.
function(vorn_layer library)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE;LINKS")
    set(root ${VORN_LAYER_ROOTS}/${library})
    # Made afresh at every configure run, so that a header moved away is gone from it too.
    file(REMOVE_RECURSE ${root})
    set(sources)
    foreach(folder ${arg_UNPARSED_ARGUMENTS})
        file(MAKE_DIRECTORY ${root}/${folder})
        file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
        foreach(header ${headers})
            get_filename_component(name ${header} NAME)
            file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
        endforeach()
        file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
        foreach(source ${folder_sources})
            file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR}/src ${source})
            if(NOT path IN_LIST arg_EXCLUDE)
                list(APPEND sources ${source})
            endif()
        endforeach()
    endforeach()
    add_library(${library} STATIC ${sources})
    target_include_directories(${library} PUBLIC ${root})
    target_link_libraries(${library} PUBLIC ${arg_LINKS})
    add_dependencies(${library} vorn_layer_check)
    set_property(GLOBAL APPEND PROPERTY VORN_LAYER_LIBRARIES ${library})
endfunction()

# vorn_see_layers(TARGET PRIVATE|PUBLIC LIBRARY...): TARGET sees the folders of the
# libraries named without linking them (a build-time generator that takes only their types
# and constants, and must not wait for the font it makes).
function(vorn_see_layers target scope)
    foreach(library ${ARGN})
        target_include_directories(${target} ${scope} ${VORN_LAYER_ROOTS}/${library})
    endforeach()
    add_dependencies(${target} vorn_layer_check)
endfunction()

# The layers above the platform, the same in every build, lowest first: each links only
# layers listed before it. FM_EMULATOR names the library with the FM emulators sound/
# drives (the system's adplug, or its cores compiled from source).
function(vorn_game_layers fm_emulator)
    vorn_layer(vorn_board board)
    vorn_layer(vorn_opponent opponent LINKS vorn_board)
    vorn_layer(vorn_scores scores LINKS vorn_platform)
    vorn_layer(vorn_menu menu LINKS vorn_scores vorn_platform)
    vorn_layer(vorn_sound sound LINKS vorn_platform ${fm_emulator})
    vorn_layer(vorn_pictures pictures LINKS vorn_board vorn_platform)
    vorn_layer(vorn_game game game/startup game/title game/match game/results game/fm
               LINKS vorn_opponent vorn_scores vorn_menu vorn_sound vorn_pictures vorn_platform)
    vorn_layer(vorn_app app EXCLUDE app/main.cpp LINKS vorn_game)
    vorn_layer(vorn_analyze analyze EXCLUDE analyze/main.cpp LINKS vorn_opponent)
endfunction()
