// Renders the four tunes and the sound effects as the game plays them, and prints what they
// measure: every note's pitch and duration, the length and level of each sound.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: bench_sound_figures [FOLDER]
//        bench_sound_figures --title-recording FILE.wav
// Keeps the WAVs in FOLDER (default: the current directory), for listening or for sox. The
// second form measures a recording of the title tune made elsewhere, such as the stream the
// desktop handed to its audio device (SDL_AUDIODRIVER=disk).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "game/fm/TunePlayer.h"
#include "game/match/ComputerTurn.h"
#include "game/match/WinningLineBlink.h"
#include "measure/AudioAnalysis.h"
#include "measure/RenderedGame.h"
#include "platform/Wait.h"
#include "sound/FmCard.h"
#include "sound/Tunes.h"

namespace vorn {
namespace {

// Plays tunes and sound effects through a rendered game, then compares the resulting audio with
// what the notes or register writes call for. A measurement starts a RenderedGame, runs the game's
// own sound routine on it, waits so the tail is recorded, then finishes the WAV and analyses it.
// Tunes are judged by onsets detected in the audio, while the sweep effects take their time limits
// from the logged register writes. Times are seconds from the start of the WAV, so onsets, write
// times and sample spans can be mixed freely. With --title-recording nothing is played, and only
// the note analysis runs on the given file.
constexpr double tickSeconds = 65536.0 / 1193182.0;

// Full scale is 32768, so a level of 16384 gives about -6.0 dBFS. Silence gives minus infinity,
// which printf shows as -inf.
double dbfs(double level) {
    return level > 0 ? 20 * std::log10(level / 32768.0) : -INFINITY;
}

// The result is an int because a sample of -32768 has the magnitude 32768, which int16_t cannot
// hold. An empty span gives 0.
int peakOf(std::span<const int16_t> samples) {
    int peak = 0;
    for (int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

// The recording, kept beside the others under its own name.
measure::WavData finishAndKeep(measure::RenderedGame& rendered,
                               const std::filesystem::path& keptAs) {
    measure::WavData wav = rendered.finish();
    // The copy takes the file as it stands at this moment, so finish() has to come first.
    // Overwriting lets a second run use the same folder; without it copy_file would fail on the
    // existing WAV.
    std::filesystem::copy_file(rendered.path(), keptAs,
                               std::filesystem::copy_options::overwrite_existing);
    return wav;
}

void printLevel(const char* what, std::span<const int16_t> samples) {
    std::printf("  %s: rms %.1f dBFS, peak %.1f dBFS\n", what, dbfs(measure::rms(samples)),
                dbfs(peakOf(samples)));
}

struct TuneFigures {
    // Heads the printed figures and, joined to the core's name, forms the file name, as in
    // titleTune-nuked.wav.
    const char* name;
    TuneId tune;
};

// Each note's pitch against the note table and its duration against the nominal one, from
// the onsets heard (one more than the notes: the last key-off changes the sound too).
void printNotes(const measure::WavData& wav, std::span<const TuneNote> notes,
                const std::vector<double>& onsets, bool everyNote) {
    // Note i is measured from onsets[i] to onsets[i + 1], so one missed or extra onset would pair
    // every later note with the wrong sound.
    if (onsets.size() != notes.size() + 1) {
        std::printf("  the onsets do not match the notes; no per-note figures\n");
        return;
    }
    double worstPitchPercent = 0;
    // Despite their names these two hold deviations from the nominal duration, which can be
    // negative. The extreme starting values make the first note replace both.
    double shortestMs = 1e9;
    double longestMs = -1e9;
    if (everyNote) {
        std::printf("  %4s %6s %9s %9s %7s %8s %8s\n", "note", "name", "table Hz", "heard Hz",
                    "error %", "nominal", "heard s");
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Only the first voice is compared, and its name must be in the note table because the
        // lookup result is dereferenced unchecked.
        const VoiceNote& voice = notes[i].voices[0];
        const double expectedHz =
            measure::oplFrequencyHz(lookUpNote(voice.name)->frequencyNumber, voice.octave);
        // The pitch is taken from 50 ms around the middle of the note, away from both onsets. For
        // onsets at 1.000 s and 1.220 s the window is 1.085 s to 1.135 s.
        const double middle = (onsets[i] + onsets[i + 1]) / 2;
        const double heardHz = measure::fundamentalHz(
            measure::samplesBetween(wav, middle - 0.025, middle + 0.025), wav.sampleRateHz);
        const double errorPercent = 100 * (heardHz - expectedHz) / expectedHz;
        const double lasted = onsets[i + 1] - onsets[i];
        worstPitchPercent = std::max(worstPitchPercent, std::abs(errorPercent));
        // A note of nominally 0.200 s that lasted 0.220 s counts as +20 ms.
        shortestMs = std::min(shortestMs, 1000 * (lasted - notes[i].durationSeconds));
        longestMs = std::max(longestMs, 1000 * (lasted - notes[i].durationSeconds));
        if (everyNote) {
            const std::string label = std::to_string(voice.octave) + std::string(voice.name);
            std::printf("  %4zu %6s %9.2f %9.2f %+7.2f %8.3f %8.3f\n", i + 1, label.c_str(),
                        expectedHz, heardHz, errorPercent, notes[i].durationSeconds, lasted);
        }
    }
    std::printf(
        "  pitch within %.2f %% of the note table; notes last %+.0f to %+.0f ms beyond "
        "their nominal durations (one tick is %.1f ms)\n",
        worstPitchPercent, shortestMs, longestMs, 1000 * tickSeconds);
}

void measureTune(const TuneFigures& figures, OplCore core, const std::filesystem::path& folder,
                 bool everyNote) {
    SoundOptions options;
    options.oplCore = core == OplCore::nuked ? "nuked" : "mame";
    const std::string name = std::string(figures.name) + "-" + options.oplCore;
    measure::RenderedGame rendered(folder / (name + ".scratch.wav"), options);
    const double startSeconds = rendered.nowSeconds();
    playTune(rendered.game(), figures.tune);
    const double endSeconds = rendered.nowSeconds();
    // Keeps the recording running beyond the last key-off, so that the change it makes can be
    // heard as the closing onset.
    waitSeconds(rendered.platform(), 1.0);
    const measure::WavData wav = finishAndKeep(rendered, folder / (name + ".wav"));

    const auto notes = tuneNotes(figures.tune);
    // The span starts at 0 to keep onset times equal to WAV times. It ends 20 ms after playTune
    // returned, which takes in the closing key-off but leaves out most of the extra second.
    const auto onsets =
        measure::onsetSeconds(measure::samplesBetween(wav, 0, endSeconds + 0.02), wav.sampleRateHz);
    std::printf(
        "%s (%s core): %zu notes, %zu onsets heard, %.3f s from first key-on to last "
        "key-off\n",
        figures.name, options.oplCore.c_str(), notes.size(), onsets.size(),
        endSeconds - startSeconds);
    // Measured over the playing time alone, as the silent tail would pull the rms down.
    printLevel("level while playing", measure::samplesBetween(wav, startSeconds, endSeconds));
    printNotes(wav, notes, onsets, everyNote);
}

void printSweep(const char* name, const measure::SweepWrites& sweep, const measure::WavData& wav) {
    const auto sound = measure::samplesBetween(wav, sweep.startSeconds, sweep.keyOffSeconds);
    std::vector<double> stepHz;
    for (int lowByte : sweep.lowBytes) {
        // Only the low byte varies in the sweep: 512 supplies the upper bits of the frequency
        // number and 3 is the block. Low byte 0 gives about 388 Hz after doubling, and 255 about
        // 582 Hz.
        stepHz.push_back(2 * measure::oplFrequencyHz(512 + lowByte, 3));  // both operators at 2x
    }
    // These are iterators into stepHz, dereferenced below, so the sweep must hold at least one
    // step.
    const auto [lowest, highest] = std::minmax_element(stepHz.begin(), stepHz.end());
    const double meanHz =
        std::accumulate(stepHz.begin(), stepHz.end(), 0.0) / static_cast<double>(stepHz.size());
    std::printf(
        "%s: %zu frequency steps over %.1f ms (%.1f us a step); steps span %.1f to "
        "%.1f Hz, mean %.1f Hz; heard fundamental %.1f Hz\n",
        name, sweep.lowBytes.size(), 1000 * (sweep.keyOffSeconds - sweep.startSeconds),
        1e6 * (sweep.keyOffSeconds - sweep.startSeconds) /
            static_cast<double>(sweep.lowBytes.size()),
        *lowest, *highest, meanHz, measure::fundamentalHz(sound, wav.sampleRateHz, 150, 2000));
    printLevel("level of the sweep", sound);
    std::printf("  level in 5 ms steps (dBFS):");
    // Runs 10 ms past the key-off to show how the sound fades.
    for (double t = sweep.startSeconds; t < sweep.keyOffSeconds + 0.01; t += 0.005) {
        std::printf(" %.0f", dbfs(measure::rms(measure::samplesBetween(wav, t, t + 0.005))));
    }
    std::printf("\n");
}

void measureMoveSound(const std::filesystem::path& folder) {
    measure::RenderedGame rendered(folder / "move-sound.scratch.wav");
    Game& game = rendered.game();
    programInstruments(game);
    // showComputerMove receives nothing but the game, so the sound setting and the move's position
    // are put into its state beforehand.
    game.table.soundSetting = 2;
    game.match.lastX = 16;
    game.match.lastY = 12;
    showComputerMove(game);
    waitSeconds(rendered.platform(), 0.2);
    const measure::SweepWrites sweep = measure::sweepOf(rendered.writes());
    printSweep("move sound", sweep, finishAndKeep(rendered, folder / "move-sound.wav"));
}

// Five computer stones in a row, the winning one at an end; a key ends the blinking.
void measureWinSound(const std::filesystem::path& folder) {
    // The scripted wait puts the key press after the sweep and the blink tones measured below.
    measure::RenderedGame rendered(folder / "win-sound.scratch.wav", {}, "wait 3\nkey ESC\n");
    Game& game = rendered.game();
    programInstruments(game);
    game.table.soundSetting = 2;
    game.board.clear();
    for (int x = 10; x < 15; ++x) {
        game.board.set(x, 12, CellComputer);
    }
    game.match.lastX = 10;
    game.match.lastY = 12;
    blinkWinningLine(game);
    waitSeconds(rendered.platform(), 0.2);
    const measure::SweepWrites sweep = measure::sweepOf(rendered.writes());
    const measure::WavData wav = finishAndKeep(rendered, folder / "win-sound.wav");
    std::printf("win sound: %zu steps over %.3f s\n", sweep.lowBytes.size(),
                sweep.keyOffSeconds - sweep.startSeconds);
    printLevel("level of the sweep",
               measure::samplesBetween(wav, sweep.startSeconds, sweep.keyOffSeconds));
    // The tone windows hang on the blink's timing: dark is sampled 60 to 160 ms after the sweep's
    // key-off, red 360 to 560 ms after it. If the blink's pace changes, these offsets must follow.
    const double blinkFrom = sweep.keyOffSeconds + 0.01;
    // The same formula as for the sweep steps, with fixed low bytes: about 555 Hz for dark and 464
    // Hz for red.
    const double darkToneHz = 2 * measure::oplFrequencyHz(512 + 220, 3);
    const double redToneHz = 2 * measure::oplFrequencyHz(512 + 100, 3);
    std::printf(
        "  blink tones: dark %.1f Hz heard %.1f Hz, red %.1f Hz heard %.1f Hz\n", darkToneHz,
        measure::fundamentalHz(measure::samplesBetween(wav, blinkFrom + 0.05, blinkFrom + 0.15),
                               wav.sampleRateHz, 150, 2000),
        redToneHz,
        measure::fundamentalHz(measure::samplesBetween(wav, blinkFrom + 0.35, blinkFrom + 0.55),
                               wav.sampleRateHz, 150, 2000));
}

// A recording of the title tune made elsewhere (for example what the desktop's audio device
// received): its notes as heard, from the first onset on.
int measureTitleRecording(const std::filesystem::path& path) {
    const measure::WavData wav = measure::readWav(path);
    if (wav.samples.empty() || wav.channels != 1 || wav.bitsPerSample != 16) {
        std::fprintf(stderr, "bench_sound_figures: %s is not a 16-bit mono WAV\n",
                     path.string().c_str());
        return 2;
    }
    auto onsets = measure::onsetSeconds(wav.samples, wav.sampleRateHz);
    const auto notes = tuneNotes(TuneId::titleTune);
    std::printf("%s: %zu onsets heard\n", path.string().c_str(), onsets.size());
    // Drops sounds heard after the tune. The min matters because growing the vector would add
    // false onsets at 0; a recording with too few stays short, and printNotes then declines it.
    onsets.resize(std::min(onsets.size(), notes.size() + 1));
    printNotes(wav, notes, onsets, true);
    return 0;
}

}  // namespace
}  // namespace vorn

int main(int argc, char** argv) {
    using namespace vorn;
    if (argc == 3 && std::string(argv[1]) == "--title-recording") {
        return measureTitleRecording(argv[2]);
    }
    const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
    // The scratch files are written here too, so the folder must exist before the first rendering.
    std::filesystem::create_directories(folder);
    const TuneFigures tunes[] = {{"titleTune", TuneId::titleTune},
                                 {"humanWinsTune", TuneId::humanWinsTune},
                                 {"tableShownTune", TuneId::tableShownTune},
                                 {"tableLeftTune", TuneId::tableLeftTune}};
    for (OplCore core : {OplCore::nuked, OplCore::mame}) {
        for (const TuneFigures& tune : tunes) {
            // The full note table is printed for just one of the eight renderings; the others give
            // summaries.
            measureTune(tune, core, folder,
                        tune.tune == TuneId::titleTune && core == OplCore::nuked);
        }
    }
    measureMoveSound(folder);
    measureWinSound(folder);
    return 0;
}
