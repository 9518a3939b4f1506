// Opening a match and each human turn: startMatch, openMatch, startTurn.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/match/MatchSetup.h"

#include "game/Game.h"
#include "game/match/MatchTrace.h"

namespace vorn {

namespace {

// The 385th turn can only begin once all 768 cells are taken (384 stones each).
constexpr int32_t lastTurnOfFullBoard = Board::columns * Board::rows / 2;

}  // namespace

Phase startMatch(Game& game) {
    game.platform.mouseHide();
    game.platform.random().seedFromTime(game.platform.timeOfDay());

    MatchState& match = game.match;
    match.turnNumber = 0;
    // Minimum at the far edge and maximum 0: the window is empty until the first stone
    // widens it.
    match.searchMinX = Board::columns;
    match.searchMinY = Board::rows;
    match.searchMaxX = 0;
    match.searchMaxY = 0;
    match.computerWinFound = false;
    match.humanWon = false;
    game.progress.ending = MatchEnding::none;
    game.board.clear();
    return Phase::boardScreen;
}

Phase openMatch(Game& game) {
    game.platform.mouseShow();
    MatchState& match = game.match;
    match.turnNumber = 0;
    match.fourBonusHold = 0;
    // At levels 3 and 4 the computer opens every other match. Its stone is drawn by the
    // first human turn, and it does not widen the search window.
    if (game.settings.level > lowestLevel && !match.computerStarts) {
        match.computerStarts = true;
        match.lastX = openingStone.x;
        match.lastY = openingStone.y;
        game.board.set(openingStone.x, openingStone.y, CellComputer);
        game.progress.lastStoneColour = StoneColour::computer;
        traceStone(game, "computer", openingStone.x, openingStone.y);
    } else {
        match.computerStarts = false;
    }
    return Phase::turnStart;
}

Phase startTurn(Game& game) {
    game.opponent.startTurn();
    game.match.computerWon = false;
    ++game.match.turnNumber;
    return game.match.turnNumber > lastTurnOfFullBoard ? Phase::draw : Phase::humanInput;
}

}  // namespace vorn
