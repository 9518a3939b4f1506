// Start-up and the quit sequence.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "game/Phase.h"

namespace vorn {

struct Game;

Phase startProgram(Game& game);  // Start: steps up to reading the month -> LoadTables
Phase quitProgram(Game& game);   // Quit -> End (exit status 0)

}  // namespace vorn
