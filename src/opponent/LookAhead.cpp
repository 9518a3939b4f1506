// runLookAhead: the bookkeeping of the re-ranking, shared by the direct and incremental scans.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "opponent/LookAhead.h"

#include <cmath>
#include <optional>

#include "opponent/WindowThreatMap.h"

namespace vorn {

namespace {

// The single-precision values of 1.15 and 1.03, as the totals have always been scaled.
constexpr double forkFactor = 1.149999976158142;
constexpr double mirroredForkFactor = 1.0299999713897705;
constexpr int32_t scaledScoreThreshold = 99'999;

int32_t scaleHalfEven(int32_t total, double factor) {
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(total) * factor));
}

// Places the trial stones on the board itself and rescans the whole window each time.
class DirectScanner {
public:
    DirectScanner(Board& board, const MatchState& match) : board_(board), match_(match) {}

    ThreatScanResult ownScan(int32_t x, int32_t y) {
        board_.set(x, y, CellComputer);
        return threatScan(board_, match_);
    }
    // Runs with the sides exchanged: "2" are the human's stones and the trial cell.
    ThreatScanResult mirroredScan(int32_t x, int32_t y) {
        swapSides(board_);
        board_.set(x, y, CellComputer);
        const ThreatScanResult scan = threatScan(board_, match_);
        board_.set(x, y, CellHuman);
        swapSides(board_);
        return scan;
    }
    void removeTrialStone(int32_t x, int32_t y) { board_.set(x, y, CellEmpty); }

private:
    Board& board_;
    const MatchState& match_;
};

// Counts the window once per side and recounts only the cells a trial stone can reach.
class IncrementalScanner {
public:
    IncrementalScanner(const Board& board, const MatchState& match, bool mirrored)
        : own_(board, match) {
        if (mirrored) {
            Board swapped = board;
            swapSides(swapped);
            mirrored_.emplace(swapped, match);
        }
    }

    ThreatScanResult ownScan(int32_t x, int32_t y) { return own_.withComputerStoneAt(x, y); }
    ThreatScanResult mirroredScan(int32_t x, int32_t y) {
        return mirrored_->withComputerStoneAt(x, y);
    }
    void removeTrialStone(int32_t, int32_t) {}

private:
    WindowThreatMap own_;
    std::optional<WindowThreatMap> mirrored_;
};

// Steps 2.5 and 2.6 for one entry: the fork bonus and the single-threat bonus.
int32_t addOwnBonuses(int32_t total, int32_t score, const ThreatScanResult& own, MatchState& match,
                      OpponentState& opponent) {
    if (own.forkFound > 0) {
        total += 850;
        if (own.forkFound == 1) {
            match.fourBonusHold = 2;
        }
        if (score > scaledScoreThreshold) {
            total = scaleHalfEven(total, forkFactor);
        }
    }
    if (opponent.singleThreatSeen && opponent.threatGrowthSeen) {
        total += 100;
        opponent.singleThreatSeen = false;
    }
    return total;
}

// The bonus for a cell that takes a fork away from the human.
int32_t addMirroredBonus(int32_t total, int32_t score, const ThreatScanResult& mirrored) {
    if (mirrored.forkFound > 0) {
        total += 300;
        if (score > scaledScoreThreshold) {
            total = scaleHalfEven(total, mirroredForkFactor);
        }
    }
    return total;
}

template <typename Scanner>
int32_t rankShortList(Scanner& scanner, MatchState& match, OpponentState& opponent, int32_t level) {
    opponent.bestIndex = 1;
    int32_t bestTotal = 0;
    for (int i = 1; i <= opponent.shortListCount; ++i) {
        ShortListEntry& entry = opponent.shortList[static_cast<size_t>(i)];
        const ThreatScanResult own = scanner.ownScan(entry.x, entry.y);
        if (own.singleThreatSeen) {
            opponent.singleThreatSeen = true;
        }
        if (own.lookAheadThreatTotal > opponent.firstPassThreatTotal) {
            opponent.threatGrowthSeen = true;
        }
        int32_t total = addOwnBonuses(entry.score, entry.score, own, match, opponent);
        // The mirrored scan's own flags and threat total are discarded afterwards, so only
        // its fork reaches the total.
        if (level == mirroredScanLevel) {
            total = addMirroredBonus(total, entry.score, scanner.mirroredScan(entry.x, entry.y));
        }
        entry.lookAheadTotal = total;
        if (i == 1 || total > bestTotal) {
            opponent.bestIndex = i;
            bestTotal = total;
        }
        scanner.removeTrialStone(entry.x, entry.y);
    }
    return opponent.bestIndex;
}

}  // namespace

int32_t runLookAhead(Board& board, MatchState& match, OpponentState& opponent, int32_t level,
                     LookAheadMethod method) {
    if (method == LookAheadMethod::direct) {
        DirectScanner scanner(board, match);
        return rankShortList(scanner, match, opponent, level);
    }
    IncrementalScanner scanner(board, match, level == mirroredScanLevel);
    return rankShortList(scanner, match, opponent, level);
}

}  // namespace vorn
