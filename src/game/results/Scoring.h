// Scoring a finished match: the stored-counter check, the match points and the final score.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "game/Phase.h"

namespace vorn {

struct Game;

Phase scoreMatch(Game& game);  // Scoring (with the monthly ranking) -> ResultScreen

}  // namespace vorn
