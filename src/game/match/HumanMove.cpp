// The human's move: wait for a left click on an empty cell and place the stone there.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/match/HumanMove.h"

#include "board/BoardGeometry.h"
#include "game/Game.h"
#include "game/match/MatchTrace.h"
#include "platform/Wait.h"

namespace vorn {

namespace {

constexpr double redrawPauseSeconds = 0.3;

// Column 0 and row 0 hold no code, so a click there is rejected like one on a stone; the
// bounds test only protects against positions no mouse driver reports.
bool isEmptyCell(const Board& board, BoardCell cell) {
    const bool stored =
        cell.x >= 0 && cell.x <= Board::columns && cell.y >= 0 && cell.y <= Board::rows;
    return stored && board.at(cell.x, cell.y) == CellEmpty;
}

bool lastStoneIsComputers(const Game& game) {
    return game.board.at(game.match.lastX, game.match.lastY) == CellComputer;
}

// Shows the computer's most recent stone (the opening stone too) in its normal red.
void redrawComputersLastStone(Game& game) {
    if (lastStoneIsComputers(game)) {
        showStone(game, game.match.lastStone(), StoneColour::computer);
        waitSeconds(game.platform, redrawPauseSeconds);
    }
}

// Polls until the left button alone is down and returns the cell under the pointer then.
BoardCell waitForLeftClick(Game& game) {
    while (true) {
        const MouseState mouse = game.platform.mouseRead();
        if (mouse.buttons == mouseButton::left) {
            return pixelToCell(mouse.x, mouse.y);
        }
    }
}

// From the third turn on, the computer's last stone goes dark for a moment; the redraw at
// the top of the next pass makes it red again.
void flashRejectedClick(Game& game) {
    if (game.match.turnNumber > 2) {
        game.progress.lastStoneColour = StoneColour::dark;
    }
    if (lastStoneIsComputers(game)) {
        showStone(game, game.match.lastStone(), game.progress.lastStoneColour);
    }
    waitSeconds(game.platform, redrawPauseSeconds);
}

}  // namespace

void showStone(Game& game, BoardCell cell, StoneColour colour) {
    game.progress.lastStoneColour = colour;
    drawStone(game.platform, cell, colour);
}

void placeHumanStone(Game& game, BoardCell cell) {
    // The stone is on the screen before its cell is written and the computer starts.
    MatchState& match = game.match;
    match.lastX = cell.x;
    match.lastY = cell.y;
    showStone(game, cell, StoneColour::human);
    game.board.set(cell.x, cell.y, CellHuman);
    game.progress.humanMoveX = cell.x;
    game.progress.humanMoveY = cell.y;
    traceStone(game, "human", cell.x, cell.y);
}

Phase readHumanMove(Game& game) {
    BoardCell cell;
    while (true) {
        redrawComputersLastStone(game);
        game.platform.mouseShow();
        cell = waitForLeftClick(game);
        if (isEmptyCell(game.board, cell)) {
            break;
        }
        flashRejectedClick(game);
    }
    game.platform.mouseHide();
    placeHumanStone(game, cell);
    return Phase::computerTurn;
}

}  // namespace vorn
