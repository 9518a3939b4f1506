// The phases of a match: set-up, turns, the computer's turn, and the end of the match.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "board/Board.h"
#include "game/Phase.h"
#include "game/StoneDrawing.h"

namespace vorn {

struct Game;

Phase startMatch(Game& game);        // MatchSetup -> BoardScreen
Phase openMatch(Game& game);         // Opening -> TurnStart
Phase startTurn(Game& game);         // TurnStart -> HumanInput or Draw
Phase readHumanMove(Game& game);     // HumanInput -> ComputerTurn
Phase computerTurn(Game& game);      // ComputerTurn -> WinnerShown, LostMessage or MoveShown
Phase showComputerMove(Game& game);  // MoveShown -> TurnStart
Phase showWinner(Game& game);        // WinnerShown -> MatchEnd
Phase showLostMessage(Game& game);   // LostMessage -> MatchEnd
Phase announceDraw(Game& game);      // Draw -> MatchEnd
Phase endMatch(Game& game);          // MatchEnd -> Scoring

// After the computer's move: decides whether someone has won and names the winner.
// WinnerShown when the computer made five or the evaluation saw the human's five,
// MoveShown otherwise.
Phase finishComputerMove(Game& game);

// Draws a stone and keeps its colour in `MatchProgress::lastStoneColour`.
void showStone(Game& game, BoardCell cell, StoneColour colour);

// The human's stone on `cell`, which must be empty: drawn, then written to the board and
// handed to the computer's turn. What a left click on an empty cell leads to.
void placeHumanStone(Game& game, BoardCell cell);

// After a computer win: the win sound, then the five winning stones flash between dark and
// red with tones until a left click or a key. Returns to `endMatch`.
void blinkWinningLine(Game& game);

}  // namespace vorn
