# The design guide's worked example, quoted from the test it shows.
# SPDX-License-Identifier: GPL-2.0-or-later
add_test(NAME Docs.DesignGuideQuotesItsTest
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/guide_example_test.sh
                 ${CMAKE_SOURCE_DIR}/docs/DESIGN.md
                 ${CMAKE_SOURCE_DIR}/tests/game/MenuScenarioTest.cpp)
