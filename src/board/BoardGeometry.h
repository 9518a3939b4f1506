// Conversion from a mouse position in pixels to a board cell.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace vorn {

struct CellPosition {
    int32_t column = 0;
    int32_t row = 0;
    bool operator==(const CellPosition&) const = default;
};

// column = floor((x - 2) / 20) + 1 and row = floor((y - 2) / 20) + 1, computed on doubles and
// not clamped: x or y of 0 or 1 gives column or row 0, which lies outside the playing area
// (columns 1..32, rows 1..24); x = 639 gives column 32, y = 479 row 24.
CellPosition pixelToCell(int32_t x, int32_t y);

}  // namespace vorn
