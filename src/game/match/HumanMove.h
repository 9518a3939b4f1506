// The human's move: the click on an empty cell and the stone placed there.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "board/Board.h"
#include "game/Phase.h"
#include "pictures/StoneDrawing.h"

namespace vorn {

struct Game;

Phase readHumanMove(Game& game);  // HumanInput -> ComputerTurn

// Draws a stone and keeps its colour in `MatchProgress::lastStoneColour`.
void showStone(Game& game, BoardCell cell, StoneColour colour);

// The human's stone on `cell`, which must be empty: drawn, then written to the board and
// handed to the computer's turn. What a left click on an empty cell leads to.
void placeHumanStone(Game& game, BoardCell cell);

}  // namespace vorn
