// The exhaustive five-in-a-row test over the search window, and the winning line around a stone.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "board/Board.h"

namespace vorn {

struct FiveScanResult {
    enum class Kind { none, computerFive, humanFive } kind = Kind::none;
    // For a computer five: the end stone nearest to the scan's start cell.
    int32_t x = 0;
    int32_t y = 0;
};

// For x0 over the window's columns, y0 over its rows, dx and dy over -1..1 (not both 0), in
// that nesting: the five cells beyond (x0, y0) in direction (dx, dy), off-board cells
// reading "0". The first "22222" or "11111" met decides.
FiveScanResult findFiveInWindow(const Board& board, const MatchState& match);

// The same scan looking for computer fives only: the first "22222" in the same loop order,
// whatever human stones stand earlier in it. The winning-line animation uses it, because it
// must find the computer's five even on a board where the human's five went unnoticed.
FiveScanResult findComputerFiveInWindow(const Board& board, const MatchState& match);

// The four computer stones beyond (x, y) in the first direction (dx from -1 to 1, outer; dy
// from -1 to 1, inner) whose four cells all hold "2", nearest first. None when (x, y) is not
// the end of a computer five (it lies inside its five, or there is none).
std::optional<std::array<BoardCell, 4>> findLineFromEnd(const Board& board, int32_t x, int32_t y);

// The end of a computer five through (x, y), the one that the window scan's loop order would
// meet first were it to start from any cell, on the board or off it, in or out of the window.
// None when (x, y) stands in no computer five.
std::optional<BoardCell> findFiveEndThrough(const Board& board, int32_t x, int32_t y);

}  // namespace vorn
