// Look-ahead: re-ranks the short list by the threats a trial stone leaves on the board.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "board/Board.h"
#include "opponent/Opponent.h"
#include "opponent/Rays.h"

namespace vorn {

// The computer's threats that one more stone on a cell would make.
struct ThreatCount {
    int32_t computerThreats = 0;
    bool fourMade = false;
    bool operator==(const ThreatCount&) const = default;
};
ThreatCount countThreats(const RayTable& rays);

// What one scan of the window found.
struct ThreatScanResult {
    int32_t forkFound = 0;  // 0; 1 or 2 for the last fork cell in scan order (2: with a four)
    int32_t lookAheadThreatTotal = 0;
    bool singleThreatSeen = false;  // some cell had exactly one threat
    bool operator==(const ThreatScanResult&) const = default;
};

// Folds one cell's count into the scan's results.
void addToScan(ThreatScanResult& scan, const ThreatCount& count);

// countThreats for every empty cell of the search window, column by column.
ThreatScanResult threatScan(const Board& board, const MatchState& match);

// Every "1" becomes "2" and every "2" becomes "1" on the whole board.
void swapSides(Board& board);

// Re-ranks ShortList entries 1..shortListCount and returns bestIndex. Sets their
// lookAheadTotal, the flags threatGrowthSeen and singleThreatSeen, and may set fourBonusHold
// to 2. The board is left exactly as it was.
int32_t runLookAhead(Board& board, MatchState& match, OpponentState& opponent, int32_t level,
                     LookAheadMethod method = LookAheadMethod::incremental);

}  // namespace vorn
