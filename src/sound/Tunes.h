// The tune data: the note table, the instrument set-up and the four tunes.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Pure constant data; the player that sends it to the chip is game/fm/TunePlayer.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vorn {

inline constexpr int tuneVoiceCount = 3;

enum class TuneId { titleTune, humanWinsTune, tableShownTune, tableLeftTune };

// Voice v's frequency low byte and its key-on/block/frequency-high byte.
inline constexpr int32_t fmFrequencyLowRegister = 0xA0;
inline constexpr int32_t fmKeyOnBlockRegister = 0xB0;

// What one voice plays during a note: the chip's block number and a note name.
struct VoiceNote {
    int32_t octave = 0;
    std::string_view name;
};

struct TuneNote {
    std::array<VoiceNote, tuneVoiceCount> voices;
    float durationSeconds = 0;
};

// One row of `NoteTable`: the low byte goes to register 0xA0 + voice, and octave * 4 plus
// `keyOnAddend` to register 0xB0 + voice (the key-on bit 32 and frequency bits 8 and 9).
struct NoteTableEntry {
    std::string_view name;
    uint8_t lowByte = 0;
    int32_t keyOnAddend = 0;
    int32_t frequencyNumber = 0;
};

// The row for a note name, compared exactly ("C#" .. "C"); nothing for an unknown name.
std::optional<NoteTableEntry> lookUpNote(std::string_view name);

struct RegisterWrite {
    uint8_t reg = 0;
    uint8_t value = 0;
};

// The 24 operator writes that give voices 0, 1 and 2 their instruments, in order.
std::span<const RegisterWrite> instrumentSetup();

std::span<const TuneNote> tuneNotes(TuneId tune);

}  // namespace vorn
