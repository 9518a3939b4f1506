// A headless game with the real emulated card, its sound recorded into a WAV from its first
// moment and its FM register writes noted with their times, for measuring what is heard.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "game/fm/FmPorts.h"
#include "measure/WavFileReader.h"
#include "platform/headless/HeadlessPlatform.h"

namespace vorn::measure {

// One register write as the trace reports it, with the platform time it completed.
struct TimedRegisterWrite {
    double seconds;
    int reg;
    int value;
};

// The frequency steps a sound effect wrote to voice 0, up to the key-off that ended them.
struct SweepWrites {
    double startSeconds = 0;
    double keyOffSeconds = 0;
    std::vector<int> lowBytes;
};

inline SweepWrites sweepOf(const std::vector<TimedRegisterWrite>& writes) {
    SweepWrites sweep;
    for (const TimedRegisterWrite& w : writes) {
        if (w.reg == 0xA0) {
            if (sweep.lowBytes.empty()) {
                sweep.startSeconds = w.seconds;
            }
            sweep.lowBytes.push_back(w.value);
        } else if (w.reg == 0xB0 && w.value == 0 && !sweep.lowBytes.empty()) {
            sweep.keyOffSeconds = w.seconds;
            break;
        }
    }
    return sweep;
}

class RenderedGame {
public:
    // `script` runs after the `wav` step that starts the recording at time 0.
    RenderedGame(std::filesystem::path wavPath, const SoundOptions& options = {},
                 const std::string& script = "")
        : path_(std::move(wavPath)),
          platform_(recordingOptions("wav " + path_.string() + "\n" + script)) {
        platform_.setTraceSink(
            [this](double seconds, std::string_view line) { noteWrite(seconds, line); });
        platform_.screen().setGraphicsMode();
        platform_.mouseRead();  // runs the `wav` step
        findFmBasePort(game_);
        installFmCard(game_, options);
        clearFmRegisters(game_);
        writes_.clear();
    }
    ~RenderedGame() {
        game_.sound.card.reset();
        std::filesystem::remove(path_);
    }
    RenderedGame(const RenderedGame&) = delete;
    RenderedGame& operator=(const RenderedGame&) = delete;

    Game& game() { return game_; }
    HeadlessPlatform& platform() { return platform_; }
    const std::filesystem::path& path() const { return path_; }
    // The writes made since the chip was cleared.
    const std::vector<TimedRegisterWrite>& writes() const { return writes_; }
    double nowSeconds() const { return static_cast<double>(platform_.monotonicNs()) / 1e9; }

    // Ends the recording and reads it back; `failure` receives the run's faults, if any.
    WavData finish(std::string* failure = nullptr) {
        const int status = platform_.finish(0);
        if (failure) {
            *failure = status == 0 ? "" : platform_.failure();
        }
        game_.sound.card.reset();
        return readWav(path_);
    }

private:
    // A headless run of the script with no picture folder and nothing saved.
    static HeadlessOptions recordingOptions(std::string script) {
        HeadlessOptions options;
        options.script = std::move(script);
        return options;
    }

    void noteWrite(double seconds, std::string_view line) {
        constexpr std::string_view prefix = "fm ";
        if (line.substr(0, prefix.size()) != prefix) {
            return;
        }
        TimedRegisterWrite write{seconds, 0, 0};
        const char* at = line.data() + prefix.size();
        const char* end = line.data() + line.size();
        at = std::from_chars(at, end, write.reg).ptr;
        std::from_chars(at + 1, end, write.value);
        writes_.push_back(write);
    }

    std::filesystem::path path_;
    HeadlessPlatform platform_;
    Game game_{platform_};
    std::vector<TimedRegisterWrite> writes_;
};

}  // namespace vorn::measure
