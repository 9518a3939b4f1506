// The title menu and the player-name entry.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "game/Phase.h"

namespace vorn {

struct Game;

// Phase Menu: returns MatchSetup, ResultScreen (the table view) or End (the quit field).
Phase enterMenu(Game& game);

}  // namespace vorn
