# stb's PNG encoder and decoder (Debian's libstb-dev, header only), for every build.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# The headers have a folder of their own, so the cross builds (Windows, the browser) take
# it from the build machine without the rest of its /usr/include; Debian 12 ships one
# version of them, so every build of a commit compiles the same code.
include_guard(GLOBAL)

find_path(VORN_STB_INCLUDE_DIR stb_image_write.h PATHS /usr/include/stb
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(vorn_stb INTERFACE)
target_include_directories(vorn_stb SYSTEM INTERFACE ${VORN_STB_INCLUDE_DIR})
