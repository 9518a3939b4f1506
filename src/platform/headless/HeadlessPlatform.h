// The scripted backend: a virtual clock, input from a script, PNG and WAV output.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// In a test:
//     HeadlessPlatform platform({.script = "until Menu\nclick 300 200\n"});
//     Game game(platform);
//     const int status = platform.run([&] { return runPhaseLoop(game); });
//     EXPECT_EQ(status, 0) << platform.failure();
// No wall-clock time passes for virtual waits: every poll costs `busyPollNs` of virtual time,
// and a poll inside an idle loop moves the clock on by whole rounds of the loop at once, as
// far as busy polls would have gone round it unchanged.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/Script.h"
#include "platform/headless/WavFile.h"

namespace vorn {

// Ends a headless run from inside the game: the game kept running far past the end of its
// script. Thrown out of the platform call that noticed it.
class ScriptFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HeadlessOptions {
    std::string script;                    // the script text
    FileLocations files;                   // data and save directories
    std::vector<std::string> knownPhases;  // names `until` accepts; empty accepts any
};

class HeadlessPlatform : public Platform {
public:
    // How long the game may go on after the script ended before the run fails.
    static constexpr double hangLimitSeconds = 600.0;
    // The most virtual time a whole run may take: a day, which no scripted game needs and
    // which the clock reaches in about a second, where `wait 1e9` would run for hours.
    static constexpr double runLimitSeconds = 86'400.0;
    // Virtual time every poll costs, as on a machine that busy-polls, so that loops that draw
    // or write between polls still move the clock on.
    static constexpr int64_t busyPollNs = 10'000;

    // Throws ScriptError for a malformed script.
    explicit HeadlessPlatform(HeadlessOptions options);
    ~HeadlessPlatform() override;

    // Runs the game through `runGame` (which returns its exit status) and finishes the run:
    // the exit status, or non-zero when a script step failed (see `failure`).
    template <class RunGame>
    int run(RunGame&& runGame) {
        int status = fatalErrorStatus;
        try {
            status = runGame();
        } catch (const ScriptFailure& failure) {
            recordFailure(failure.what());
        } catch (const FatalError& error) {
            recordFailure(error.what());
        }
        return finish(status);
    }

    // Writes the recording, checks that the script ran to its end, and returns the status
    // of the run: the game's exit status, or 1 when it was 0 but something failed.
    int finish(int gameExitStatus);
    // Every failure of the run, one per line; empty when all went well.
    const std::string& failure() const { return failures_; }

    void notePhase(std::string_view phaseName) override;
    void setAudioSource(AudioSource* source) override;

    // The frame as the desktop would show it (cursor included) into `argb`.
    void renderShownFrame(std::span<uint32_t> argb) const;

protected:
    int64_t backendNowNs() const override { return nowNs_; }
    void pumpBackend(std::optional<IdleLoop> idle) override;
    void present() override {}
    double startTimeOfDaySeconds() const override { return script_.startTimeOfDaySeconds; }
    std::string startDate() const override { return script_.startDate; }

private:
    void recordFailure(const std::string& message);
    // Carries out every step that is due now; returns true when input was delivered.
    bool runDueSteps();
    bool runStep(const ScriptStep& step);
    void endScript();
    void throwIfHanging() const;
    std::optional<int64_t> nextScriptMomentNs() const;
    int64_t skippedRoundsNs(const IdleLoop& idle, int64_t startNs) const;
    void takeShot(const ScriptStep& step);
    void startRecording(const ScriptStep& step);
    void recordAudioUntilNow();

    Script script_;
    std::size_t nextStep_ = 0;
    std::optional<int64_t> stepDeadlineNs_;  // the running wait's end or until's limit
    bool untilReached_ = false;
    bool scriptEnded_ = false;
    bool stepFailed_ = false;  // an until ran out of time; the script stopped there
    int64_t scriptEndNs_ = 0;
    std::optional<int64_t> quitSeenNs_;  // when steps first waited behind a requested quit
    int64_t nowNs_ = 0;
    std::string failures_;
    std::unique_ptr<WavWriter> wav_;
    int64_t wavStartNs_ = 0;
};

}  // namespace vorn
