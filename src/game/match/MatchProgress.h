// Match state beyond the board: how the match is going and how it ended.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "board/Board.h"
#include "board/MatchEnding.h"
#include "pictures/StoneDrawing.h"

namespace vorn {

struct MatchProgress {
    // The colour the last stone was drawn in. A click on a taken cell in the first two turns
    // draws the computer's last stone again in it, whatever turn it was drawn in.
    StoneColour lastStoneColour = StoneColour::dark;
    int32_t humanMoveX = 0;  // the cell the human just clicked, for the computer's turn
    int32_t humanMoveY = 0;
    std::string winnerName;
    // The stones of the computer's five beyond the winning stone, nearest first; fewer than
    // four only when no five could be found around it, and then only that stone blinks.
    std::array<BoardCell, 4> blinkList{};
    int32_t blinkLength = 0;
    MatchEnding ending = MatchEnding::none;
};

}  // namespace vorn
