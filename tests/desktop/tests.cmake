# The desktop binary played in a real window on a virtual X server.
# SPDX-License-Identifier: GPL-2.0-or-later
add_test(NAME desktop.window
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_test.sh $<TARGET_FILE:vorn> ${VORN_DATA_DIR})
set(desktop_test_environment SDL_AUDIODRIVER=dummy)
if(VORN_SANITIZE)
    # Without a GPU, SDL's GL renderer runs on Mesa, which leaks and is unloaded before the
    # leak check, so its reports cannot be told apart from ours: the sanitizer build draws
    # through SDL's own software renderer instead.
    list(APPEND desktop_test_environment
         SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
         LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp)
endif()
set_tests_properties(desktop.window PROPERTIES
                     TIMEOUT 60
                     SKIP_RETURN_CODE 77
                     ENVIRONMENT "${desktop_test_environment}")
