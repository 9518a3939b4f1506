// Vedez, the computer opponent: its per-run state and the move it makes.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Pure logic: it reads and writes the board and the match state and draws random numbers
// through the function it is given; it never draws, polls or waits.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "board/Board.h"
#include "opponent/CandidateList.h"

namespace vorn {

struct ShortListEntry {
    int32_t x = 0;
    int32_t y = 0;
    int32_t score = 0;
    int32_t lookAheadTotal = 0;
};

// State of the opponent that outlives one move.
struct OpponentState {
    bool fullScanPending = false;  // lives for the whole run
    bool threatGrowthSeen = false;
    bool singleThreatSeen = false;
    int32_t firstPassThreatTotal = 0;
    // How long the short list may be (30, or 3 after a very strong best score), and how many
    // of those places hold a cell: fewer when fewer cells were scored.
    int32_t shortListSize = CandidateList::size;
    int32_t bestIndex = 1;
    std::array<ShortListEntry, CandidateList::size + 1> shortList{};  // entries 1..size
    int32_t shortListCount = 0;  // entries 1..shortListCount hold a cell

    // At the start of a human turn: the look-ahead totals of the last move are forgotten and
    // the short list may be full length again.
    void startTurn() {
        for (int i = 1; i <= CandidateList::size; ++i) {
            shortList[static_cast<std::size_t>(i)].lookAheadTotal = 0;
        }
        shortListSize = CandidateList::size;
    }
    // Once a computer move is over, before anyone is declared the winner.
    void finishMove() {
        shortListSize = CandidateList::size;
        firstPassThreatTotal = 0;
    }
    // At the start of the run and once a computer five has been looked for on the board.
    void forgetPendingFullScan() { fullScanPending = false; }
};

// How a computer move ended.
enum class ComputerMoveResult {
    stonePlaced,          // a "2" is at (lastX, lastY); computerWon says whether it made five
    noEmptyCell,          // nothing could be placed: the next turn start announces the draw
    humanFiveEvaluation,  // the evaluation saw the human's five; humanWon is set, no stone placed
    humanFiveScan,        // the full scan found the human's five; humanWon is set, no stone placed
};

// Two ways to run the look-ahead with the same result: the direct one places trial stones
// and rescans the window for each short-listed cell; the incremental one counts the window
// once and recounts only the cells whose rays reach the trial stone.
enum class LookAheadMethod { incremental, direct };

// What a move saw, for analysis: filled in when the caller asks for it.
struct MoveReport {
    bool openingReply = false;
    std::vector<CandidateEntry> cells;  // every evaluated cell of the first pass, scan order
    CandidateList candidates;
    bool usedFallbackCell = false;  // no cell entered the list; the best evaluated one was taken
};

struct MoveOptions {
    LookAheadMethod lookAhead = LookAheadMethod::incremental;
    MoveReport* report = nullptr;
};

// From this level on the look-ahead re-ranks the short list; below it the best-scored cell
// is taken.
inline constexpr int32_t firstLookAheadLevel = 3;
// At this level the look-ahead also scans the board as the human would see it.
inline constexpr int32_t mirroredScanLevel = 4;

// The computer's reply to the human's stone at (humanX, humanY), which the board holds.
ComputerMoveResult chooseComputerMove(Board& board, MatchState& match, OpponentState& opponent,
                                      int32_t level, const std::function<double()>& random,
                                      int32_t humanX, int32_t humanY,
                                      const MoveOptions& options = {});

// The opening replies answer the first stones of a match at random near the human's stone.
bool isOpeningReplyTurn(const MatchState& match);

// The cell an opening reply aims at for the draws r1 (column) and r2 (row), whether or not it
// is free: column x + 4 r1 - 2 rounded half to even, row floor(y + 4 r2 - 2).
struct OpeningTarget {
    int32_t x = 0;
    int32_t y = 0;
};
OpeningTarget openingReplyTarget(int32_t humanX, int32_t humanY, double r1, double r2);

}  // namespace vorn
