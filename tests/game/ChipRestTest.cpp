// A silent chip stepped by its resting model sounds exactly as the full emulator does.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/fm/TunePlayer.h"
#include "game/match/ComputerTurn.h"
#include "measure/RenderedGame.h"
#include "platform/Clock.h"
#include "platform/Wait.h"
#include "sound/FmCard.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

constexpr uint16_t selectPort = 0x228;
constexpr uint16_t dataPort = 0x229;
constexpr std::size_t bufferSamples = 512;  // what the desktop asks for at a time
using clock::nsPerSecond;
constexpr int32_t soundOn = 2;

struct StampedWrite {
    int64_t timeNs;
    uint8_t reg;
    uint8_t value;
};

using WriteStream = std::vector<StampedWrite>;

int64_t toNs(double seconds) {
    return static_cast<int64_t>(seconds * nsPerSecond);
}

// The chip as the game left it cleared, as every stream starts.
void addClearedChip(WriteStream& stream) {
    for (int reg = 0; reg <= 224; ++reg) {
        stream.push_back({0, static_cast<uint8_t>(reg), 0});
    }
}

// What the game writes: the title tune, the computer's move sweep after a short silence,
// and after a long one (longer than the slowest release of the tunes' instruments, about
// ten seconds, so that the chip also rests with every operator fully released) the tune
// of a won match.
WriteStream gameSounds() {
    SoundOptions unplayed;
    unplayed.noSound = true;
    const test::TempDir folder;
    measure::RenderedGame rendered(folder / "rest.wav", unplayed);
    Game& game = rendered.game();
    playTune(game, TuneId::titleTune);
    waitSeconds(rendered.platform(), 0.7);
    game.table.soundSetting = soundOn;
    game.match.lastX = 16;
    game.match.lastY = 12;
    showComputerMove(game);
    waitSeconds(rendered.platform(), 12.0);
    playTune(game, TuneId::humanWinsTune);
    WriteStream stream;
    addClearedChip(stream);
    for (const measure::TimedRegisterWrite& w : rendered.writes()) {
        stream.push_back(
            {toNs(w.seconds), static_cast<uint8_t>(w.reg), static_cast<uint8_t>(w.value)});
    }
    return stream;
}

// Everything the resting model steps besides the phases: deep tremolo and vibrato on
// both operators, feedback, a frequency left turning after key-off, a lone write that
// keeps the chip silent, a slow release keyed again while the chip rests (its attack
// starts from wherever the release had got to), and the rhythm section's noise.
WriteStream modulatedVoicesAndRhythm() {
    WriteStream stream;
    addClearedChip(stream);
    auto at = [&stream](double seconds, std::initializer_list<std::pair<int, int>> writes) {
        for (auto [reg, value] : writes) {
            stream.push_back(
                {toNs(seconds), static_cast<uint8_t>(reg), static_cast<uint8_t>(value)});
        }
    };
    at(0.0, {{0xBD, 0xC0},
             {0x20, 0xE1},
             {0x23, 0xC2},
             {0x40, 0x10},
             {0x43, 0x00},
             {0x60, 0xA4},
             {0x63, 0x94},
             {0x80, 0x37},
             {0x83, 0x27},
             {0xC0, 0x0C},
             {0xA0, 0x57},
             {0xB0, 0x35}});
    at(0.0, {{0x22, 0x01},
             {0x25, 0x01},
             {0x42, 0x3F},
             {0x45, 0x00},
             {0x62, 0xF0},
             {0x65, 0xC0},
             {0x82, 0x04},
             {0x85, 0x04},
             {0xC2, 0x01},
             {0xA2, 0x41}});
    at(0.1, {{0xB2, 0x2E}});
    at(0.4, {{0xB0, 0x15}});  // key off; the voice keeps its pitch
    at(0.5, {{0xB2, 0x0E}});  // a release that fades below hearing after some 3 s
    at(2.0, {{0xA1, 0x80}});  // a write that changes nothing heard
    at(3.9, {{0xB2, 0x2E}});  // while that release still runs, below hearing
    at(4.0, {{0xB2, 0x0E}});
    at(8.0, {{0xB0, 0x35}});  // the first note again, far into the rest
    at(8.3, {{0xB0, 0x11}});
    at(10.0, {{0x51, 0x00}, {0x71, 0xF0}, {0x91, 0x0F}, {0xA7, 0x20}, {0xB7, 0x0A}, {0xBD, 0xE1}});
    at(10.3, {{0xBD, 0xC0}});
    return stream;
}

struct StreamCase {
    const char* name;
    std::function<WriteStream()> make;
    OplCore core;
};

void PrintTo(const StreamCase& streamCase, std::ostream* out) {
    *out << streamCase.name;
}

std::string streamCaseName(const testing::TestParamInfo<StreamCase>& info) {
    return info.param.name;
}

struct Rendering {
    std::vector<int16_t> samples;
    int restingBuffers = 0;
};

// Goes through the stream buffer by buffer, up to 2 s after its last write, with the writes
// arriving as the desktop sees them: each just before the buffer that plays it. `play` gets
// the buffer's first sample and the span [fromNs, toNsExclusive) it covers.
template <typename Play>
void forEachBuffer(const WriteStream& stream, FmCard& card, Play play) {
    const int64_t endNs = stream.back().timeNs + 2 * nsPerSecond;
    auto next = stream.begin();
    for (int64_t sample = 0;; sample += bufferSamples) {
        const int64_t fromNs = sample * nsPerSecond / card.sampleRateHz();
        if (fromNs >= endNs) {
            break;
        }
        const int64_t toNsExclusive =
            (sample + static_cast<int64_t>(bufferSamples)) * nsPerSecond / card.sampleRateHz();
        for (; next != stream.end() && next->timeNs < toNsExclusive; ++next) {
            card.writeRegister(next->reg, next->value, next->timeNs);
        }
        play(sample, fromNs, toNsExclusive);
    }
}

Rendering render(const WriteStream& stream, OplCore core, bool restingAllowed) {
    FmCard card(core, selectPort, dataPort);
    card.allowChipResting(restingAllowed);
    Rendering rendering;
    std::vector<int16_t> buffer(bufferSamples);
    forEachBuffer(stream, card, [&](int64_t, int64_t fromNs, int64_t) {
        card.render(fromNs, buffer.data(), buffer.size());
        rendering.samples.insert(rendering.samples.end(), buffer.begin(), buffer.end());
        rendering.restingBuffers += card.chipResting() ? 1 : 0;
    });
    return rendering;
}

class RestingChip : public testing::TestWithParam<StreamCase> {};

TEST_P(RestingChip, SoundsSampleForSampleAsTheFullEmulatorAndRestsInTheSilences) {
    const WriteStream stream = GetParam().make();
    const Rendering emulated = render(stream, GetParam().core, false);
    const Rendering rested = render(stream, GetParam().core, true);
    ASSERT_EQ(rested.samples.size(), emulated.samples.size());
    for (std::size_t i = 0; i < emulated.samples.size(); ++i) {
        ASSERT_EQ(rested.samples[i], emulated.samples[i])
            << "first difference at sample " << i << " of " << emulated.samples.size();
    }
    EXPECT_EQ(emulated.restingBuffers, 0);
    if (GetParam().core == OplCore::nuked) {
        // A second or more of rest in every stream, out of some 100 buffers a second.
        EXPECT_GT(rested.restingBuffers, 100);
    } else {
        EXPECT_EQ(rested.restingBuffers, 0);
    }
}

// As a player that stops rendering while the card is quiet (a closed audio device) and
// steps it over the whole silence at once when sound is due again: every sample it does
// render is the full emulator's.
struct SkippingRendering {
    std::vector<int16_t> samples;
    std::vector<bool> heard;
    int longestSkip = 0;
};

SkippingRendering renderSkippingSilence(const WriteStream& stream, OplCore core) {
    FmCard card(core, selectPort, dataPort);
    SkippingRendering rendering;
    std::vector<int16_t> buffer(bufferSamples);
    int64_t skipFrom = -1;
    forEachBuffer(stream, card, [&](int64_t sample, int64_t fromNs, int64_t toNsExclusive) {
        const bool quiet = card.quietUntil(toNsExclusive);
        if (quiet && skipFrom < 0) {
            skipFrom = sample;
        }
        if (!quiet && skipFrom >= 0) {
            const int64_t skipped = sample - skipFrom;
            card.skip(skipFrom * nsPerSecond / card.sampleRateHz(),
                      static_cast<std::size_t>(skipped));
            rendering.longestSkip = std::max(rendering.longestSkip, static_cast<int>(skipped));
            skipFrom = -1;
        }
        if (quiet) {
            std::fill(buffer.begin(), buffer.end(), int16_t{0});
        } else {
            card.render(fromNs, buffer.data(), buffer.size());
        }
        rendering.samples.insert(rendering.samples.end(), buffer.begin(), buffer.end());
        rendering.heard.insert(rendering.heard.end(), buffer.size(), !quiet);
    });
    return rendering;
}

TEST_P(RestingChip, SteppedOverASilenceAtOnceSoundsAsIfRenderedThroughout) {
    if (GetParam().core != OplCore::nuked) {
        GTEST_SKIP() << "only the Nuked core has a still model";
    }
    const WriteStream stream = GetParam().make();
    const Rendering emulated = render(stream, GetParam().core, false);
    const SkippingRendering skipping = renderSkippingSilence(stream, GetParam().core);
    ASSERT_EQ(skipping.samples.size(), emulated.samples.size());
    for (std::size_t i = 0; i < emulated.samples.size(); ++i) {
        if (skipping.heard[i]) {
            ASSERT_EQ(skipping.samples[i], emulated.samples[i])
                << "first difference at sample " << i << " of " << emulated.samples.size();
        }
    }
    // The long silence before the last tune is stepped over in one go.
    EXPECT_GT(skipping.longestSkip, OplChip::nativeRateHz);
}

INSTANTIATE_TEST_SUITE_P(Streams, RestingChip,
                         testing::Values(StreamCase{"gameSounds_nuked", gameSounds, OplCore::nuked},
                                         StreamCase{"modulatedVoicesAndRhythm_nuked",
                                                    modulatedVoicesAndRhythm, OplCore::nuked},
                                         StreamCase{"gameSounds_mame", gameSounds, OplCore::mame}),
                         streamCaseName);

}  // namespace
}  // namespace vorn::test
