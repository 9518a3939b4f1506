// The game's load and save of its rankings file, with F4 held off while the file is open.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/HighScoreSave.h"

#include <utility>

#include "game/Game.h"
#include "scores/HighScoreFile.h"

namespace vorn {

void loadHighScoreTable(Game& game) {
    const QuitBindingOff noQuitWhileLoading(game.platform);
    game.platform.trace("load");
    // Read into a fresh table first, so a failed read leaves the memory image untouched.
    HighScoreTable loaded = readHighScoreFile(game.platform.savePath(highScoreFileName));
    game.table = std::move(loaded);
}

void saveHighScoreTable(Game& game) {
    const QuitBindingOff noQuitWhileSaving(game.platform);
    game.platform.trace("save");
    writeHighScoreFile(game.platform.savePath(highScoreFileName), game.table);
}

}  // namespace vorn
