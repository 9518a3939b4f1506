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

// The game's rankings: `rankMonthly` works on the table in memory, `rankPlayer` reloads it
// from the file first. Both set `highlightRow`.
void rankMonthly(Game& game);
void rankPlayer(Game& game);

}  // namespace vorn
