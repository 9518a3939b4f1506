// The trace lines of a match's stones and of its ending.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/match/MatchTrace.h"

#include <string>

#include "game/Game.h"

namespace vorn {

void traceStone(Game& game, std::string_view who, int32_t x, int32_t y) {
    if (game.platform.tracing()) {
        game.platform.trace(std::string(who) + " " + std::to_string(x) + " " + std::to_string(y));
    }
}

void noteEnding(Game& game, MatchEnding ending) {
    game.progress.ending = ending;
    game.platform.trace("end " + std::string(endingName(ending)));
}

}  // namespace vorn
