// What the player hears, measured on rendered sound: the tunes, the move sound and silence.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "game/fm/TunePlayer.h"
#include "game/match/ComputerTurn.h"
#include "measure/AudioAnalysis.h"
#include "measure/RenderedGame.h"
#include "platform/Wait.h"
#include "sound/FmCard.h"
#include "sound/Tunes.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

constexpr double tickSeconds = 65536.0 / 1193182.0;
constexpr int32_t soundOff = 1;
constexpr int32_t soundOn = 2;

// --- The tunes ---------------------------------------------------------------------------

struct ExpectedNote {
    int32_t octave;
    const char* name;
    double seconds;
};

const std::vector<ExpectedNote> titleMelody = {
    {2, "C", .125}, {3, "D", .125}, {3, "E", .125}, {3, "F", .125}, {3, "G", .125},
    {3, "A", .125}, {3, "B", .125}, {3, "A", .5},   {3, "G", .5},   {3, "F", .5},
    {3, "E", .5},   {3, "D", .5},   {2, "C", .5},   {2, "C", .25},  {2, "C", .25},
    {3, "D", .25},  {3, "D", .25},  {3, "E", .25},  {3, "E", .25},  {3, "G", .5},
    {3, "E", .5},   {3, "E", .5},   {3, "D", .5},   {3, "D", .5},   {2, "C", 2},
};
const std::vector<ExpectedNote> humanWinsMelody = {
    {2, "C", .2}, {3, "D", .2}, {3, "E", .2}, {3, "C", 1.6}};
const std::vector<ExpectedNote> tableShownMelody = {{2, "C", .125}, {3, "D", .125}, {3, "E", .125},
                                                    {3, "F", .125}, {3, "G", .125}, {3, "A", .125},
                                                    {3, "B", .125}, {3, "C", 1.5}};
const std::vector<ExpectedNote> tableLeftMelody = {{3, "C", .125}, {3, "B", .125}, {3, "A", .125},
                                                   {3, "G", .125}, {3, "F", .125}, {3, "E", .125},
                                                   {3, "D", .125}, {2, "C", 1.5}};

struct TuneCase {
    const char* name;
    TuneId tune;
    const std::vector<ExpectedNote>* melody;
    OplCore core;
};

std::string tuneCaseName(const TuneCase& tuneCase) {
    return std::string(tuneCase.name) + (tuneCase.core == OplCore::nuked ? "_nuked" : "_mame");
}

void PrintTo(const TuneCase& tuneCase, std::ostream* out) {
    *out << tuneCaseName(tuneCase);
}

class RenderedTune : public testing::TestWithParam<TuneCase> {};

// Each note starts anew (a change of pitch or the phase reset of its key-on). The pitch of a
// note is measured on its middle, away from the attack and the next key-on.
TEST_P(RenderedTune, EveryNoteSoundsAtItsPitchForItsDuration) {
    SoundOptions options;
    options.oplCore = GetParam().core == OplCore::nuked ? "nuked" : "mame";
    const test::TempDir folder;
    measure::RenderedGame rendered(folder / (tuneCaseName(GetParam()) + ".wav"), options);
    const double startSeconds = rendered.nowSeconds();
    playTune(rendered.game(), GetParam().tune);
    const double endSeconds = rendered.nowSeconds();
    waitSeconds(rendered.platform(), 0.5);
    const measure::WavData wav = rendered.finish();
    ASSERT_EQ(wav.sampleRateHz, OplChip::nativeRateHz);

    const std::vector<ExpectedNote>& melody = *GetParam().melody;
    // The last key-off changes the sound too (voice 0 releases at once): one onset more.
    const std::vector<double> onsets =
        measure::onsetSeconds(measure::samplesBetween(wav, 0, endSeconds + 0.02), wav.sampleRateHz);
    ASSERT_EQ(onsets.size(), melody.size() + 1);
    EXPECT_NEAR(onsets.front(), startSeconds, 0.005);
    EXPECT_NEAR(onsets.back(), endSeconds, 0.005);

    for (std::size_t i = 0; i < melody.size(); ++i) {
        const double expectedHz =
            measure::oplFrequencyHz(lookUpNote(melody[i].name)->frequencyNumber, melody[i].octave);
        const double middle = (onsets[i] + onsets[i + 1]) / 2;
        const double measuredHz = measure::fundamentalHz(
            measure::samplesBetween(wav, middle - 0.025, middle + 0.025), wav.sampleRateHz);
        EXPECT_NEAR(measuredHz, expectedHz, expectedHz * 0.01) << "note " << i + 1;
        // The clock reads hundredths and moves in ticks, so a note lasts from its duration
        // (less a hundredth) up to a tick more; a few milliseconds are the measuring error.
        const double lasted = onsets[i + 1] - onsets[i];
        EXPECT_GT(lasted, melody[i].seconds - 0.01 - 0.005) << "note " << i + 1;
        EXPECT_LT(lasted, melody[i].seconds + tickSeconds + 0.005) << "note " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tunes, RenderedTune,
    testing::Values(TuneCase{"title", TuneId::titleTune, &titleMelody, OplCore::nuked},
                    TuneCase{"title", TuneId::titleTune, &titleMelody, OplCore::mame},
                    TuneCase{"humanWins", TuneId::humanWinsTune, &humanWinsMelody, OplCore::nuked},
                    TuneCase{"tableShown", TuneId::tableShownTune, &tableShownMelody,
                             OplCore::nuked},
                    TuneCase{"tableLeft", TuneId::tableLeftTune, &tableLeftMelody, OplCore::nuked}),
    [](const testing::TestParamInfo<TuneCase>& param) { return tuneCaseName(param.param); });

// --- The move sound ------------------------------------------------------------------------

// The computer's move shown on a game whose instruments the title tune has set.
class MoveSound : public testing::Test {
protected:
    void showMove(measure::RenderedGame& rendered, int32_t soundSetting) {
        Game& game = rendered.game();
        programInstruments(game);
        game.table.soundSetting = soundSetting;
        game.match.lastX = 16;
        game.match.lastY = 12;
        showComputerMove(game);
        waitSeconds(rendered.platform(), 0.1);
    }
};

// What voice 0 plays for a frequency step (block 3, frequency bits 8 and 9 set to 2); its
// instrument runs both operators at twice the note, so that is the pitch heard.
double stepPitchHz(int lowByte) {
    return 2 * measure::oplFrequencyHz(512 + lowByte, 3);
}

// Rendered as the desktop renders, in device-sized buffers after the writes were made, the
// sweep is heard across the whole tick and at the blend of its steps. A renderer that
// applied a buffer's writes at its start would play each buffer at a single step's pitch.
TEST_F(MoveSound, IsHeardFromThePauseUntilTheNextTickAndFollowsItsFrequencySteps) {
    SoundOptions unplayed;
    unplayed.noSound = true;  // the card keeps the writes until they are rendered below
    const test::TempDir folder;
    measure::RenderedGame rendered(folder / "move.wav", unplayed);
    showMove(rendered, soundOn);
    const measure::SweepWrites sweep = measure::sweepOf(rendered.writes());
    ASSERT_GT(sweep.lowBytes.size(), 500u);
    EXPECT_LE(sweep.lowBytes.size(), 2000u);
    // The sweep starts as the pause ends and stops at the next tick.
    EXPECT_NEAR(sweep.keyOffSeconds - sweep.startSeconds, tickSeconds, 0.005);

    measure::WavData wav;
    wav.sampleRateHz = OplChip::nativeRateHz;
    wav.samples.resize(static_cast<std::size_t>((sweep.keyOffSeconds + 0.05) * wav.sampleRateHz));
    constexpr std::size_t desktopBufferSamples = 512;
    for (std::size_t at = 0; at < wav.samples.size(); at += desktopBufferSamples) {
        const std::size_t count = std::min(desktopBufferSamples, wav.samples.size() - at);
        const auto fromNs = static_cast<int64_t>(at) * 1'000'000'000 / wav.sampleRateHz;
        rendered.game().sound.card->render(fromNs, wav.samples.data() + at, count);
    }

    EXPECT_LT(measure::rms(measure::samplesBetween(wav, 0, sweep.startSeconds)), 1.0);
    // Audible in every 5 ms once the attack has begun, until the key-off; silent after it.
    for (double t = sweep.startSeconds + 0.005; t + 0.005 <= sweep.keyOffSeconds; t += 0.005) {
        EXPECT_GT(measure::rms(measure::samplesBetween(wav, t, t + 0.005)), 20.0) << "at " << t;
    }
    EXPECT_GT(
        measure::rms(measure::samplesBetween(wav, sweep.keyOffSeconds - 0.02, sweep.keyOffSeconds)),
        1000.0);
    EXPECT_LT(measure::rms(measure::samplesBetween(wav, sweep.keyOffSeconds + 0.01,
                                                   sweep.keyOffSeconds + 0.05)),
              10.0);

    // The steps cycle far faster than one period of the tone, so the ear gets their mean.
    std::vector<double> stepHz;
    for (int lowByte : sweep.lowBytes) {
        stepHz.push_back(stepPitchHz(lowByte));
    }
    const double meanHz =
        std::accumulate(stepHz.begin(), stepHz.end(), 0.0) / static_cast<double>(stepHz.size());
    const auto [lowestHz, highestHz] = std::minmax_element(stepHz.begin(), stepHz.end());
    EXPECT_GT(*highestHz / *lowestHz, 1.3);
    for (double t = sweep.startSeconds + 0.01; t + 0.02 <= sweep.keyOffSeconds; t += 0.01) {
        const double heardHz = measure::fundamentalHz(measure::samplesBetween(wav, t, t + 0.02),
                                                      wav.sampleRateHz, 200, 2000);
        EXPECT_NEAR(heardHz, meanHz, meanHz * 0.01) << "at " << t;
    }
}

TEST_F(MoveSound, WithTheSoundSettingOffNothingIsWrittenOrHeard) {
    const test::TempDir folder;
    measure::RenderedGame rendered(folder / "silent-move.wav");
    showMove(rendered, soundOff);
    const auto writes = rendered.writes();
    const measure::WavData wav = rendered.finish();
    EXPECT_EQ(writes.size(), instrumentSetup().size());
    ASSERT_FALSE(wav.samples.empty());
    EXPECT_EQ(*std::max_element(wav.samples.begin(), wav.samples.end()), 0);
    EXPECT_EQ(*std::min_element(wav.samples.begin(), wav.samples.end()), 0);
}

// Without an audio device the card still takes every write, so the game keeps its timing.
TEST_F(MoveSound, TakesTheSameTimeWithoutAnAudioDevice) {
    SoundOptions unplayed;
    unplayed.noSound = true;
    const test::TempDir folder;
    measure::RenderedGame heard(folder / "heard-move.wav");
    measure::RenderedGame unheard(folder / "unheard-move.wav", unplayed);
    showMove(heard, soundOn);
    showMove(unheard, soundOn);
    EXPECT_EQ(measure::sweepOf(heard.writes()).lowBytes.size(),
              measure::sweepOf(unheard.writes()).lowBytes.size());
    EXPECT_EQ(heard.platform().monotonicNs(), unheard.platform().monotonicNs());
}

}  // namespace
}  // namespace vorn::test
