// Trace events of a match: the stones placed and how the match ended.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "game/Game.h"

namespace vorn {

// "human X Y" or "computer X Y".
inline void traceStone(Game& game, std::string_view who, int32_t x, int32_t y) {
    if (game.platform.tracing()) {
        game.platform.trace(std::string(who) + " " + std::to_string(x) + " " + std::to_string(y));
    }
}

// Records how the match ended and reports it as "end HOW".
inline void noteEnding(Game& game, MatchEnding ending) {
    game.progress.ending = ending;
    game.platform.trace("end " + std::string(endingName(ending)));
}

}  // namespace vorn
