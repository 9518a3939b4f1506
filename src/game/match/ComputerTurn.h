// The computer's turn: Vedez's move, who has won, and the new stone shown.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "game/Phase.h"

namespace vorn {

struct Game;

Phase computerTurn(Game& game);      // ComputerTurn -> WinnerShown, LostMessage or MoveShown
Phase showComputerMove(Game& game);  // MoveShown -> TurnStart

// After the computer's move: decides whether someone has won and names the winner.
// WinnerShown when the computer made five or the evaluation saw the human's five,
// MoveShown otherwise.
Phase finishComputerMove(Game& game);

}  // namespace vorn
