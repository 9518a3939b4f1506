// Vedez, the computer opponent: its per-run state and the move it makes.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Pure logic: it reads and writes the board and the match state and draws random numbers
// through the function it is given; it never draws, polls or waits.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "board/Board.h"

namespace vorn {

struct ShortListEntry {
    int32_t x = 0;
    int32_t y = 0;
    int32_t score = 0;
    int32_t lookAheadTotal = 0;
};

// State of the opponent that outlives one move.
struct OpponentState {
    int32_t fullScanPending = 0;  // lives for the whole run
    int32_t threatGrowthSeen = 0;
    int32_t singleThreatSeen = 0;
    int32_t firstPassThreatTotal = 0;
    int32_t shortListSize = 30;
    int32_t bestIndex = 1;
    std::array<ShortListEntry, 31> shortList{};  // entries 1..30
};

// How a computer move ended.
enum class ComputerMoveResult {
    StonePlaced,          // a "2" is at (lastX, lastY); computerWon says whether it made five
    NoEmptyCell,          // nothing could be placed: the next turn start announces the draw
    HumanFiveEvaluation,  // the evaluation saw the human's five; humanWon is 1, no stone placed
    HumanFiveScan,        // the full scan found the human's five; humanWon is 1, no stone placed
};

// The computer's reply to the human's stone at (humanX, humanY), which the board holds.
ComputerMoveResult chooseComputerMove(Board& board, MatchState& match, OpponentState& opponent,
                                      int32_t level, const std::function<double()>& random,
                                      int32_t humanX, int32_t humanY);

}  // namespace vorn
