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

# On Linux the display and audio systems are not linked but opened when the game starts
# (SDL's *_SHARED options), so that the program runs on a machine that lacks any of them
# and uses those it has. The back ends are those of Debian's own libsdl2 (debian/rules),
# none built in that Debian leaves out, and no compiler cache or run path of SDL's own.
function(vorn_sdl_linux_back_ends)
    foreach(shared X11 WAYLAND WAYLAND_LIBDECOR PULSEAUDIO PIPEWIRE ALSA SNDIO KMSDRM
                   LIBSAMPLERATE)
        set(SDL_${shared}_SHARED ON CACHE BOOL "opened at run time" FORCE)
    endforeach()
    foreach(left_out ARTS ESD JACK NAS FUSIONSOUND DIRECTFB RPI VIVANTE HIDAPI_LIBUSB)
        set(SDL_${left_out} OFF CACHE BOOL "not in Debian's libsdl2" FORCE)
    endforeach()
    set(SDL_CCACHE OFF CACHE BOOL "the build's own compiler, as configured" FORCE)
    set(SDL_RPATH OFF CACHE BOOL "no library search path in the program" FORCE)
endfunction()

function(vorn_sdl_from_source)
    vorn_debian_source(libsdl2 sdl_tree)
    set(SDL_SHARED OFF CACHE BOOL "no shared SDL: it is linked into the program" FORCE)
    set(SDL_STATIC ON CACHE BOOL "the static SDL library" FORCE)
    set(SDL_TEST OFF CACHE BOOL "no SDL2_test library" FORCE)
    set(SDL2_DISABLE_INSTALL ON CACHE BOOL "SDL is not installed with the game" FORCE)
    set(SDL2_DISABLE_UNINSTALL ON CACHE BOOL "no uninstall target of SDL's" FORCE)
    set(SDL2_DISABLE_SDL2MAIN ON CACHE BOOL "the game has a main of its own" FORCE)
    # The revision SDL reports is the package's, not a `git describe` of whatever checkout
    # the source tree happens to sit in.
    set(SDL_SOURCE_VERSION ${VORN_SOURCE_libsdl2_VERSION})
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        vorn_sdl_linux_back_ends()
    endif()
    # SDL is compiled with its own warnings and flags, not the game's -Werror set.
    get_directory_property(game_options COMPILE_OPTIONS)
    set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
    add_subdirectory(${sdl_tree} ${CMAKE_BINARY_DIR}/sdl2 EXCLUDE_FROM_ALL SYSTEM)
    set_directory_properties(PROPERTIES COMPILE_OPTIONS "${game_options}")
    # Built only static, SDL's project names its static library SDL2::SDL2 itself.
endfunction()
