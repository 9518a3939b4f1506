# The table of headless scripts that another build of the game must play exactly as the
# native desktop build does (tests/web/same_run.mjs compares the two runs).
# SPDX-License-Identifier: GPL-2.0-or-later
find_program(VORN_NODE node REQUIRED)

# Each script runs natively and with the second program; the two runs must agree line for
# line. A case is "name|file to start from as vorn.hsc, or -|trace events the run must have,
# or -|extra options".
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
    # The FM output of both emulators, recorded as WAV files, must match sample for sample.
    "sound|-|end computerFive|--opl=nuked"
    "sound-mame|-|end computerFive|--opl=mame")

# vorn_same_run_tests(PREFIX NATIVE_VORN SECOND DATA_DIR WORK_DIR OUT_TESTS): a test
# PREFIX.NAME for each case, comparing NATIVE_VORN with SECOND (see same_run.mjs), both on
# the pictures in DATA_DIR; OUT_TESTS receives the tests' names.
function(vorn_same_run_tests prefix native second data_dir work_dir out_tests)
    set(tests)
    foreach(case ${same_run_cases})
        string(REPLACE "|" ";" fields "${case}")
        list(GET fields 0 name)
        list(GET fields 1 hsc)
        list(GET fields 2 events)
        list(SUBLIST fields 3 -1 extra)
        string(REGEX REPLACE "-mame$" "" script ${name})
        add_test(NAME ${prefix}.${name}
                 COMMAND ${VORN_NODE} ${CMAKE_SOURCE_DIR}/tests/web/same_run.mjs ${native}
                         ${second} ${data_dir} ${work_dir}/${name}
                         ${CMAKE_SOURCE_DIR}/tests/web/scripts/${script}.script ${hsc} "${events}"
                         ${extra})
        list(APPEND tests ${prefix}.${name})
    endforeach()
    set(${out_tests} ${tests} PARENT_SCOPE)
endfunction()
