# Cross-compiling for 64-bit Windows with Debian's mingw-w64, in its posix thread model
# (the win32 model of GCC 12 has no std::mutex or std::thread).
# SPDX-License-Identifier: GPL-2.0-or-later
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)
set(CMAKE_AR /usr/bin/${mingw_triple}-gcc-ar-posix CACHE FILEPATH "archiver")
set(CMAKE_RANLIB /usr/bin/${mingw_triple}-gcc-ranlib-posix CACHE FILEPATH "ranlib")

# Libraries and headers come from the Windows side only; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
