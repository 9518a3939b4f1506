// Start-up up to reading the month, and the quit sequence that F4 starts at any moment.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/startup/StartUp.h"

#include "game/Game.h"
#include "game/HighScoreSave.h"
#include "game/fm/FmPorts.h"
#include "pictures/Picture.h"

namespace vorn {

namespace {
constexpr int textColourAtStart = 15;
}  // namespace

Phase startProgram(Game& game) {
    Platform& platform = game.platform;
    findFmBasePort(game);
    installFmCard(game, game.soundOptions);
    platform.setQuitBinding(true);
    platform.screen().setGraphicsMode();
    // Whether a mouse driver answered is not examined: the program runs on either way.
    platform.mouseReset();
    platform.screen().setTextColour(textColourAtStart);
    game.opponent.forgetPendingFullScan();
    game.score.runningScore = 0;
    game.menu.playerRow = 1;
    game.settings.level = lowestLevel;
    clearFmRegisters(game);
    game.currentMonth = platform.date().substr(0, 2);
    // A damaged picture stops the game here, before the score file is first written, not
    // after a whole match when its picture is first shown.
    checkPictureStrips(platform);
    return Phase::loadTables;
}

Phase quitProgram(Game& game) {
    // A second F4 must not cut the quit sequence short.
    game.platform.setQuitBinding(false);
    silenceFmVoices(game);
    saveHighScoreTable(game);
    game.platform.screen().setTextColour(textColourAtStart);
    // Every file is closed as soon as its load or save ends, so none is open here.
    game.exitCode = 0;
    return Phase::end;
}

}  // namespace vorn
