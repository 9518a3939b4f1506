// Where the board's cells lie on the screen: the cell under a pixel and a cell's centre.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The board picture draws the 32 x 24 cells 20 pixels apart; the game, the tests and the
// icon tool all place and find stones through these functions.
#pragma once

#include <cstdint>

#include "board/Board.h"

namespace vorn {

inline constexpr int cellPixels = 20;

struct Pixel {
    int x = 0;
    int y = 0;
    bool operator==(const Pixel&) const = default;
};

// The pixel at the middle of a cell: where its stone is centred and a click selects it.
constexpr Pixel cellCentre(BoardCell cell) {
    return {cellPixels * cell.x - 9, cellPixels * cell.y - 10};
}

// The top left of the 21 x 21 pixels that frame a cell with the grooves around it.
constexpr Pixel cellFrameTopLeft(BoardCell cell) {
    return {cellPixels * cell.x - 19, cellPixels * cell.y - 20};
}

// column = floor((x - 2) / 20) + 1 and row = floor((y - 2) / 20) + 1, computed on doubles and
// not clamped: x or y of 0 or 1 gives column or row 0, which lies outside the playing area
// (columns 1..32, rows 1..24); x = 639 gives column 32, y = 479 row 24.
BoardCell pixelToCell(int32_t x, int32_t y);

}  // namespace vorn
