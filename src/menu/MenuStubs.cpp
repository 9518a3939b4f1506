// Placeholder menu until the real one lands. Delete when replaced.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/Game.h"
#include "menu/Menu.h"

namespace vorn {
Phase enterMenu(Game& game) {
    while (true) {
        if (game.platform.readKey()) return Phase::MatchSetup;
        (void)game.platform.mouseRead();
    }
}
}  // namespace vorn
