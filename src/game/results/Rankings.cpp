// The game's rankings: the finished match's result entered into the table it holds.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/results/Rankings.h"

#include "game/Game.h"
#include "game/HighScoreSave.h"
#include "scores/Ranking.h"

namespace vorn {

void rankMonthly(Game& game) {
    game.score.highlightRow =
        insertMonthlyResult(game.table, game.settings.playerName, game.score.finalScore);
}

void rankPlayer(Game& game) {
    game.score.highlightRow = noHighlightRow;
    loadHighScoreTable(game);
    const PlayerRanking ranking =
        insertPlayerResult(game.table, {game.settings.playerName, game.score.finalScore,
                                        game.score.runningScore, game.settings.level});
    game.score.highlightRow = ranking.highlightRow;
    if (!ranking.playerWasKnown) {
        refillDecoyFlags(game.table, game.platform.random());
    }
}

}  // namespace vorn
