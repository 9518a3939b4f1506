// The exhaustive five-in-a-row test over the search window, as pure logic.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "board/Board.h"

namespace vorn {

struct FiveScanResult {
    enum class Kind { None, ComputerFive, HumanFive } kind = Kind::None;
    // For a computer five: the end stone nearest to the scan's start cell.
    int32_t x = 0;
    int32_t y = 0;
};

// For x0 over the window's columns, y0 over its rows, dx and dy over -1..1 (not both 0), in
// that nesting: the five cells beyond (x0, y0) in direction (dx, dy), off-board cells
// reading "0". The first "22222" or "11111" met decides.
FiveScanResult findFiveInWindow(const Board& board, const MatchState& match);

}  // namespace vorn
