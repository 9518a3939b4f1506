// Building the rays of a cell from the board.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "opponent/Rays.h"

namespace vorn {

// Collects the five cells outward from a cell in eight directions, either from the board with an
// edge test per cell or from a bordered copy walked at a fixed stride. The copy follows later
// board changes only through its own set.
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

RayGrid::RayGrid(const Board& board) {
    // The loops overwrite only the playing area, so the border keeps this code.
    cells_.fill(CellOffBoard);
    for (int x = 1; x <= Board::columns; ++x) {
        for (int y = 1; y <= Board::rows; ++y) {
            set(x, y, board.at(x, y));
        }
    }
}

RayTable RayGrid::rays(int32_t x, int32_t y) const {
    RayTable table;
    const size_t start = index(x, y);
    for (int direction : directionOrder) {
        const ptrdiff_t step = stride(direction);
        const char* cell = cells_.data() + start;
        Ray& ray = table.rays[static_cast<size_t>(direction)];
        for (size_t k = 0; k < ray.cells.size(); ++k) {
            // Stepping before reading skips the centre cell. A column holds 34 characters, so
            // direction 7 steps by 34 and direction 0 by -35.
            cell += step;
            ray.cells[k] = *cell;
        }
    }
    return table;
}

}  // namespace vorn
