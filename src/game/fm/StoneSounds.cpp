// The sound effects of the stones: falling sweeps on voice 0.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/fm/StoneSounds.h"

#include "game/Game.h"
#include "game/fm/FmPorts.h"
#include "platform/Wait.h"
#include "sound/Tunes.h"

namespace vorn {

namespace {

// Key on, block 3, frequency high bits 2.
constexpr int32_t keyOnBlock3 = 46;
constexpr double winSoundSeconds = 2.0;
// Any wait ends at the next tick, so each step of the win sound lasts one tick.
constexpr double oneTickSeconds = 0.01;

}  // namespace

void soundTone(Game& game, int32_t frequency) {
    writeFmRegister(game, fmFrequencyLowRegister, frequency);
    writeFmRegister(game, fmKeyOnBlockRegister, keyOnBlock3);
}

void playMoveSound(Game& game) {
    ClockSpan span(game.platform.timeOfDay());
    for (int32_t f = 16000; f >= 8; f -= 8) {
        soundTone(game, f);
        if (span.secondsTo(game.platform.timeOfDay()) > 0) {
            break;
        }
    }
    silenceFmVoices(game);
}

void playWinSound(Game& game) {
    Platform& platform = game.platform;
    ClockSpan span(platform.timeOfDay());
    for (int32_t f = 32000; f >= 8; f -= 24) {
        soundTone(game, f);
        waitSeconds(platform, oneTickSeconds);
        if (span.secondsTo(platform.timeOfDay()) > winSoundSeconds) {
            break;
        }
    }
    silenceFmVoices(game);
}

}  // namespace vorn
