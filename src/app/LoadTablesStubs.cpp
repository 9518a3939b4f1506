// Placeholder table load until the score file lands. Delete when replaced.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/Game.h"
#include "app/StartUp.h"

namespace vorn {
Phase loadAndResetTables(Game&) { return Phase::Title; }
}  // namespace vorn
