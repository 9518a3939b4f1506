# The headless scripts whose runs must be the same natively and in another build of the game
# (the browser build's runner under node, the Windows build under Wine).
# SPDX-License-Identifier: GPL-2.0-or-later

# A case is "name|file to start from as vorn.hsc, or -|trace events the run must have, or
# -|extra options"; its script is scripts/NAME.script (without a "-mame" ending).
set(same_run_cases
    "first-run|-|end humanFiveEvaluation,end computerFive,exit 0|"
    "level-2|-|end computerFive,phase Quit|"
    "level-3|-|end computerFive,phase Quit|"
    "level-4|-|end computerFive,phase Quit|"
    "menu-fields|${CMAKE_SOURCE_DIR}/fuzz/corpus/hsc/few-players.hsc|human 16 12,phase Quit|"
    "f4-title|-|phase Title,phase Quit|"
    "f4-menu|-|menu ready,phase Quit|"
    "f4-board|-|phase BoardScreen,phase Quit|"
    "f4-turns|-|phase MoveShown,phase Quit|"
    "f4-winner|-|phase WinnerShown,phase Quit|"
    "tiny-wait|-|phase Title,phase Quit|"
    # The FM output of both emulators, recorded as WAV files, must match sample for sample.
    "sound|-|end computerFive|--opl=nuked"
    "sound-mame|-|end computerFive|--opl=mame")
set(VORN_SAME_RUN ${CMAKE_CURRENT_LIST_DIR}/same_run.mjs)
set(VORN_SAME_RUN_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/scripts)

# vorn_same_run_tests(PREFIX NAME COMMAND...): a test PREFIX.SameRun.CASE for every case,
# which runs the script with the native vorn and with COMMAND (the other build, labelled
# NAME in its messages) and fails unless both runs are the same.
function(vorn_same_run_tests prefix)
    foreach(case ${same_run_cases})
        string(REPLACE "|" ";" fields "${case}")
        list(GET fields 0 name)
        list(GET fields 1 hsc)
        list(GET fields 2 events)
        list(SUBLIST fields 3 -1 extra)
        string(REGEX REPLACE "-mame$" "" script ${name})
        add_test(NAME ${prefix}.SameRun.${name}
                 COMMAND ${VORN_NODE} ${VORN_SAME_RUN} ${VORN_HOST_VORN} ${VORN_DATA_DIR}
                         ${CMAKE_CURRENT_BINARY_DIR}/runs/${name}
                         ${VORN_SAME_RUN_SCRIPTS}/${script}.script ${hsc} "${events}"
                         ${extra} -- ${ARGN})
    endforeach()
endfunction()
