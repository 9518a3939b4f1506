# Every library the game links, compiled from Debian's source packages instead of found on
# the machine: for the builds whose programs carry their libraries inside (Windows, the
# portable Linux build). Chosen with VORN_DEPENDENCIES_FROM_SOURCE.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# The targets get the names that find_package and pkg-config give the machine's libraries,
# so the rest of the build links the same names either way.
include(${CMAKE_CURRENT_LIST_DIR}/SdlFromSource.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PngFromSource.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/AdplugCores.cmake)

# SDL's own build names its static library SDL2::SDL2 when it makes no shared one.
vorn_add_sdl_from_source()

vorn_add_png_from_source(vorn_libpng vorn_zlib)
add_library(PNG::PNG ALIAS vorn_libpng)

vorn_add_adplug_cores(vorn_adplug_cores)
add_library(PkgConfig::ADPLUG ALIAS vorn_adplug_cores)

# A header-only library: its own include folder, as the -dev package installs it.
vorn_debian_source(nlohmann-json3 json_tree)
add_library(vorn_nlohmann_json INTERFACE)
target_include_directories(vorn_nlohmann_json SYSTEM INTERFACE ${json_tree}/include)
add_library(nlohmann_json::nlohmann_json ALIAS vorn_nlohmann_json)
