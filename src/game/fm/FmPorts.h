// FM chip access as the game calls it: the card on its ports and single register writes.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sound/Blaster.h"

namespace vorn {

struct Game;
class FmCard;

// Chosen on the command line.
struct SoundOptions {
    std::string oplCore = "nuked";  // or "mame"
    bool noSound = false;           // open no audio device; register writes still happen
    std::string captureDroPath;     // --capture-opl FILE.dro, empty for none
};

struct SoundState {
    int32_t fmBasePort = defaultFmBasePort;
    int32_t fmSelectPort = defaultFmBasePort + fmSelectPortOffset;
    int32_t fmDataPort = defaultFmBasePort + fmDataPortOffset;
    bool tuneProgressBarDone = false;
    std::shared_ptr<FmCard> card;  // the emulated card listening on the FM ports
};

// Creates the emulated FM card on the ports that `findFmBasePort` found and hands its sound
// to the platform. Called once, right after `findFmBasePort`.
void installFmCard(Game& game, const SoundOptions& options);

// Reads BLASTER (see `fmBasePortFromBlaster`) and sets the three ports.
void findFmBasePort(Game& game);

// Whether the player has the music and the effects on.
bool soundIsOn(const Game& game);
// Only the low 8 bits of register and value reach the chip.
void writeFmRegister(Game& game, int32_t reg, int32_t value);
void clearFmRegisters(Game& game);
void silenceFmVoices(Game& game);

}  // namespace vorn
