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
    set_tests_properties(platform.errorBox platform.portKeys PROPERTIES
                         TIMEOUT 60
                         SKIP_RETURN_CODE 77
                         ENVIRONMENT SDL_AUDIODRIVER=dummy)
endif()
