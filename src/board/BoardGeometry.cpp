// Conversion from a mouse position in pixels to a board cell.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "board/BoardGeometry.h"

#include <cmath>

namespace vorn {

namespace {

int32_t cellIndex(int32_t pixel) {
    return static_cast<int32_t>(std::floor((pixel - 2.0) / cellPixels) + 1.0);
}

}  // namespace

BoardCell pixelToCell(int32_t x, int32_t y) {
    return BoardCell{cellIndex(x), cellIndex(y)};
}

}  // namespace vorn
