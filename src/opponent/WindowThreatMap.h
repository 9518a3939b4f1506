// The threat counts of every empty window cell, recounted locally around one trial stone.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "board/Board.h"
#include "opponent/LookAhead.h"

namespace vorn {

// A cell's count reads at most four cells along each of its eight lines, and no rule reads
// past a human stone, so a trial stone changes the count of at most 32 cells (and removes
// its own): those within four steps of it with no human stone in between. Everything else is
// taken from the counts made once for the board without it.
class WindowThreatMap {
public:
    WindowThreatMap(const Board& board, const MatchState& match);

    // The result of threatScan on the board with a "2" at (x, y), an empty cell.
    ThreatScanResult withComputerStoneAt(int32_t x, int32_t y);

private:
    bool inWindow(int32_t x, int32_t y) const {
        return x >= minX_ && x <= maxX_ && y >= minY_ && y <= maxY_;
    }
    int scanIndex(int32_t x, int32_t y) const { return (x - minX_) * height_ + (y - minY_); }

    RayGrid grid_;
    int32_t minX_, maxX_, minY_, maxY_, height_;
    std::vector<ThreatCount> counts_;     // by scan index; empty cells only
    std::vector<int> forkCells_;          // scan indices of cells with a fork, ascending
    std::vector<uint32_t> changedStamp_;  // equals stamp_ for cells recounted this time
    uint32_t stamp_ = 0;
    int32_t threatTotal_ = 0;
    int32_t singleThreatCells_ = 0;
};

}  // namespace vorn
