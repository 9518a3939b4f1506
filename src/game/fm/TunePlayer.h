// The tune player: the instruments programmed and a tune played on voices 0 to 2.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "sound/Tunes.h"

namespace vorn {

struct Game;

void programInstruments(Game& game);
// Blocks until the tune ends or Escape is pressed.
void playTune(Game& game, TuneId tune);

}  // namespace vorn
