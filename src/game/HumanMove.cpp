// The human's move: wait for a left click on an empty cell and place the stone there.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/Game.h"
#include "game/Match.h"
#include "game/MatchTrace.h"
#include "board/BoardGeometry.h"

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
        game.match.stoneColour = 4;
        drawStone(game);
        waitSeconds(game.platform, redrawPauseSeconds);
    }
}

// Polls until the left button alone is down and returns the cell under the pointer then.
BoardCell waitForLeftClick(Game& game) {
    while (true) {
        const MouseState mouse = game.platform.mouseRead();
        const CellPosition cell = pixelToCell(mouse.x, mouse.y);
        if (mouse.buttons == 1) {
            return {cell.column, cell.row};
        }
    }
}

// From the third turn on, the computer's last stone goes dark for a moment; the redraw at
// the top of the next pass makes it red again.
void flashRejectedClick(Game& game) {
    if (game.match.turnNumber > 2) {
        game.match.stoneColour = 0;
    }
    if (lastStoneIsComputers(game)) {
        drawStone(game);
    }
    waitSeconds(game.platform, redrawPauseSeconds);
}

}  // namespace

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

    // The stone is on the screen before its cell is written and the computer starts.
    MatchState& match = game.match;
    match.lastX = cell.x;
    match.lastY = cell.y;
    match.stoneColour = 11;
    drawStone(game);
    game.board.set(cell.x, cell.y, CellHuman);
    game.flow.humanMoveX = cell.x;
    game.flow.humanMoveY = cell.y;
    traceStone(game, "human", cell.x, cell.y);
    return Phase::ComputerTurn;
}

}  // namespace vorn
