// A game on the headless backend, run by a script, saving into a folder of its own: the
// one way the tests set up a scripted game and read back its trace, screen and saved file.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "game/PhaseTable.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scores/HighScoreFile.h"
#include "support/ScreenText.h"
#include "support/Scripts.h"
#include "support/TempDir.h"
#include "support/TraceDump.h"

namespace vorn::test {

// One line of a run's trace and when it was written.
struct TraceLine {
    double seconds = 0.0;
    std::string text;
};

// What a scripted game starts with besides its script.
struct GameSetup {
    // Replaces the built-in generator for every random draw; empty keeps it.
    std::function<double()> random{};
    bool sound = false;  // false: no audio device, though the register writes happen
};

class ScriptedGame {
public:
    ScriptedGame() = default;
    ScriptedGame(const ScriptedGame&) = delete;
    ScriptedGame& operator=(const ScriptedGame&) = delete;

    // A fresh platform and game for `script`, with the build's pictures and this folder for
    // saving; earlier traces are forgotten.
    Game& start(const std::string& script, const GameSetup& setup = {}) {
        platform_ = std::make_unique<HeadlessPlatform>(gameOptions(script, folder_.path()));
        if (setup.random) {
            platform_->random().inject(setup.random);
        }
        lines_.clear();
        trace_.clear();
        traceSeconds_.clear();
        fmWrites_.clear();
        fmSeconds_.clear();
        dump_ = std::make_unique<TraceDump>();
        platform_->setTraceSink(
            [this](double seconds, std::string_view line) { note(seconds, line); });
        game_ = std::make_unique<Game>(*platform_);
        game_->soundOptions.noSound = !setup.sound;
        return *game_;
    }

    // Runs `body` on the platform as a whole program; returns its status, and keeps the
    // run's faults in `failure()`.
    int run(const std::function<int()>& body) {
        const int status = platform_->run(body);
        failure_ = platform_->failure();
        return status;
    }

    // The program from `first` to its end. `prepare` sets the game up first (level, name,
    // board...); it runs on the platform, so it may draw and wait, and F4 there leads to Quit.
    int runPhaseLoop(Phase first = Phase::start, const std::function<void(Game&)>& prepare = {}) {
        return run([&] {
            try {
                if (prepare) {
                    prepare(*game_);
                }
            } catch (const QuitRequest&) {
                return vorn::runPhaseLoop(*game_, Phase::quit);
            }
            return vorn::runPhaseLoop(*game_, first);
        });
    }

    // The saved rankings file of this folder.
    std::filesystem::path scoreFile() const { return folder_ / highScoreFileName; }
    void storeTable(const HighScoreTable& table) const { writeHighScoreFile(scoreFile(), table); }
    HighScoreTable storedTable() const { return readHighScoreFile(scoreFile()); }

    std::string shotCommand(const std::string& name) const {
        return "shot " + (folder_ / name).string();
    }
    ShownFrame shot(const std::string& name) const { return readShot(folder_ / name); }

    // Every trace line but the FM register writes, and their moments.
    const std::vector<std::string>& trace() const { return trace_; }
    const std::vector<double>& traceSeconds() const { return traceSeconds_; }
    // The "fm REG VALUE" lines alone, and their moments.
    const std::vector<std::string>& fmWrites() const { return fmWrites_; }
    const std::vector<double>& fmSeconds() const { return fmSeconds_; }
    // Every line, the FM writes among them, in order.
    const std::vector<TraceLine>& lines() const { return lines_; }

    bool traced(const std::string& line) const {
        return std::find(trace_.begin(), trace_.end(), line) != trace_.end();
    }
    std::vector<std::string> tracedWith(const std::string& prefix) const {
        std::vector<std::string> found;
        std::copy_if(trace_.begin(), trace_.end(), std::back_inserter(found),
                     [&](const std::string& line) { return line.starts_with(prefix); });
        return found;
    }
    // The moment of the first trace line equal to `line`; negative when there is none.
    double secondsOf(const std::string& line) const {
        const auto found = std::find(trace_.begin(), trace_.end(), line);
        return found == trace_.end() ? -1.0 : traceSeconds_[found - trace_.begin()];
    }
    // The names of the phases entered, in order.
    std::vector<std::string> phases() const {
        std::vector<std::string> names;
        for (const std::string& line : trace_) {
            if (line.starts_with("phase ")) {
                names.push_back(line.substr(6));
            }
        }
        return names;
    }

    Game& game() { return *game_; }
    HeadlessPlatform& platform() { return *platform_; }
    const Screen& screen() const { return platform_->screen(); }
    const std::string& failure() const { return failure_; }
    const std::filesystem::path& dir() const { return folder_.path(); }
    const TempDir& folder() const { return folder_; }

private:
    void note(double seconds, std::string_view line) {
        dump_->line(seconds, line);
        lines_.push_back({seconds, std::string(line)});
        if (line.starts_with("fm ")) {
            fmWrites_.emplace_back(line);
            fmSeconds_.push_back(seconds);
        } else {
            trace_.emplace_back(line);
            traceSeconds_.push_back(seconds);
        }
    }

    // A failed test leaves its screenshots and score file behind for a look.
    TempDir folder_;
    std::unique_ptr<TraceDump> dump_;
    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<Game> game_;
    std::vector<TraceLine> lines_;
    std::vector<std::string> trace_;
    std::vector<double> traceSeconds_;
    std::vector<std::string> fmWrites_;
    std::vector<double> fmSeconds_;
    std::string failure_;
};

}  // namespace vorn::test
