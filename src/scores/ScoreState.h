// Scores of the current run and the result screen's state.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "scores/HighScoreTable.h"

namespace vorn {

struct ScoreState {
    int32_t runningScore = 0;
    int32_t finalScore = 0;
    int32_t matchCounter = 0;  // 0..15, in memory only
    bool tamperFlag = false;
    int32_t highlightRow = noHighlightRow;  // 1..10, or none
    bool tableViewOnly = false;
};

}  // namespace vorn
