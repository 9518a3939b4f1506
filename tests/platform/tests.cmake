# The desktop's error report for a player without a terminal, and the port's own keys, on a
# virtual X server.
# SPDX-License-Identifier: GPL-2.0-or-later
find_program(VORN_XVFB_RUN xvfb-run)
if(VORN_XVFB_RUN)
    add_test(NAME platform.errorBox
             COMMAND ${VORN_XVFB_RUN} -a -s "-screen 0 1024x768x24"
                     bash ${CMAKE_CURRENT_LIST_DIR}/error_box_test.sh $<TARGET_FILE:vorn>)
    add_test(NAME platform.portKeys
             COMMAND ${VORN_XVFB_RUN} -a -s "-screen 0 1024x768x24"
                     bash ${CMAKE_CURRENT_LIST_DIR}/port_keys_test.sh $<TARGET_FILE:vorn>
                     ${VORN_DATA_DIR})
    # The window test's environment (tests/desktop/tests.cmake, included before this file):
    # in the sanitizer build, SDL's software renderer and the system libraries' leaks
    # suppressed, so that a leak report is ours.
    set(platform_window_environment ${desktop_test_environment})
    if(NOT platform_window_environment)
        set(platform_window_environment SDL_AUDIODRIVER=dummy)
    endif()
    set_tests_properties(platform.errorBox platform.portKeys PROPERTIES
                         TIMEOUT 60
                         SKIP_RETURN_CODE 77
                         ENVIRONMENT "${platform_window_environment}")
endif()
