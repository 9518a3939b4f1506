// Placeholder pictures until the strip loader lands. Delete when replaced.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/Game.h"
#include "app/Picture.h"

namespace vorn {
void showPicture(Game& game, Picture) { game.platform.screen().clearScreen(); }
}  // namespace vorn
