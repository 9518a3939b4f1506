// Placeholder start-up and quit until the real sequence lands. Delete when replaced.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/Game.h"
#include "app/StartUp.h"

namespace vorn {
Phase startProgram(Game& game) {
    game.platform.setQuitBinding(true);
    game.platform.screen().setGraphicsMode();
    game.platform.mouseReset();
    return Phase::LoadTables;
}
Phase quitProgram(Game&) { return Phase::End; }
}  // namespace vorn
