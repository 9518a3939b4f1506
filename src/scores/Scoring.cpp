// The Scoring phase: the stored-counter check, the match points and the final score.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/Game.h"
#include "scores/Ranking.h"
#include "scores/ScoreRules.h"
#include "scores/Scores.h"

namespace vorn {

namespace {

// A lost match ends the series: its points are counted from nothing.
void cleanUpAfterComputerWin(Game& game) {
    if (game.match.computerWon == 1) {
        silenceFmVoices(game);
        game.score.runningScore = 0;
        game.match.computerWon = 0;
    }
}

// The file holds the counter of scored matches; one that disagrees with ours was changed
// by someone else since the last scoring, and marks every later score of the run.
void checkAndAdvanceStoredCounter(Game& game) {
    ScoreState& score = game.score;
    if (storedCounterDisagrees(game.table, score.matchCounter)) {
        score.tamperFlag = 1;
    }
    score.matchCounter = nextMatchCounter(score.matchCounter);
    storeCounter(game.table, score.matchCounter);
}

// Ends on the left button alone or on any key (consumed); nothing is drawn. A button that is
// down when the wait starts is the winning click still held (with sound off no tune comes
// between them): it counts only once every button has been seen up, so the player gets to
// look at the won board.
void waitForAcknowledgment(Platform& platform) {
    bool heldFromTheMove = platform.mouseRead().buttons != 0;
    for (;;) {
        const int32_t buttons = platform.mouseRead().buttons;
        if (buttons == 0) {
            heldFromTheMove = false;
        }
        if (buttons == 1 && !heldFromTheMove) {
            return;
        }
        if (platform.readKey()) {
            return;
        }
    }
}

int32_t randomDigit(Random& random) {
    return static_cast<int32_t>(10 * random.next());
}

}  // namespace

Phase scoreMatch(Game& game) {
    cleanUpAfterComputerWin(game);
    loadHighScoreTable(game);
    checkAndAdvanceStoredCounter(game);
    saveHighScoreTable(game);
    if (game.match.humanWon == 1) {
        waitForAcknowledgment(game.platform);
    }

    ScoreState& score = game.score;
    const int32_t points = matchPoints(game.settings.level, game.match.turnNumber,
                                       game.match.humanWon, game.match.computerWinFound);
    score.finalScore = points;
    score.runningScore = saturatingAdd(saturatingAdd(points, score.runningScore),
                                       randomDigit(game.platform.random()));
    score.finalScore =
        saturatingAdd(withCheckDigit(score.runningScore), score.tamperFlag * tamperOffset);
    game.settings.level += 1;
    game.platform.trace("score " + std::to_string(points) + " " +
                        std::to_string(score.runningScore) + " " +
                        std::to_string(score.finalScore));

    rankMonthly(game);
    return Phase::ResultScreen;
}

}  // namespace vorn
