# Every library the game links, compiled from Debian's pinned source packages, for the
# builds whose programs carry their libraries inside (Windows, the portable Linux build).
# SPDX-License-Identifier: GPL-2.0-or-later
#
# vorn_dependencies_from_source() makes them under the names that find_package and
# pkg-config give the desktop build the machine's libraries (SDL2::SDL2,
# PkgConfig::ADPLUG, nlohmann_json::nlohmann_json), so the game's own libraries are defined
# once for every build.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/AdplugCores.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SdlFromSource.cmake)

function(vorn_dependencies_from_source)
    vorn_sdl_from_source()
    vorn_adplug_cores(vorn_adplug)
    add_library(PkgConfig::ADPLUG ALIAS vorn_adplug)

    vorn_debian_source(nlohmann-json3 json_tree)
    add_library(vorn_json INTERFACE)
    target_include_directories(vorn_json SYSTEM INTERFACE ${json_tree}/single_include)
    add_library(nlohmann_json::nlohmann_json ALIAS vorn_json)
endfunction()
