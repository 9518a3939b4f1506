# The desktop's error report for a player without a terminal, and the port's own keys, on a
# virtual X server.
# SPDX-License-Identifier: GPL-2.0-or-later
add_test(NAME platform.errorBox
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/error_box_test.sh $<TARGET_FILE:vorn>)
add_test(NAME platform.portKeys
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/port_keys_test.sh $<TARGET_FILE:vorn>
                 ${VORN_DATA_DIR})
# The window test's environment (tests/desktop/tests.cmake, included before this file): in
# the sanitizer build, SDL's software renderer and the system libraries' leaks suppressed,
# so that a leak report is ours.
set(platform_window_environment ${desktop_test_environment})
if(NOT platform_window_environment)
    set(platform_window_environment SDL_AUDIODRIVER=dummy)
endif()
# No sound device: the game's one line, nothing of ALSA's own (SDL_AUDIODRIVER set inside).
add_test(NAME platform.alsaQuiet
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/alsa_quiet_test.sh $<TARGET_FILE:vorn>
                 ${VORN_DATA_DIR})
# The window's held-back frame and title notice while the game sleeps for input.
add_test(NAME platform.idleWindow
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/idle_window_test.sh $<TARGET_FILE:vorn>
                 ${VORN_DATA_DIR})
set_tests_properties(platform.errorBox platform.portKeys platform.alsaQuiet platform.idleWindow
                     PROPERTIES
                     TIMEOUT 60
                     SKIP_RETURN_CODE 77
                     ENVIRONMENT "${platform_window_environment}")
# Quick clicks on the screens that read the keyboard between mouse reads, headless.
add_test(NAME platform.quickClick
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/quick_click_test.sh $<TARGET_FILE:vorn>
                 ${VORN_DATA_DIR})
set_tests_properties(platform.quickClick PROPERTIES TIMEOUT 60)
# The desktop game without a display: one line pointing to --headless, not a hidden window.
add_test(NAME platform.noDisplay
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/no_display_test.sh $<TARGET_FILE:vorn>)
set_tests_properties(platform.noDisplay PROPERTIES TIMEOUT 60
                     ENVIRONMENT "${platform_window_environment}")
