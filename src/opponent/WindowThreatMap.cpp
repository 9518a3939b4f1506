// Counting the window once and recounting around trial stones.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "opponent/WindowThreatMap.h"

#include <algorithm>

namespace vorn {

namespace {

// countThreats reads at most four cells of a ray (K4, K5, K11 to K13, K15 to K17), and no
// pattern holds a human stone before its fourth cell: a human stone between a cell and the
// trial stone hides the trial stone from that cell.
constexpr int reachOfACount = 4;

int32_t forkValue(const ThreatCount& count) {
    return count.fourMade ? 2 : 1;
}

}  // namespace

WindowThreatMap::WindowThreatMap(const Board& board, const MatchState& match)
    : grid_(board),
      minX_(match.searchMinX),
      maxX_(match.searchMaxX),
      minY_(match.searchMinY),
      maxY_(match.searchMaxY),
      height_(std::max(0, match.searchMaxY - match.searchMinY + 1)) {
    const int width = std::max(0, maxX_ - minX_ + 1);
    counts_.assign(static_cast<size_t>(width * height_), ThreatCount{});
    changedStamp_.assign(counts_.size(), 0);
    for (int x = minX_; x <= maxX_; ++x) {
        for (int y = minY_; y <= maxY_; ++y) {
            if (grid_.at(x, y) != CellEmpty) {
                continue;
            }
            const ThreatCount count = countThreats(grid_.rays(x, y));
            counts_[static_cast<size_t>(scanIndex(x, y))] = count;
            threatTotal_ += count.computerThreats;
            singleThreatCells_ += count.computerThreats == 1 ? 1 : 0;
            if (count.computerThreats > 1) {
                forkCells_.push_back(scanIndex(x, y));
            }
        }
    }
}

ThreatScanResult WindowThreatMap::withComputerStoneAt(int32_t x, int32_t y) {
    ++stamp_;
    int32_t total = threatTotal_;
    int32_t singles = singleThreatCells_;
    int lastFork = -1;
    int32_t lastForkValue = 0;

    // Takes a cell's count as it was without the trial stone out of the totals.
    auto forget = [&](int index) {
        const ThreatCount& before = counts_[static_cast<size_t>(index)];
        changedStamp_[static_cast<size_t>(index)] = stamp_;
        total -= before.computerThreats;
        singles -= before.computerThreats == 1 ? 1 : 0;
    };

    if (inWindow(x, y) && grid_.at(x, y) == CellEmpty) {
        forget(scanIndex(x, y));
    }
    const char previous = grid_.at(x, y);
    grid_.set(x, y, CellComputer);
    for (int direction : directionOrder) {
        for (int k = 1; k <= reachOfACount; ++k) {
            const int32_t px = x - k * directionDx(direction);
            const int32_t py = y - k * directionDy(direction);
            if (!Board::onBoard(px, py) || grid_.at(px, py) == CellHuman) {
                break;
            }
            if (!inWindow(px, py) || grid_.at(px, py) != CellEmpty) {
                continue;
            }
            const int index = scanIndex(px, py);
            forget(index);
            const ThreatCount now = countThreats(grid_.rays(px, py));
            total += now.computerThreats;
            singles += now.computerThreats == 1 ? 1 : 0;
            if (now.computerThreats > 1 && index > lastFork) {
                lastFork = index;
                lastForkValue = forkValue(now);
            }
        }
    }
    grid_.set(x, y, previous);

    // The last fork cell that the trial stone did not reach, if it comes later in the scan.
    for (auto it = forkCells_.rbegin(); it != forkCells_.rend(); ++it) {
        if (changedStamp_[static_cast<size_t>(*it)] == stamp_) {
            continue;
        }
        if (*it > lastFork) {
            lastFork = *it;
            lastForkValue = forkValue(counts_[static_cast<size_t>(*it)]);
        }
        break;
    }
    return {.forkFound = lastFork >= 0 ? lastForkValue : 0,
            .lookAheadThreatTotal = total,
            .singleThreatSeen = singles > 0};
}

}  // namespace vorn
