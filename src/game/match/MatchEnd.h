// The end of a match: the winner box, the closing remarks, the hand-over to scoring.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "game/Phase.h"

namespace vorn {

struct Game;

Phase showWinner(Game& game);       // WinnerShown -> MatchEnd
Phase showLostMessage(Game& game);  // LostMessage -> MatchEnd
Phase announceDraw(Game& game);     // Draw -> MatchEnd
Phase endMatch(Game& game);         // MatchEnd -> Scoring

}  // namespace vorn
