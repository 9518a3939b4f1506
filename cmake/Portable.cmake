# The portable Linux build (the `portable` preset): programs that run on any x86-64 Linux
# with the glibc they were linked against or newer, with no library installed beyond it.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# SDL2, the FM emulators and the JSON header are compiled in from Debian's pinned sources
# (DependenciesFromSource.cmake, shared with the Windows build; the PNG encoder is stb's
# header, cmake/Stb.cmake), the C++ and GCC run-time libraries are linked statically, and
# the pictures are found in data/ beside the program. The programs are the same bytes whenever the same commit is built: no build
# folder's path in them, no symbols, a build ID that hashes their contents.
# The FM emulators are C, compiled as targets of this folder.
enable_language(C)
include(${CMAKE_CURRENT_LIST_DIR}/DependenciesFromSource.cmake)

foreach(lang C CXX)
    string(APPEND CMAKE_${lang}_FLAGS
           " -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=" " -ffile-prefix-map=${CMAKE_BINARY_DIR}/=")
endforeach()
add_link_options(-static-libstdc++ -static-libgcc -Wl,--as-needed -Wl,--build-id=sha1 -s)

vorn_dependencies_from_source()
