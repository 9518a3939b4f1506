// The scripted backend: a virtual clock, input from a script, PNG and WAV output.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/Frame.h"
#include "platform/ImageFile.h"

namespace vorn {

namespace {

constexpr int silentRecordingRateHz = 49'716;
constexpr std::size_t renderChunkSamples = 4096;

int64_t secondsToNs(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1e9));
}

// "60", "2.5": seconds as the script wrote them.
std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

std::string lineTag(const ScriptStep& step) {
    return "script line " + std::to_string(step.line) + ": ";
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : Platform(std::move(options.files)),
      script_(parseScript(options.script, options.knownPhases)) {
    renderAudioOnGameThreadOnly();
}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::recordFailure(const std::string& message) {
    if (!failures_.empty()) {
        failures_ += '\n';
    }
    failures_ += message;
}

// --- Running the script -------------------------------------------------------------------

bool HeadlessPlatform::runDueSteps() {
    bool delivered = false;
    while (!scriptEnded_ && nextStep_ < script_.steps.size()) {
        const ScriptStep& step = script_.steps[nextStep_];
        // A game on its way out takes no more input; only a phase it still enters can be met.
        if (quitRequested() && step.kind != ScriptStep::Kind::until) {
            if (!quitSeenNs_) {
                quitSeenNs_ = monotonicNs();  // the hang guard runs from here
            }
            return delivered;
        }
        if (!runStep(step)) {
            return delivered;
        }
        delivered = true;
        stepDeadlineNs_.reset();
        untilReached_ = false;
        ++nextStep_;
    }
    if (!scriptEnded_) {
        endScript();
    }
    return delivered;
}

// Returns false while the step is still going on (a wait or an until).
bool HeadlessPlatform::runStep(const ScriptStep& step) {
    using Kind = ScriptStep::Kind;
    const int64_t nowNs = monotonicNs();
    switch (step.kind) {
        case Kind::wait:
            if (!stepDeadlineNs_) {
                stepDeadlineNs_ = nowNs + secondsToNs(step.seconds);
            }
            return nowNs >= *stepDeadlineNs_;
        case Kind::until:
            if (!stepDeadlineNs_) {
                stepDeadlineNs_ = nowNs + secondsToNs(step.seconds);
            }
            if (untilReached_) {
                return true;
            }
            if (nowNs > *stepDeadlineNs_) {
                recordFailure(lineTag(step) + "the game did not enter " + step.text + " within " +
                              secondsText(step.seconds) + " s");
                stepFailed_ = true;
                endScript();
            }
            return false;
        case Kind::move:
            onMouseMoved(step.x, step.y);
            return true;
        case Kind::down:
            onMouseButton(step.buttonBit, true);
            return true;
        case Kind::up:
            onMouseButton(step.buttonBit, false);
            return true;
        case Kind::key:
            onKeyPressed(step.key);
            return true;
        case Kind::shot:
            takeShot(step);
            return true;
        case Kind::wav:
            startRecording(step);
            return true;
    }
    return true;
}

// The script is over: close the window, as a player would, and start the hang guard.
void HeadlessPlatform::endScript() {
    scriptEnded_ = true;
    scriptEndNs_ = monotonicNs();
    onCloseRequested();
}

std::optional<int64_t> HeadlessPlatform::nextScriptMomentNs() const {
    if (scriptEnded_) {
        return scriptEndNs_ + secondsToNs(hangLimitSeconds) + 1;
    }
    // An until's limit is passed one nanosecond after it, so that the limit itself is exceeded.
    if (stepDeadlineNs_) {
        return *stepDeadlineNs_ +
               (script_.steps[nextStep_].kind == ScriptStep::Kind::until ? 1 : 0);
    }
    if (quitSeenNs_) {
        return *quitSeenNs_ + secondsToNs(hangLimitSeconds) + 1;
    }
    return std::nullopt;
}

void HeadlessPlatform::notePhase(std::string_view phaseName) {
    Platform::notePhase(phaseName);
    runDueSteps();  // starts an until that became current since the last call
    if (!scriptEnded_ && nextStep_ < script_.steps.size()) {
        const ScriptStep& step = script_.steps[nextStep_];
        if (step.kind == ScriptStep::Kind::until && step.text == phaseName) {
            untilReached_ = true;
        }
    }
    runDueSteps();
}

void HeadlessPlatform::pumpBackend(std::optional<IdleLoop> idle) {
    nowNs_ = std::max(nowNs_, monotonicNs());
    const int64_t startNs = nowNs_;
    const bool delivered = runDueSteps();
    nowNs_ += busyPollNs;
    if (idle && !delivered) {
        nowNs_ += skippedRoundsNs(*idle, startNs);
    }
    recordAudioUntilNow();
    throwIfHanging();
}

// The time of the whole rounds of the idle loop that busy polls from `startNs` on would run
// through unchanged: none of them starts at or after the next scripted moment, and each of
// their polls comes before the loop's wake (the next tick, or the reading its clock reads
// await). A pump skips at most a second, so that a run nobody ends still reaches its hang
// limit in steps.
int64_t HeadlessPlatform::skippedRoundsNs(const IdleLoop& idle, int64_t startNs) const {
    const int64_t roundNs = idle.periodPolls * busyPollNs;
    const int64_t horizonNs = std::min(idle.wakeNs, startNs + longestInputWaitNs);
    int64_t rounds = (horizonNs - 1 - startNs - busyPollNs) / roundNs;
    if (const auto moment = nextScriptMomentNs()) {
        rounds = std::min(rounds, (*moment - 1 - startNs) / roundNs);
    }
    // A run ends at its limit, not a skip beyond it.
    rounds = std::min(rounds, (secondsToNs(runLimitSeconds) - startNs) / roundNs);
    return std::max<int64_t>(rounds, 0) * roundNs;
}

// A game that goes on long after its input ended (the script's end, or a quit it was given)
// would otherwise keep a test or a scripted run busy for ever, and so would a script whose
// waits add up to more than any run needs.
void HeadlessPlatform::throwIfHanging() const {
    if (monotonicNs() > secondsToNs(runLimitSeconds)) {
        throw ScriptFailure("the run reached " + std::to_string(static_cast<int>(runLimitSeconds)) +
                            " virtual seconds (a day), the longest a headless run may last");
    }
    // Every poll asks, so the message is made only for a run that fails.
    const int64_t limitNs = secondsToNs(hangLimitSeconds);
    const auto running = [] {
        return "the game was still running " + std::to_string(static_cast<int>(hangLimitSeconds)) +
               " s";
    };
    if (scriptEnded_ && monotonicNs() > scriptEndNs_ + limitNs) {
        throw ScriptFailure(running() + " after the script ended");
    }
    if (quitSeenNs_ && monotonicNs() > *quitSeenNs_ + limitNs) {
        throw ScriptFailure(running() + " after it was asked to quit");
    }
}

int HeadlessPlatform::finish(int gameExitStatus) {
    recordAudioUntilNow();
    if (wav_) {
        if (const std::string fault = wav_->finish(); !fault.empty()) {
            recordFailure(fault);
        }
        wav_.reset();
    }
    // Steps after the game ended never ran; waits at the end are harmless, anything else
    // means the script expected more of the game than it did. After a step that failed,
    // the steps behind it were never tried, and the failure already says why.
    for (std::size_t i = stepFailed_ ? script_.steps.size() : nextStep_; i < script_.steps.size();
         ++i) {
        const ScriptStep& step = script_.steps[i];
        if (step.kind == ScriptStep::Kind::wait) {
            continue;
        }
        recordFailure(lineTag(step) + "the game ended before this step");
        break;
    }
    if (gameExitStatus != 0) {
        return gameExitStatus;
    }
    return failures_.empty() ? 0 : 1;
}

// --- Output -----------------------------------------------------------------------------

void HeadlessPlatform::renderShownFrame(std::span<uint32_t> argb) const {
    std::optional<CursorPosition> cursor;
    if (mouseVisibilityCounter() == 0) {
        cursor = CursorPosition{currentMouse().x, currentMouse().y};
    }
    renderFrame(screen(), cursor, argb);
}

void HeadlessPlatform::takeShot(const ScriptStep& step) {
    std::vector<uint32_t> argb(static_cast<std::size_t>(Screen::width) * Screen::height);
    renderShownFrame(argb);
    if (const std::string fault = writePng(step.text, argb, Screen::width, Screen::height);
        !fault.empty()) {
        recordFailure(lineTag(step) + fault);
    }
}

void HeadlessPlatform::startRecording(const ScriptStep& step) {
    if (wav_) {
        recordFailure(lineTag(step) + "a recording is already running");
        return;
    }
    const int rateHz = audioSource() ? audioSource()->sampleRateHz() : silentRecordingRateHz;
    wav_ = std::make_unique<WavWriter>(step.text, rateHz);
    if (!wav_->ok()) {
        recordFailure(lineTag(step) + "cannot create " + step.text);
        wav_.reset();
        return;
    }
    wavStartNs_ = monotonicNs();
}

void HeadlessPlatform::setAudioSource(AudioSource* source) {
    recordAudioUntilNow();  // what came before belongs to the previous source
    Platform::setAudioSource(source);
}

// Renders the source from where the recording stands up to the current monotonic time. A
// source of another rate than the recording's, or none, contributes silence.
void HeadlessPlatform::recordAudioUntilNow() {
    if (!wav_) {
        return;
    }
    const int rateHz = wav_->sampleRateHz();
    const int64_t elapsedNs = monotonicNs() - wavStartNs_;
    const auto wanted = static_cast<uint64_t>(elapsedNs / 1000 * rateHz / 1'000'000);
    std::vector<int16_t> buffer;
    while (wav_->sampleCount() < wanted) {
        const std::size_t count = static_cast<std::size_t>(
            std::min<uint64_t>(wanted - wav_->sampleCount(), renderChunkSamples));
        buffer.assign(count, 0);
        AudioSource* source = audioSource();
        if (source && source->sampleRateHz() == rateHz) {
            const int64_t fromNs =
                wavStartNs_ + static_cast<int64_t>(wav_->sampleCount() * 1'000'000'000ull /
                                                   static_cast<uint64_t>(rateHz));
            const std::lock_guard lock(audioMutex());
            source->render(fromNs, buffer.data(), count);
        }
        wav_->append(buffer);
    }
}

}  // namespace vorn
