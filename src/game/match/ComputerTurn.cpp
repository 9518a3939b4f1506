// The computer's turn: Vedez's move, who has won, and the new stone shown with its sound.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/match/ComputerTurn.h"

#include "game/Game.h"
#include "game/fm/FmPorts.h"
#include "game/fm/StoneSounds.h"
#include "game/match/HumanMove.h"
#include "game/match/MatchTrace.h"
#include "opponent/Opponent.h"
#include "pictures/StoneDrawing.h"
#include "platform/Wait.h"

namespace vorn {

namespace {

constexpr int messageColour = 15;
// A space, the name, two spaces: the winner line reads "winner is:  Vedez  ".
constexpr std::string_view computerWinnerName = " Vedez  ";
constexpr double movePauseSeconds = 0.3;

}  // namespace

Phase computerTurn(Game& game) {
    const ComputerMoveResult result = chooseComputerMove(
        game.board, game.match, game.opponent, game.settings.level,
        [&] { return game.platform.random().next(); }, game.progress.humanMoveX,
        game.progress.humanMoveY);
    switch (result) {
        case ComputerMoveResult::stonePlaced:
            traceStone(game, "computer", game.match.lastX, game.match.lastY);
            return finishComputerMove(game);
        case ComputerMoveResult::humanFiveEvaluation:
            return finishComputerMove(game);
        case ComputerMoveResult::humanFiveScan:
            return Phase::lostMessage;
        case ComputerMoveResult::noEmptyCell:
            // The human filled the last cell: no stone shows for this turn, and the next turn
            // start finds the board full.
            finishComputerMove(game);
            return Phase::turnStart;
    }
    return Phase::turnStart;
}

Phase finishComputerMove(Game& game) {
    MatchState& match = game.match;
    game.opponent.finishMove();
    game.platform.screen().setTextColour(messageColour);
    // A computer win takes precedence.
    if (match.computerWon) {
        match.humanWon = false;
        game.progress.winnerName = computerWinnerName;
        noteEnding(game, MatchEnding::computerFive);
    }
    if (match.humanWon) {
        match.computerWinFound = false;
        game.progress.winnerName = game.settings.playerName;
        noteEnding(game, MatchEnding::humanFiveEvaluation);
    }
    return match.computerWon || match.humanWon ? Phase::winnerShown : Phase::moveShown;
}

Phase showComputerMove(Game& game) {
    game.match.computerWinFound = false;
    // Dark until the next turn's redraw shows it red.
    showStone(game, game.match.lastStone(), StoneColour::dark);
    waitSeconds(game.platform, movePauseSeconds);
    if (soundIsOn(game)) {
        playMoveSound(game);
    }
    return Phase::turnStart;
}

}  // namespace vorn
