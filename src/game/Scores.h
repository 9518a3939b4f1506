// Scoring a finished match, the rankings and the result screen.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "game/Phase.h"

namespace vorn {

struct Game;

Phase scoreMatch(Game& game);         // Scoring (with the monthly ranking) -> ResultScreen
Phase showResultScreen(Game& game);   // ResultScreen -> ResultTable
Phase showResultTables(Game& game);   // ResultTable -> NextChoice
Phase waitForNextChoice(Game& game);  // NextChoice -> Quit, Title or MatchSetup

}  // namespace vorn
