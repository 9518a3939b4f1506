// The tune player: its register writes, note timing, the progress bar and Escape.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "game/SoundFixture.h"
#include "game/fm/TunePlayer.h"
#include "platform/Wait.h"
#include "sound/Tunes.h"

namespace vorn::test {
namespace {

using test::registerWrites;
using test::RegisterWriteSeen;

constexpr double tickSeconds = 65536.0 / 1193182.0;

// One row of eight writes per voice: the registers are 32, 64, 96 and 128 plus 0 and 3 for the
// first voice, 1 and 4 for the second, 2 and 5 for the third. Whole vectors are compared, so the
// order of the writes counts too.
const std::vector<RegisterWriteSeen> instrumentWrites = registerWrites({
    {32, 194}, {35, 194}, {64, 14},  {67, 0}, {96, 114}, {99, 114},  {128, 79},  {131, 79},
    {33, 130}, {36, 131}, {65, 193}, {68, 1}, {97, 178}, {100, 178}, {129, 72},  {132, 72},
    {34, 2},   {37, 3},   {66, 131}, {69, 3}, {98, 130}, {101, 130}, {130, 243}, {133, 243},
});

// The key-on writes of a note played on all three voices, then its key-off writes.
std::vector<RegisterWriteSeen> unisonNote(int lowByte, int keyOnByte) {
    return registerWrites({{0xA0, lowByte},
                           {0xB0, keyOnByte},
                           {0xA1, lowByte},
                           {0xB1, keyOnByte},
                           {0xA2, lowByte},
                           {0xB2, keyOnByte},
                           {0xB0, 0},
                           {0xB1, 0},
                           {0xB2, 0}});
}

std::vector<RegisterWriteSeen> keyOnsOfVoice0(const std::vector<RegisterWriteSeen>& writes) {
    std::vector<RegisterWriteSeen> out;
    // Key-off writes 0 to the same register, so the value test leaves one entry per note. Voice 0
    // is enough because the three voices play in unison.
    std::copy_if(writes.begin(), writes.end(), std::back_inserter(out),
                 [](const RegisterWriteSeen& w) { return w.reg == 0xB0 && w.value != 0; });
    return out;
}

double seconds(int64_t ns) {
    return static_cast<double>(ns) / 1e9;
}

using TunePlayer = test::SoundGame;

TEST_F(TunePlayer, ProgramInstrumentsMakesThe24WritesAndTouchesNothingElse) {
    Screen& screen = platform.screen();
    screen.setTextPosition(3, 7);
    screen.setTextColour(9);
    const uint64_t revision = screen.revision();
    programInstruments(game);
    EXPECT_EQ(ports.writes, instrumentWrites);
    EXPECT_EQ(screen.revision(), revision);
    EXPECT_EQ(screen.textRow(), 3);
    EXPECT_EQ(screen.textColumn(), 7);
    EXPECT_EQ(screen.textColour(), 9);
    EXPECT_EQ(game.sound.tuneProgressBarDone, 0);
}

TEST_F(TunePlayer, HumanWinsTuneWritesItsInstrumentsThenEachNoteOnAllVoices) {
    playTune(game, TuneId::humanWinsTune);
    std::vector<RegisterWriteSeen> expected = instrumentWrites;
    for (const auto& note :
         {unisonNote(174, 42), unisonNote(129, 45), unisonNote(176, 45), unisonNote(174, 46)}) {
        expected.insert(expected.end(), note.begin(), note.end());
    }
    EXPECT_EQ(ports.writes, expected);
}

TEST_F(TunePlayer, EveryTunePlaysItsNotesForTheirDurations) {
    const std::pair<TuneId, std::size_t> tunes[] = {{TuneId::titleTune, 25},
                                                    {TuneId::humanWinsTune, 4},
                                                    {TuneId::tableShownTune, 8},
                                                    {TuneId::tableLeftTune, 8}};
    for (auto [tune, noteCount] : tunes) {
        // The port keeps adding to one list, so without this the second tune would be counted with
        // the first one's notes.
        ports.writes.clear();
        playTune(game, tune);
        const auto notes = tuneNotes(tune);
        ASSERT_EQ(notes.size(), noteCount);
        std::vector<int64_t> keyOnNs;
        std::vector<int64_t> keyOffNs;
        // The instrument registers end at 133, below 0xB0 (176), so only note writes are picked
        // out. Voice 0 goes on and off in turn, which lets index i pair a key-on with its own
        // key-off.
        for (const RegisterWriteSeen& w : ports.writes) {
            if (w.reg == 0xB0) {
                (w.value != 0 ? keyOnNs : keyOffNs).push_back(w.timeNs);
            }
        }
        ASSERT_EQ(keyOnNs.size(), noteCount);
        ASSERT_EQ(keyOffNs.size(), noteCount);
        for (std::size_t i = 0; i < noteCount; ++i) {
            // The clock moves in ticks, so a note lasts its duration rounded to ticks.
            EXPECT_NEAR(seconds(keyOffNs[i] - keyOnNs[i]), notes[i].durationSeconds, tickSeconds)
                << "note " << i + 1;
        }
    }
}

TEST_F(TunePlayer, FirstTuneDrawsTheBarAndEatsOneCellPerNote) {
    Screen& screen = platform.screen();
    // Samples the middle of an 8-pixel cell on a row inside the bar: cell 0 gives x = 220 and cell
    // 24 gives x = 412, within the 216 to 415 that the bar spans.
    auto cellAttribute = [&](int cell) { return screen.pixel(216 + 8 * cell + 4, 215); };
    int notesChecked = 0;
    ports.onWrite = [&](const RegisterWriteSeen& w) {
        if (w.reg == 0xB0 && w.value != 0) {
            // Note k (from 0) sounds once cells 0..k are blank; the rest still show the bar.
            const int note = notesChecked++;
            EXPECT_EQ(cellAttribute(note), 0) << "note " << note + 1;
            if (note + 1 < 25) {
                EXPECT_EQ(cellAttribute(note + 1), 5) << "note " << note + 1;
            }
        }
    };
    playTune(game, TuneId::titleTune);
    EXPECT_EQ(notesChecked, 25);
    for (int y = 208; y < 224; ++y) {
        for (int x = 216; x <= 415; ++x) {
            ASSERT_EQ(screen.pixel(x, y), 0) << x << "," << y;
        }
    }
    EXPECT_EQ(screen.textRow(), 15);
    EXPECT_EQ(screen.textColumn(), 1);
    EXPECT_EQ(game.sound.tuneProgressBarDone, 1);
}

TEST_F(TunePlayer, LaterTunesDrawNothingButStillPlaceTheTextCursor) {
    game.sound.tuneProgressBarDone = true;
    Screen& screen = platform.screen();
    screen.setTextPosition(2, 2);
    screen.setTextColour(3);
    const uint64_t revision = screen.revision();
    playTune(game, TuneId::tableShownTune);
    EXPECT_EQ(screen.revision(), revision);
    // In 8 by 16 character cells counted from 1, row 14 and column 28 begin at pixel (216, 208),
    // the bar's top left corner: 27 * 8 = 216 and 13 * 16 = 208. The cursor goes there even though
    // no bar is drawn.
    EXPECT_EQ(screen.textRow(), 14);
    EXPECT_EQ(screen.textColumn(), 28);
    EXPECT_EQ(screen.textColour(), 15);
    EXPECT_EQ(keyOnsOfVoice0(ports.writes).size(), 8u);
}

// Google Test builds a fixture with its default constructor, so a script needs a small class of
// its own that passes the text up through this one.
class TunePlayerWithKeys : public test::SoundGame {
protected:
    explicit TunePlayerWithKeys(std::string script) : SoundGame(std::move(script)) {}
};

class EscapeBeforeTheTune : public TunePlayerWithKeys {
protected:
    EscapeBeforeTheTune() : TunePlayerWithKeys("key ESC\n") {}
};

TEST_F(EscapeBeforeTheTune, EndsItBeforeAnyNoteAndClearsTheBar) {
    platform.mouseRead();  // lets the key arrive in the buffer
    playTune(game, TuneId::titleTune);
    // The Escape takes effect after the instruments are programmed, so their 24 writes are still
    // there.
    EXPECT_EQ(ports.writes, instrumentWrites);
    for (int x = 216; x <= 415; ++x) {
        EXPECT_EQ(platform.screen().pixel(x, 215), 0) << x;
    }
    EXPECT_EQ(game.sound.tuneProgressBarDone, 1);
    EXPECT_FALSE(platform.readKey());
}

class EscapeDuringANote : public TunePlayerWithKeys {
protected:
    EscapeDuringANote() : TunePlayerWithKeys("wait 1.4\nkey ESC\n") {}
};

TEST_F(EscapeDuringANote, EndsTheTuneAfterThatNotesFullDurationAndKeyOff) {
    const int64_t startNs = platform.monotonicNs();
    playTune(game, TuneId::titleTune);
    const auto keyOns = keyOnsOfVoice0(ports.writes);
    // The key comes during note 8 (0.5 s, from about 1.15 s of the tune on).
    ASSERT_EQ(keyOns.size(), 8u);
    const RegisterWriteSeen& lastWrite = ports.writes.back();
    EXPECT_EQ(lastWrite.reg, 0xB2);
    EXPECT_EQ(lastWrite.value, 0);
    // The key at 1.4 s does not cut the note short: the note began at about 1.15 s, so its key-off
    // falls near 1.65 s.
    EXPECT_GT(seconds(lastWrite.timeNs - startNs), 1.4);
    EXPECT_NEAR(seconds(lastWrite.timeNs - keyOns.back().timeNs), 0.5, tickSeconds);
    EXPECT_FALSE(platform.readKey());
}

class OtherKeysDuringATune : public TunePlayerWithKeys {
protected:
    OtherKeysDuringATune() : TunePlayerWithKeys("type abcdef\n") {}
};

TEST_F(OtherKeysDuringATune, AreDroppedOnePerNoteAndTheRestStayWaiting) {
    waitSeconds(platform, 0.5);  // all six keys are typed by now
    playTune(game, TuneId::humanWinsTune);
    // The four notes take a, b, c and d, one each, and a letter does not end the tune, so e and f
    // remain.
    EXPECT_EQ(keyOnsOfVoice0(ports.writes).size(), 4u);
    const auto e = platform.readKey();
    const auto f = platform.readKey();
    ASSERT_TRUE(e && f);
    EXPECT_EQ(e->code, 'e');
    EXPECT_EQ(f->code, 'f');
    EXPECT_FALSE(platform.readKey());
}

class TuneAcrossMidnight : public TunePlayerWithKeys {
protected:
    TuneAcrossMidnight() : TunePlayerWithKeys("time 23:59:59.50\n") {}
};

// Midnight falls about 0.5 s into the tune, within the first three notes, which last 0.6 s
// together. Durations taken from a clock that starts again at midnight would go wrong here.
TEST_F(TuneAcrossMidnight, StillGivesEveryNoteItsDuration) {
    playTune(game, TuneId::humanWinsTune);
    const auto keyOns = keyOnsOfVoice0(ports.writes);
    ASSERT_EQ(keyOns.size(), 4u);
    EXPECT_NEAR(seconds(ports.writes.back().timeNs - keyOns.back().timeNs), 1.6, tickSeconds);
    // Three notes lie between these key-ons and each may be off by a tick, hence three ticks.
    EXPECT_NEAR(seconds(keyOns[3].timeNs - keyOns[0].timeNs), 0.6, 3 * tickSeconds);
}

TEST(NoteTable, KeyOnBitsAndLowByteMakeTheFrequencyNumberAndNamesRiseBySemitones) {
    const char* names[] = {"C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "C"};
    double previous = 0;
    for (const char* name : names) {
        const auto entry = lookUpNote(name);
        ASSERT_TRUE(entry) << name;
        // The addend carries the key-on bit, 32, on top of the high part of the frequency number:
        // 34 with low byte 174 gives 2 * 256 + 174 = 686.
        EXPECT_EQ((entry->keyOnAddend - 32) * 256 + entry->lowByte, entry->frequencyNumber) << name;
        // A semitone is a factor of 2^(1/12), about 1.0595. The names run from C# up to the next
        // C, so neighbours keep that ratio; the first name has nothing before it.
        if (previous > 0) {
            EXPECT_NEAR(entry->frequencyNumber / previous, 1.0595, 0.003) << name;
        }
        previous = entry->frequencyNumber;
    }
    EXPECT_FALSE(lookUpNote("c"));
    EXPECT_FALSE(lookUpNote("Db"));
    EXPECT_FALSE(lookUpNote("D "));
}

}  // namespace
}  // namespace vorn::test
