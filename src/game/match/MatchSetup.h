// Opening a match and starting each turn.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "game/Phase.h"

namespace vorn {

struct Game;

Phase startMatch(Game& game);  // MatchSetup -> BoardScreen
Phase openMatch(Game& game);   // Opening -> TurnStart
Phase startTurn(Game& game);   // TurnStart -> HumanInput or Draw

}  // namespace vorn
