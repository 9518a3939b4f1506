# What a cross build (the browser's, Windows') takes from a native build of the same
# checkout: the generated font source, the picture strips, the icons and the native
# programs, all made by generators that must run on the build machine.
# SPDX-License-Identifier: GPL-2.0-or-later
include_guard(GLOBAL)

set(VORN_HOST_BUILD_DIR ${CMAKE_SOURCE_DIR}/build/release CACHE PATH
    "a configured native build whose generators, pictures and programs this build uses")
if(NOT EXISTS ${VORN_HOST_BUILD_DIR}/CMakeCache.txt)
    message(FATAL_ERROR "this build takes its generated font and pictures from a native "
                        "build: configure one first (cmake --preset release), or set "
                        "VORN_HOST_BUILD_DIR")
endif()

set(VORN_FONT_SOURCE ${VORN_HOST_BUILD_DIR}/generated/Font437.cpp)
set(VORN_DATA_DIR ${VORN_HOST_BUILD_DIR}/data)
set(VORN_ICON_DIR ${VORN_HOST_BUILD_DIR}/icons)
set(VORN_HOST_VORN ${VORN_HOST_BUILD_DIR}/vorn)
set(VORN_HOST_ANALYZE ${VORN_HOST_BUILD_DIR}/vorn-analyze)
set(VORN_HOST_STRIPS)
foreach(n 11 12 13 14 21 22 23 24 31 32 33 34)
    list(APPEND VORN_HOST_STRIPS ${VORN_DATA_DIR}/vorn_${n}.dat)
endforeach()

# vorn_host_build(TARGET HOST_TARGETS... BYPRODUCTS files...): TARGET brings the native
# build's HOST_TARGETS up to date. The native build runs as a build of its own, outside
# this one's job server.
function(vorn_host_build target)
    cmake_parse_arguments(PARSE_ARGV 1 host "" "" "BYPRODUCTS")
    add_custom_target(${target}
        COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS
                ${CMAKE_COMMAND} --build ${VORN_HOST_BUILD_DIR} --parallel 2
                --target ${host_UNPARSED_ARGUMENTS}
        BYPRODUCTS ${host_BYPRODUCTS}
        COMMENT "Bringing the native ${host_UNPARSED_ARGUMENTS} up to date"
        USES_TERMINAL)
endfunction()
