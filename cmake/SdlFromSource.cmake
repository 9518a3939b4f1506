# SDL2 compiled from Debian's source package into a static library, for the builds that
# ship it inside the program: Windows and the portable Linux build.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# On Linux the display and audio systems are not linked: SDL opens X11, Wayland,
# PulseAudio, PipeWire, ALSA and the rest at run time (its *_SHARED options), so the
# program starts on a machine that lacks any of them and uses those it finds. The back ends
# are Debian's choice for its own libsdl2 (debian/rules), less those Debian does not build.
enable_language(C)
include(${CMAKE_CURRENT_LIST_DIR}/DebianSource.cmake)

function(vorn_sdl_option name value)
    set(${name} ${value} CACHE BOOL "set by vorn's SdlFromSource.cmake" FORCE)
endfunction()

# vorn_add_sdl_from_source(): the static library as SDL2::SDL2 (and SDL2::SDL2main).
function(vorn_add_sdl_from_source)
    vorn_debian_source(libsdl2 tree)
    foreach(on SDL_STATIC SDL2_DISABLE_INSTALL SDL2_DISABLE_UNINSTALL SDL_X11_SHARED
               SDL_WAYLAND_SHARED SDL_WAYLAND_LIBDECOR_SHARED SDL_PULSEAUDIO_SHARED
               SDL_PIPEWIRE_SHARED SDL_ALSA_SHARED SDL_SNDIO_SHARED SDL_KMSDRM_SHARED
               SDL_LIBSAMPLERATE_SHARED)
        vorn_sdl_option(${on} ON)
    endforeach()
    # Neither a shared copy, tests, a compiler cache, nor build paths in the library; no
    # back ends that Debian leaves out.
    foreach(off SDL_SHARED SDL_TEST SDL_TESTS SDL_CCACHE SDL_RPATH SDL_ARTS SDL_ESD SDL_JACK
                SDL_NAS SDL_FUSIONSOUND SDL_DIRECTFB SDL_RPI SDL_VIVANTE SDL_HIDAPI_LIBUSB)
        vorn_sdl_option(${off} OFF)
    endforeach()
    # The revision SDL reports is the package's, not a `git describe` of whatever checkout
    # the source tree happens to sit in.
    set(SDL_SOURCE_VERSION ${VORN_SOURCE_libsdl2_VERSION})
    # SDL's own code is not held to this project's warnings.
    get_directory_property(own_options COMPILE_OPTIONS)
    set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
    add_subdirectory(${tree} ${CMAKE_BINARY_DIR}/sdl2 EXCLUDE_FROM_ALL SYSTEM)
    set_directory_properties(PROPERTIES COMPILE_OPTIONS "${own_options}")
endfunction()
