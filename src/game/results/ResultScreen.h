// The result screen: both rankings, the last result and the choice of what comes next.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "game/Phase.h"

namespace vorn {

struct Game;

Phase showResultScreen(Game& game);   // ResultScreen -> ResultTable
Phase showResultTables(Game& game);   // ResultTable -> NextChoice
Phase waitForNextChoice(Game& game);  // NextChoice -> Quit, Title or MatchSetup

}  // namespace vorn
