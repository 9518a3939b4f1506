# SDL2 compiled from Debian's pinned source package into a static library, for the builds
# that carry SDL inside the program (Windows, the portable Linux build).
# SPDX-License-Identifier: GPL-2.0-or-later
#
# vorn_sdl_from_source() adds SDL's own CMake project as a part of this build, which makes
# SDL2::SDL2, the target find_package(SDL2) gives the desktop build, its static library,
# with the system libraries SDL needs on this platform in its link interface. Options of
# SDL's own (SDL_X11_SHARED=ON, say) may be set as cache variables before the call.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/DebianSource.cmake)

function(vorn_sdl_from_source)
    vorn_debian_source(libsdl2 sdl_tree)
    set(SDL_SHARED OFF CACHE BOOL "no shared SDL: it is linked into the program" FORCE)
    set(SDL_STATIC ON CACHE BOOL "the static SDL library" FORCE)
    set(SDL_TEST OFF CACHE BOOL "no SDL2_test library" FORCE)
    set(SDL2_DISABLE_INSTALL ON CACHE BOOL "SDL is not installed with the game" FORCE)
    set(SDL2_DISABLE_UNINSTALL ON CACHE BOOL "no uninstall target of SDL's" FORCE)
    set(SDL2_DISABLE_SDL2MAIN ON CACHE BOOL "the game has a main of its own" FORCE)
    # SDL is compiled with its own warnings and flags, not the game's -Werror set.
    get_directory_property(game_options COMPILE_OPTIONS)
    set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
    add_subdirectory(${sdl_tree} ${CMAKE_BINARY_DIR}/sdl2 EXCLUDE_FROM_ALL SYSTEM)
    set_directory_properties(PROPERTIES COMPILE_OPTIONS "${game_options}")
    # Built only static, SDL's project names its static library SDL2::SDL2 itself.
endfunction()
