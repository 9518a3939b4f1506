// Trace events of a match: the stones placed and how the match ended.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "board/MatchEnding.h"

namespace vorn {

struct Game;

// "human X Y" or "computer X Y".
void traceStone(Game& game, std::string_view who, int32_t x, int32_t y);

// Records how the match ended and reports it as "end HOW".
void noteEnding(Game& game, MatchEnding ending);

}  // namespace vorn
