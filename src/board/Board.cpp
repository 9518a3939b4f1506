// The search window rule.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "board/Board.h"

#include <algorithm>

namespace vorn {

void widenSearchWindow(MatchState& match, int32_t x, int32_t y) {
    // A bound moves only when the stone lies within two cells of it or beyond: x = 10 turns a
    // minimum of 8 into 7, but leaves 7 alone.
    if (x - 2 <= match.searchMinX) {
        match.searchMinX = std::max(x - 3, 1);
    }
    if (x + 2 >= match.searchMaxX) {
        match.searchMaxX = std::min(x + 3, Board::columns);
    }
    if (y - 2 <= match.searchMinY) {
        match.searchMinY = std::max(y - 3, 1);
    }
    if (y + 2 >= match.searchMaxY) {
        match.searchMaxY = std::min(y + 3, Board::rows);
    }
}

}  // namespace vorn
