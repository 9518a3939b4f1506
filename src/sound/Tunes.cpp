// The tune data: the note table, the instrument set-up and the four tunes.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/Tunes.h"

#include <algorithm>

namespace vorn {

namespace {

// One block of the chip runs from C# up to C: "C" is the top note of its block.
// NOLINTNEXTLINE(readability-identifier-naming): the table's name in the tune rules
constexpr std::array<NoteTableEntry, 12> NoteTable{{
    {"C#", 107, 33, 363},
    {"D", 129, 33, 385},
    {"D#", 152, 33, 408},
    {"E", 176, 33, 432},
    {"F", 202, 33, 458},
    {"F#", 229, 33, 485},
    {"G", 2, 34, 514},
    {"G#", 32, 34, 544},
    {"A", 65, 34, 577},
    {"A#", 99, 34, 611},
    {"B", 135, 34, 647},
    {"C", 174, 34, 686},
}};

// Voice v's modulator is operator slot v, its carrier slot v + 3. Feedback, connection,
// waveforms and rhythm keep the zeros of the start-up clearing: sine operators in FM
// connection without feedback.
constexpr std::array<RegisterWrite, 24> instrumentSetupWrites{{
    {0x20, 0xC2}, {0x23, 0xC2}, {0x40, 0x0E}, {0x43, 0x00},  // voice 0
    {0x60, 0x72}, {0x63, 0x72}, {0x80, 0x4F}, {0x83, 0x4F},
    {0x21, 0x82}, {0x24, 0x83}, {0x41, 0xC1}, {0x44, 0x01},  // voice 1
    {0x61, 0xB2}, {0x64, 0xB2}, {0x81, 0x48}, {0x84, 0x48},
    {0x22, 0x02}, {0x25, 0x03}, {0x42, 0x83}, {0x45, 0x03},  // voice 2
    {0x62, 0x82}, {0x65, 0x82}, {0x82, 0xF3}, {0x85, 0xF3},
}};

// Every stored note plays the same octave and name on all three voices; the voices differ
// only by their instruments.
constexpr TuneNote unison(int32_t octave, std::string_view name, float durationSeconds) {
    return {{{{octave, name}, {octave, name}, {octave, name}}}, durationSeconds};
}

constexpr std::array<TuneNote, 25> titleTuneNotes{{
    unison(2, "C", 0.125F), unison(3, "D", 0.125F), unison(3, "E", 0.125F), unison(3, "F", 0.125F),
    unison(3, "G", 0.125F), unison(3, "A", 0.125F), unison(3, "B", 0.125F), unison(3, "A", 0.5F),
    unison(3, "G", 0.5F),   unison(3, "F", 0.5F),   unison(3, "E", 0.5F),   unison(3, "D", 0.5F),
    unison(2, "C", 0.5F),   unison(2, "C", 0.25F),  unison(2, "C", 0.25F),  unison(3, "D", 0.25F),
    unison(3, "D", 0.25F),  unison(3, "E", 0.25F),  unison(3, "E", 0.25F),  unison(3, "G", 0.5F),
    unison(3, "E", 0.5F),   unison(3, "E", 0.5F),   unison(3, "D", 0.5F),   unison(3, "D", 0.5F),
    unison(2, "C", 2.0F),
}};

constexpr std::array<TuneNote, 4> humanWinsTuneNotes{{
    unison(2, "C", 0.2F),
    unison(3, "D", 0.2F),
    unison(3, "E", 0.2F),
    unison(3, "C", 1.6F),
}};

// A rising scale.
constexpr std::array<TuneNote, 8> tableShownTuneNotes{{
    unison(2, "C", 0.125F),
    unison(3, "D", 0.125F),
    unison(3, "E", 0.125F),
    unison(3, "F", 0.125F),
    unison(3, "G", 0.125F),
    unison(3, "A", 0.125F),
    unison(3, "B", 0.125F),
    unison(3, "C", 1.5F),
}};

// A falling scale.
constexpr std::array<TuneNote, 8> tableLeftTuneNotes{{
    unison(3, "C", 0.125F),
    unison(3, "B", 0.125F),
    unison(3, "A", 0.125F),
    unison(3, "G", 0.125F),
    unison(3, "F", 0.125F),
    unison(3, "E", 0.125F),
    unison(3, "D", 0.125F),
    unison(2, "C", 1.5F),
}};

}  // namespace

std::optional<NoteTableEntry> lookUpNote(std::string_view name) {
    const auto found = std::find_if(NoteTable.begin(), NoteTable.end(),
                                    [name](const NoteTableEntry& e) { return e.name == name; });
    if (found == NoteTable.end()) {
        return std::nullopt;
    }
    return *found;
}

std::span<const RegisterWrite> instrumentSetup() {
    return instrumentSetupWrites;
}

std::span<const TuneNote> tuneNotes(TuneId tune) {
    switch (tune) {
        case TuneId::humanWinsTune:
            return humanWinsTuneNotes;
        case TuneId::tableShownTune:
            return tableShownTuneNotes;
        case TuneId::tableLeftTune:
            return tableLeftTuneNotes;
        case TuneId::titleTune:
            break;
    }
    return titleTuneNotes;
}

}  // namespace vorn
