# The picture tests check the generator's drawing code directly.
# SPDX-License-Identifier: GPL-2.0-or-later
if(TARGET vorn_tests_app)
    target_link_libraries(vorn_tests_app PRIVATE vorn_artwork vorn_platform)
endif()
