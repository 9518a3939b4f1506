// Placeholder scoring until the real one lands. Delete when replaced.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/Game.h"
#include "scores/Scores.h"

namespace vorn {
void loadHighScoreTable(Game&) {}
void saveHighScoreTable(Game&) {}
Phase scoreMatch(Game&) { return Phase::ResultScreen; }
Phase showResultScreen(Game&) { return Phase::ResultTable; }
Phase showResultTables(Game&) { return Phase::NextChoice; }
Phase waitForNextChoice(Game&) { return Phase::Title; }
}  // namespace vorn
