// The LoadTables phase: the score file read at start-up and made ready for this run.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "game/Phase.h"

namespace vorn {

struct Game;

Phase loadAndResetTables(Game& game);  // LoadTables -> Title

}  // namespace vorn
