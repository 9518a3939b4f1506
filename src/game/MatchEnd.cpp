// The computer's turn and the end of a match: the winner box, the closing remarks, the
// hand-over to scoring.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/Game.h"
#include "game/Match.h"
#include "game/MatchTrace.h"
#include "game/Sound.h"
#include "opponent/Opponent.h"

namespace vorn {

namespace {

constexpr int boxFrameColour = 14;
constexpr int boxInsideColour = 0;
constexpr int messageColour = 15;
constexpr std::size_t winnerNameShown = 17;
// A space, the name, two spaces: the winner line reads "winner is:  Vedez  ".
constexpr std::string_view computerWinnerName = " Vedez  ";

void drawBox(Screen& screen, int left, int top, int right, int bottom) {
    screen.fillBox(left, top, right, bottom, boxFrameColour);
    screen.fillBox(left + 5, top + 5, right - 5, bottom - 5, boxInsideColour);
}

void printAt(Screen& screen, int row, int column, std::string_view text) {
    screen.setTextPosition(row, column);
    screen.printText(text, true);
}

}  // namespace

std::string_view endingName(MatchEnding ending) {
    switch (ending) {
        case MatchEnding::None:
            return "none";
        case MatchEnding::ComputerFive:
            return "computerFive";
        case MatchEnding::HumanFiveEvaluation:
            return "humanFiveEvaluation";
        case MatchEnding::HumanFiveScan:
            return "humanFiveScan";
        case MatchEnding::Draw:
            return "draw";
    }
    return "none";
}

Phase computerTurn(Game& game) {
    const ComputerMoveResult result = chooseComputerMove(
        game.board, game.match, game.opponent, game.settings.level,
        [&] { return game.platform.random().next(); }, game.flow.humanMoveX, game.flow.humanMoveY);
    switch (result) {
        case ComputerMoveResult::StonePlaced:
            traceStone(game, "computer", game.match.lastX, game.match.lastY);
            return finishComputerMove(game);
        case ComputerMoveResult::HumanFiveEvaluation:
            return finishComputerMove(game);
        case ComputerMoveResult::HumanFiveScan:
            return Phase::LostMessage;
        case ComputerMoveResult::NoEmptyCell:
            // The human filled the last cell: no stone shows for this turn, and the next turn
            // start finds the board full.
            finishComputerMove(game);
            return Phase::TurnStart;
    }
    return Phase::TurnStart;
}

Phase finishComputerMove(Game& game) {
    MatchState& match = game.match;
    game.opponent.shortListSize = 30;
    game.opponent.firstPassThreatTotal = 0;
    game.platform.screen().setTextColour(messageColour);
    // A computer win takes precedence.
    if (match.computerWon == 1) {
        match.humanWon = 0;
        game.flow.winnerName = computerWinnerName;
        noteEnding(game, MatchEnding::ComputerFive);
    }
    if (match.humanWon == 1) {
        match.computerWinFound = 0;
        game.flow.winnerName = game.settings.playerName;
        noteEnding(game, MatchEnding::HumanFiveEvaluation);
    }
    return match.computerWon != 0 || match.humanWon != 0 ? Phase::WinnerShown : Phase::MoveShown;
}

Phase showWinner(Game& game) {
    Screen& screen = game.platform.screen();
    drawBox(screen, 24, 20, 285, 60);
    printAt(screen, 3, 6, "winner is: " + game.flow.winnerName.substr(0, winnerNameShown));
    return Phase::MatchEnd;
}

// The full scan found the human's five, which the evaluation had missed.
Phase showLostMessage(Game& game) {
    Screen& screen = game.platform.screen();
    drawBox(screen, 19, 15, 320, 65);
    printAt(screen, 3, 5, "well, not one of my best days...");
    game.match.humanWon = 1;
    game.match.computerWinFound = 0;
    noteEnding(game, MatchEnding::HumanFiveScan);
    return Phase::MatchEnd;
}

// A full board is scored as a win for the human. Written straight over the board, no box.
Phase announceDraw(Game& game) {
    printAt(game.platform.screen(), 3, 3, "I never thought this would happen...");
    game.match.computerWinFound = 0;
    game.match.humanWon = 1;
    noteEnding(game, MatchEnding::Draw);
    return Phase::MatchEnd;
}

Phase endMatch(Game& game) {
    if (game.match.humanWon == 1 && soundIsOn(game)) {
        playTune(game, TuneId::humanWinsTune);
    }
    // The scoring works with the lowered level and raises it again before the result screen.
    --game.settings.level;
    if (game.match.computerWon == 1) {
        blinkWinningLine(game);
    }
    return Phase::Scoring;
}

}  // namespace vorn
