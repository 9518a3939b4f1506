// FM chip access and the tune player, as the game calls them.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sound/Tunes.h"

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
    int32_t fmBasePort = 544;
    int32_t fmSelectPort = 552;
    int32_t fmDataPort = 553;
    bool tuneProgressBarDone = false;
    std::shared_ptr<FmCard> card;  // the emulated card listening on the FM ports
};

// Creates the emulated FM card on the ports that `findFmBasePort` found and hands its sound
// to the platform. Called once, right after `findFmBasePort`.
void installFmCard(Game& game, const SoundOptions& options);

// Reads BLASTER and sets the three ports.
void findFmBasePort(Game& game);
// The base port a BLASTER value gives: the hexadecimal digits among the three characters
// after its last upper-case "A", or 544 (0x220) when there are none or they read as zero.
int32_t fmBasePortFromBlaster(std::optional<std::string_view> blaster);

// Whether the player has the music and the effects on.
bool soundIsOn(const Game& game);
// Only the low 8 bits of register and value reach the chip.
void writeFmRegister(Game& game, int32_t reg, int32_t value);
void clearFmRegisters(Game& game);
void silenceFmVoices(Game& game);
void programInstruments(Game& game);
// Blocks until the tune ends or Escape is pressed.
void playTune(Game& game, TuneId tune);

}  // namespace vorn
