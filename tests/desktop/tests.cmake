# The desktop binary played in a real window on a virtual X server.
# SPDX-License-Identifier: GPL-2.0-or-later
add_test(NAME desktop.window
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_test.sh $<TARGET_FILE:vorn> ${VORN_DATA_DIR})
set_tests_properties(desktop.window PROPERTIES
                     TIMEOUT 60
                     SKIP_RETURN_CODE 77
                     ENVIRONMENT SDL_AUDIODRIVER=dummy)
