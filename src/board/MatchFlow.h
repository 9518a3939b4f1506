// Match state beyond the board: how the match is going and how it ended.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace vorn {

// How a match ended, as the trace reports it ("end HOW").
enum class MatchEnding { None, ComputerFive, HumanFiveEvaluation, HumanFiveScan, Draw };

struct MatchFlow {
    int32_t humanMoveX = 0;  // the cell the human just clicked, for the computer's turn
    int32_t humanMoveY = 0;
    std::string winnerName;
    std::array<std::pair<int32_t, int32_t>, 5> blinkList{};  // entries 1..4 used
    MatchEnding ending = MatchEnding::None;
};

}  // namespace vorn
