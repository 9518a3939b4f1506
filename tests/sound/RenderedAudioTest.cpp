// What the player hears: the title tune, the move sound and silence, from rendered WAVs.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "sound/AudioAnalysis.h"
#include "sound/SoundFixture.h"
#include "sound/Tunes.h"
#include "sound/WavFileReader.h"

namespace vorn {
namespace {

// Plays a tune in a headless game that records its sound into a WAV, then measures note onsets and
// pitches in the samples. The game must be finished before the file is read, and the file is
// removed when the game object goes. The process id in the file name keeps test processes running
// side by side apart.
std::filesystem::path scratchWav(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("vorn-") + name + "-" + std::to_string(::getpid()) + ".wav");
}

// A headless game with the real card, recording into a WAV from its first moment.
class RenderedGame {
public:
    explicit RenderedGame(std::filesystem::path wavPath)
        : path_(std::move(wavPath)), platform_(test::optionsFor("wav " + path_.string() + "\n")) {
        platform_.screen().setGraphicsMode();
        platform_.mouseRead();  // starts the recording
        findFmBasePort(game_);
        installFmCard(game_, SoundOptions{});
        clearFmRegisters(game_);
    }
    // Runs even when a failed assertion leaves the test early.
    ~RenderedGame() { std::filesystem::remove(path_); }

    Game& game() { return game_; }
    HeadlessPlatform& platform() { return platform_; }

    test::WavData finish() {
        EXPECT_EQ(platform_.finish(0), 0) << platform_.failure();
        // The card goes only after the platform has finished the run.
        game_.sound.card.reset();
        return test::readWav(path_);
    }

private:
    // Members are built in this order: the platform's script needs the path, and the game needs
    // the platform.
    std::filesystem::path path_;
    HeadlessPlatform platform_;
    Game game_{platform_};
};

TEST(RenderedAudio, ProbeTitleTune) {
    RenderedGame rendered(scratchWav("probe"));
    playTune(rendered.game(), TuneId::titleTune);
    waitSeconds(rendered.platform(), 0.5);
    const test::WavData wav = rendered.finish();
    ASSERT_EQ(wav.sampleRateHz, 49716);
    const auto onsets = test::onsetSeconds(wav.samples, wav.sampleRateHz);
    for (double t : onsets) std::printf("%.4f ", t);
    std::printf("\n%zu onsets, fall %.4f\n", onsets.size(), test::fallSeconds(wav.samples, wav.sampleRateHz, onsets.back() + 0.5));
    for (std::size_t i = 0; i + 1 < onsets.size(); ++i) {
        // Measures 2,485 samples, about 50 ms, from 30 ms after the onset, so the attack stays out
        // of the pitch.
        auto seg = std::span<const int16_t>(wav.samples).subspan(static_cast<std::size_t>((onsets[i] + 0.03) * 49716), 49716 / 20);
        std::printf("%.1f ", test::fundamentalHz(seg, 49716));
    }
    std::printf("\n");
}

}  // namespace
}  // namespace vorn
