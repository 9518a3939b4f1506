// Placeholder sound until the FM chip lands. Delete when replaced.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/Game.h"
#include "sound/Sound.h"

namespace vorn {
void findFmBasePort(Game&) {}
void installFmCard(Game&, const SoundOptions&) {}
void writeFmRegister(Game&, int32_t, int32_t) {}
void clearFmRegisters(Game&) {}
void silenceFmVoices(Game&) {}
void programInstruments(Game&) {}
void playTune(Game&, TuneId) {}
}  // namespace vorn
