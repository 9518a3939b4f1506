# The include order of src/'s folders, and the checker that guards it.
# SPDX-License-Identifier: GPL-2.0-or-later
add_test(NAME Layers.EveryFolderIncludesOnlyTheFoldersBelowIt
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_includes.sh ${CMAKE_SOURCE_DIR})
add_test(NAME Layers.CheckerNamesEveryUpwardInclude
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/checker_test.sh)
add_test(NAME Layers.GuideShowsTheIncludeGraph
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/guide_graph_test.sh
                 ${CMAKE_SOURCE_DIR}/docs/DESIGN.md ${CMAKE_SOURCE_DIR}/src)
