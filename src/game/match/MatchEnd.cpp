// The end of a match: the winner box, the closing remarks, the hand-over to scoring.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/match/MatchEnd.h"

#include "game/Game.h"
#include "game/fm/FmPorts.h"
#include "game/fm/TunePlayer.h"
#include "game/match/MatchTrace.h"
#include "game/match/WinningLineBlink.h"

namespace vorn {

namespace {

constexpr int boxFrameColour = 14;
constexpr int boxInsideColour = 0;
constexpr std::size_t winnerNameShown = 17;

void drawBox(Screen& screen, int left, int top, int right, int bottom) {
    screen.fillBox(left, top, right, bottom, boxFrameColour);
    screen.fillBox(left + 5, top + 5, right - 5, bottom - 5, boxInsideColour);
}

}  // namespace

Phase showWinner(Game& game) {
    Screen& screen = game.platform.screen();
    drawBox(screen, 24, 20, 285, 60);
    screen.printAt(3, 6, "winner is: " + game.progress.winnerName.substr(0, winnerNameShown));
    return Phase::matchEnd;
}

// The full scan found the human's five, which the evaluation had missed.
Phase showLostMessage(Game& game) {
    Screen& screen = game.platform.screen();
    drawBox(screen, 19, 15, 320, 65);
    screen.printAt(3, 5, "well, not one of my best days...");
    game.match.humanWon = true;
    game.match.computerWinFound = false;
    noteEnding(game, MatchEnding::humanFiveScan);
    return Phase::matchEnd;
}

// A full board is scored as a win for the human. Written straight over the board, no box.
Phase announceDraw(Game& game) {
    game.platform.screen().printAt(3, 3, "I never thought this would happen...");
    game.match.computerWinFound = false;
    game.match.humanWon = true;
    noteEnding(game, MatchEnding::draw);
    return Phase::matchEnd;
}

Phase endMatch(Game& game) {
    if (game.match.humanWon && soundIsOn(game)) {
        playTune(game, TuneId::humanWinsTune);
    }
    if (game.match.computerWon) {
        blinkWinningLine(game);
    }
    return Phase::scoring;
}

}  // namespace vorn
