// The sound effects of the stones: the computer's move and its win, on voice 0.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace vorn {

struct Game;

// Keys voice 0 on at `frequency`, block 3.
void soundTone(Game& game, int32_t frequency);
// A falling sweep whose writes go as fast as the loop runs, until the clock next ticks.
void playMoveSound(Game& game);
// A falling sweep of one step per clock tick, for about two seconds.
void playWinSound(Game& game);

}  // namespace vorn
