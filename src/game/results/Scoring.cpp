// The Scoring phase: the stored-counter check, the match points and the final score.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/results/Scoring.h"

#include "game/Game.h"
#include "game/HighScoreSave.h"
#include "game/fm/FmPorts.h"
#include "game/results/Rankings.h"
#include "platform/Wait.h"
#include "scores/Ranking.h"
#include "scores/ScoreRules.h"

namespace vorn {

namespace {

// A lost match ends the series: its points are counted from nothing.
void cleanUpAfterComputerWin(Game& game) {
    if (game.match.computerWon) {
        silenceFmVoices(game);
        game.score.runningScore = 0;
        game.match.computerWon = false;
    }
}

// The file holds the counter of scored matches; one that disagrees with ours was changed
// by someone else since the last scoring, and marks every later score of the run.
void checkAndAdvanceStoredCounter(Game& game) {
    ScoreState& score = game.score;
    if (storedCounterDisagrees(game.table, score.matchCounter)) {
        score.tamperFlag = true;
    }
    score.matchCounter = nextMatchCounter(score.matchCounter);
    storeCounter(game.table, score.matchCounter);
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
    if (game.match.humanWon) {
        // A fresh click or any key acknowledges the win; nothing is drawn. With sound off no
        // tune comes between, and the winning click may still be held.
        waitForFreshClickOrKey(game.platform);
    }

    ScoreState& score = game.score;
    const int32_t points = matchPoints(game.settings.level, game.match.turnNumber,
                                       game.match.humanWon, game.match.computerWinFound);
    score.finalScore = points;
    score.runningScore = saturatingAdd(saturatingAdd(points, score.runningScore),
                                       randomDigit(game.platform.random()));
    score.finalScore =
        saturatingAdd(withCheckDigit(score.runningScore), (score.tamperFlag ? tamperOffset : 0));
    game.platform.trace("score " + std::to_string(points) + " " +
                        std::to_string(score.runningScore) + " " +
                        std::to_string(score.finalScore));

    rankMonthly(game);
    return Phase::resultScreen;
}

}  // namespace vorn
