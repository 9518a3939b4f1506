// Building the rays of a cell from the board.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "opponent/Rays.h"

namespace vorn {

RayTable buildRays(const Board& board, int32_t x, int32_t y) {
    RayTable table;
    for (int direction : directionOrder) {
        const int dx = directionDx(direction);
        const int dy = directionDy(direction);
        Ray& ray = table.rays[static_cast<size_t>(direction)];
        for (int k = 1; k <= 5; ++k) {
            const int cx = x + k * dx;
            const int cy = y + k * dy;
            ray.cells[static_cast<size_t>(k - 1)] =
                Board::onBoard(cx, cy) ? board.at(cx, cy) : CellOffBoard;
        }
    }
    return table;
}

}  // namespace vorn
