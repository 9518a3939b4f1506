// chooseComputerMove: the opening replies, the scan of the search window, the direct choice
// or the look-ahead, and placing the stone.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "opponent/Opponent.h"

#include <cmath>
#include <optional>

#include "board/FiveScan.h"
#include "opponent/Evaluation.h"
#include "opponent/LookAhead.h"
#include "opponent/Rays.h"

namespace vorn {

namespace {

// Answers a human stone with one computer stone. Opening turns draw a nearby cell at random; on
// later turns the empty cells of the search window are scored into a candidate list, whose head is
// copied to the short list. Slot 1 then wins outright, or the look-ahead moves bestIndex to
// another entry. The first pass also sums the threats that the look-ahead later compares against,
// so it has to run first. A human five found on the way ends the move before any stone is placed.
constexpr int32_t fullScanThreshold = 1'000'000;
// The comparison is strict: a best score of 200,001 cuts the short list to three entries, while
// exactly 200,000 leaves it at full length.
constexpr int32_t strongCellThreshold = 200'000;
// A score of exactly 1,000,000 passes this limit and skips the look-ahead, but does not request a
// full scan, which needs 1,000,001.
constexpr int32_t directChoiceThreshold = 999'999;
constexpr int32_t strongShortListSize = 3;

struct Cell {
    int32_t x = 0;
    int32_t y = 0;
};

// Opening replies, chosen cells and fallback cells all end here, so the last-move position and the
// search window stay in step with the board.
ComputerMoveResult placeComputerStone(Board& board, MatchState& match, Cell cell) {
    board.set(cell.x, cell.y, CellComputer);
    match.lastX = cell.x;
    match.lastY = cell.y;
    widenSearchWindow(match, cell.x, cell.y);
    return ComputerMoveResult::stonePlaced;
}

// Draws until the target is an empty board cell; the reachable block always holds one
// while at most three stones stand on the board.
ComputerMoveResult placeOpeningReply(Board& board, MatchState& match,
                                     const std::function<double()>& random, int32_t humanX,
                                     int32_t humanY) {
    for (;;) {
        // Two separate statements fix the order of the draws, column first. As call arguments
        // their order would be unspecified, and a repeatable generator could then give different
        // moves.
        const double r1 = random();
        const double r2 = random();
        const OpeningTarget target = openingReplyTarget(humanX, humanY, r1, r2);
        // The target can lie outside the board: a human stone in column 1 with r1 = 0 aims at
        // column -1. The bounds test therefore comes before the cell is read, and a rejected
        // target costs two fresh draws.
        if (Board::onBoard(target.x, target.y) && board.at(target.x, target.y) == CellEmpty) {
            return placeComputerStone(board, match, {target.x, target.y});
        }
    }
}

struct FirstPass {
    bool humanFive = false;
    std::optional<CandidateEntry> bestEvaluated;  // highest score, earliest in scan order
};

// Evaluates every empty window cell, column by column, and keeps the best 30.
FirstPass scanSearchWindow(const Board& board, MatchState& match, OpponentState& opponent,
                           CandidateList& candidates, const std::function<double()>& random,
                           MoveReport* report) {
    FirstPass pass;
    // The evaluation gets fourBonusHold as it stood before this move's decrement, which follows
    // the scan.
    const EvaluationContext context{match.turnNumber, match.fourBonusHold, random};
    const RayGrid grid(board);
    for (int x = match.searchMinX; x <= match.searchMaxX; ++x) {
        for (int y = match.searchMinY; y <= match.searchMaxY; ++y) {
            if (board.at(x, y) != CellEmpty) {
                continue;
            }
            const CellVerdict verdict = evaluateCell(grid.rays(x, y), context);
            if (verdict.computerWinFound) {
                match.computerWinFound = true;
            }
            // Returning here leaves the threat total, the candidates and the report covering only
            // the cells scanned earlier, so the caller must not choose a move from them.
            if (verdict.humanFive) {
                match.humanWon = true;
                pass.humanFive = true;
                return pass;
            }
            opponent.firstPassThreatTotal += verdict.computerThreats;
            const CandidateEntry entry{x, y, verdict.score, verdict.candidateFlags};
            candidates.insert(entry);
            // The strict comparison lets the earliest of equal scores stand. This record is kept
            // apart from the list so that a cell is still available when the list stays empty.
            if (!pass.bestEvaluated || entry.score > pass.bestEvaluated->score) {
                pass.bestEvaluated = entry;
            }
            if (report != nullptr) {
                // Entries are appended and never cleared here, so a report reused for a second
                // move holds the cells of both.
                report->cells.push_back(entry);
            }
        }
    }
    return pass;
}

// The pending full scan: a human five that the evaluation could not see ends the match.
bool fullScanFindsHumanFive(const Board& board, MatchState& match, OpponentState& opponent) {
    // Cleared before the result is known, so one request pays for one scan; the current move may
    // still raise a new one afterwards.
    opponent.fullScanPending = false;
    const FiveScanResult five = findFiveInWindow(board, match);
    // A computer five only moves the last-move position; the function still returns false and the
    // move goes on.
    if (five.kind == FiveScanResult::Kind::computerFive) {
        match.lastX = five.x;
        match.lastY = five.y;
    }
    if (five.kind == FiveScanResult::Kind::humanFive) {
        match.humanWon = true;
        // The first pass may already have raised this flag, and the human's five overrides it.
        match.computerWinFound = false;
        return true;
    }
    return false;
}

void fillShortList(OpponentState& opponent, const CandidateList& candidates, int32_t bestScore) {
    opponent.shortListSize =
        bestScore > strongCellThreshold ? strongShortListSize : CandidateList::size;
    // With 12 filled slots, a best score of 250,000 gives size 3 and count 3, while 50,000 gives
    // size 30 and count 12.
    opponent.shortListCount = std::min(opponent.shortListSize, candidates.filledCount());
    // Runs over the full array, not just the filled part, so that no cell or total from an earlier
    // move survives behind shortListCount.
    for (int i = 1; i <= CandidateList::size; ++i) {
        ShortListEntry& entry = opponent.shortList[static_cast<size_t>(i)];
        entry = {};
        if (i <= opponent.shortListCount) {
            const CandidateEntry& slot = candidates.slot(i);
            entry = {slot.x, slot.y, slot.score, 0};
        }
    }
}

// Where the move goes when no cell entered the list: the best evaluated cell even with a
// negative score, or else any empty cell, so that the computer never passes while the
// board has room.
std::optional<Cell> fallbackCell(const Board& board, const FirstPass& pass) {
    if (pass.bestEvaluated) {
        return Cell{pass.bestEvaluated->x, pass.bestEvaluated->y};
    }
    // Reached only when the window had no empty cell to evaluate, hence the search over the whole
    // board.
    for (int x = 1; x <= Board::columns; ++x) {
        for (int y = 1; y <= Board::rows; ++y) {
            if (board.at(x, y) == CellEmpty) {
                return Cell{x, y};
            }
        }
    }
    return std::nullopt;
}

// The cell itself is never read: it counts as the computer's stone, and only its neighbours are
// examined.
bool completesComputerFive(const Board& board, int32_t x, int32_t y) {
    auto runLength = [&](int dx, int dy) {
        int length = 0;
        for (int k = 1; k <= 4; ++k) {
            const int cx = x + k * dx;
            const int cy = y + k * dy;
            if (!Board::onBoard(cx, cy) || board.at(cx, cy) != CellComputer) {
                break;
            }
            ++length;
        }
        return length;
    };
    constexpr int lines[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& line : lines) {
        // Two stones on one side and two on the other give 1 + 2 + 2 = 5. Longer runs count as
        // well.
        if (1 + runLength(line[0], line[1]) + runLength(-line[0], -line[1]) >= 5) {
            return true;
        }
    }
    return false;
}

// Places the chosen cell. computerWon is raised only by a stone that really completes five:
// computerWinFound stays raised for the whole scan even when the cell that raised it lost
// its winning score in a later direction and another cell was chosen.
ComputerMoveResult placeChosenCell(Board& board, MatchState& match, Cell cell) {
    const ComputerMoveResult result = placeComputerStone(board, match, cell);
    match.computerWon = match.computerWinFound && completesComputerFive(board, cell.x, cell.y);
    return result;
}

ComputerMoveResult chooseFromShortList(Board& board, MatchState& match, OpponentState& opponent,
                                       int32_t level, const CandidateList& candidates,
                                       const FirstPass& pass, const MoveOptions& options) {
    const CandidateEntry& best = candidates.slot(1);
    if (opponent.shortListCount == 0) {
        const std::optional<Cell> cell = fallbackCell(board, pass);
        if (!cell) {
            return ComputerMoveResult::noEmptyCell;
        }
        if (options.report != nullptr) {
            options.report->usedFallbackCell = true;
        }
        return placeChosenCell(board, match, *cell);
    }
    // Any one of the three conditions skips the look-ahead, and bestIndex then keeps the 1 set by
    // the caller, which is the top candidate.
    const bool directChoice = best.score > directChoiceThreshold || best.candidateFlags > 0 ||
                              level < firstLookAheadLevel;
    if (!directChoice) {
        runLookAhead(board, match, opponent, level, options.lookAhead);
    }
    const ShortListEntry& chosen = opponent.shortList[static_cast<size_t>(opponent.bestIndex)];
    return placeChosenCell(board, match, {chosen.x, chosen.y});
}

}  // namespace

bool isOpeningReplyTurn(const MatchState& match) {
    // Turns below 3 are opening replies when the human starts, but only those below 2 when the
    // computer does.
    return (match.turnNumber < 3 && !match.computerStarts) ||
           (match.turnNumber < 2 && match.computerStarts);
}

OpeningTarget openingReplyTarget(int32_t humanX, int32_t humanY, double r1, double r2) {
    // For draws in [0, 1) the column lies within x - 2 to x + 2, but the row only within y - 2 to
    // y + 1, because it is floored. With r1 = 0.125, column 16 gives 14.5 and so 14, while column
    // 17 gives 15.5 and so 16.
    return {static_cast<int32_t>(std::nearbyint(humanX + 4.0 * r1 - 2.0)),
            static_cast<int32_t>(std::floor(humanY + 4.0 * r2 - 2.0))};
}

ComputerMoveResult chooseComputerMove(Board& board, MatchState& match, OpponentState& opponent,
                                      int32_t level, const std::function<double()>& random,
                                      int32_t humanX, int32_t humanY, const MoveOptions& options) {
    CandidateList localCandidates;
    // With a report, the list is built directly inside it and remains readable after the move.
    CandidateList& candidates =
        options.report != nullptr ? options.report->candidates : localCandidates;
    candidates.reset();
    opponent.firstPassThreatTotal = 0;

    if (isOpeningReplyTurn(match)) {
        if (options.report != nullptr) {
            options.report->openingReply = true;
        }
        return placeOpeningReply(board, match, random, humanX, humanY);
    }

    widenSearchWindow(match, humanX, humanY);
    const FirstPass pass =
        scanSearchWindow(board, match, opponent, candidates, random, options.report);
    if (pass.humanFive) {
        return ComputerMoveResult::humanFiveEvaluation;
    }

    // Tests a request left by an earlier move; the one raised below waits for the next call that
    // gets this far.
    if (opponent.fullScanPending && fullScanFindsHumanFive(board, match, opponent)) {
        return ComputerMoveResult::humanFiveScan;
    }
    const int32_t bestScore = candidates.slot(1).score;
    if (bestScore > fullScanThreshold) {
        opponent.fullScanPending = true;
    }
    opponent.bestIndex = 1;
    // Done before the look-ahead, which may set the hold to 2; that value then reaches the next
    // evaluation undiminished. Opening replies and moves ended by a human five skip the decrement.
    match.fourBonusHold -= 1;
    fillShortList(opponent, candidates, bestScore);
    return chooseFromShortList(board, match, opponent, level, candidates, pass, options);
}

}  // namespace vorn
