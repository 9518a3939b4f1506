// After a computer win: its five blinking until the player answers.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vorn {

struct Game;

// After a computer win: the win sound, then the five winning stones flash between dark and
// red with tones until a left click or a key. Returns to `endMatch`.
void blinkWinningLine(Game& game);

}  // namespace vorn
