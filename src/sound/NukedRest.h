// A Nuked OPL3 chip at rest, stepped without running the full emulator.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Once every operator has released far enough, the emulator's work per sample is almost
// all wasted: every operator's output is the sign of its sine, -1 in the negative
// half-wave and 0 otherwise, and all that moves are the last releases. The chip is still not
// quite silent (phases keep turning at the last frequency, so the output wanders by a
// few units) and its free-running counters (tremolo, vibrato, noise) keep counting, and
// all of that shapes the next note. These functions step exactly that part of the chip,
// in the emulator's own order, so that the samples and the state it leaves behind are
// the ones the emulator itself would have produced, at a sixth of its cost.
//
// This mirrors the emulator's internals as libadplug carries them (Nuked OPL3 1.7.4); the
// sound tests render the same writes both ways and compare every sample, so a library
// with a different core fails them rather than changing what is heard.
#pragma once

#include <cstdint>

extern "C" {
#include <adplug/nukedopl.h>
}

namespace vorn {

// Whether `chip` is at rest: no operator keyed, every one either in the envelope state
// `offState` (the state a reset leaves it in) or releasing below hearing, no rhythm
// section, and only OPL2 waveforms and voices in use. While this holds and no register is written,
// `generateRestingSample` stands in for the emulator.
bool nukedChipAtRest(const opl3_chip& chip, uint8_t offState);

// The next left-channel sample of a chip at rest, advancing it exactly as the emulator
// would.
int16_t generateRestingSample(opl3_chip& chip, uint8_t offState);

// Whether `chip` is at rest with every envelope standing still (released fully, or
// releasing at a rate too slow ever to step), so that nothing but its phases and counters
// moves until the next register write.
bool nukedChipStill(const opl3_chip& chip, uint8_t offState);

// Steps a still chip `samples` samples forward, unheard, leaving it exactly as that many
// `generateRestingSample` calls would, at a cost that hardly grows with `samples`.
void advanceStillChip(opl3_chip& chip, uint8_t offState, uint64_t samples);

}  // namespace vorn
