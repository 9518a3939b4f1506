# The checkout's own scripts: what ./run.sh builds before it starts the game.
# SPDX-License-Identifier: GPL-2.0-or-later
add_test(NAME Scripts.RunBuildsOnlyTheGame
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_builds_the_game_test.sh ${CMAKE_SOURCE_DIR})
