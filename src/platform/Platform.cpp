// The platform services every backend shares: mouse counter, key buffer, F4 binding, tick
// clock, ports, files and the idle rule.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Platform.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "platform/Clock.h"
#include "platform/Screenshot.h"

namespace vorn {

namespace {

constexpr std::size_t keyBufferCapacity = 15;
// The longest loop of polls the idle rule recognises, and how many polls of a loop it must
// have seen repeat before it idles: a loop of one call must have come round four times, so
// that a few reads in a row that merely look alike are not taken for a wait loop.
constexpr int longestIdleLoop = 8;
constexpr std::size_t fewestRepeatedPolls = 4;

int buttonIndex(int buttonBit) {
    return std::countr_zero(static_cast<unsigned>(buttonBit));
}

bool isF4(Key key) {
    return key.code == 0 && key.scan == scan::F4;
}

bool isF12(Key key) {
    return key.code == 0 && key.scan == scan::F12;
}

// "MM-DD-YYYY" moved on by whole days; the text unchanged when it is not a valid date.
std::string dateAfterDays(const std::string& date, int64_t days) {
    if (days == 0) {
        return date;
    }
    unsigned month = 0;
    unsigned day = 0;
    int year = 0;
    if (std::sscanf(date.c_str(), "%2u-%2u-%4d", &month, &day, &year) != 3) {
        return date;
    }
    const std::chrono::year_month_day start{std::chrono::year{year}, std::chrono::month{month},
                                            std::chrono::day{day}};
    if (!start.ok()) {
        return date;
    }
    const std::chrono::year_month_day later{std::chrono::sys_days{start} + std::chrono::days{days}};
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(later.month()),
                  static_cast<unsigned>(later.day()), static_cast<int>(later.year()));
    return text;
}

}  // namespace

Platform::Platform(FileLocations files) : files_(std::move(files)) {}

Platform::~Platform() = default;

// --- Mouse ------------------------------------------------------------------------------

void Platform::mouseReset() {
    mouseCounter_ = -1;
}

void Platform::mouseShow() {
    if (mouseCounter_ < 0) {
        ++mouseCounter_;
    }
}

void Platform::mouseHide() {
    --mouseCounter_;
}

MouseState Platform::mouseRead() {
    pump(PollKind::mouse, true);
    const MouseState seen = reportedMouse();
    pressesSeen_ |= mouse_.buttons;
    return seen;
}

// A press held back after its release is reported where it was made: the pointer may have
// moved on before the game read the mouse.
MouseState Platform::reportedMouse() const {
    MouseState seen = mouse_;
    for (int index = 0; index < mouseButtonCount; ++index) {
        if (releaseDeferred_ & (1 << index)) {
            seen.x = pressPositions_[index].x;
            seen.y = pressPositions_[index].y;
            break;
        }
    }
    return seen;
}

void Platform::onMouseMoved(int x, int y) {
    mouse_.x = std::clamp(x, 0, Screen::width - 1);
    mouse_.y = std::clamp(y, 0, Screen::height - 1);
    inputChanged_ = true;
}

// A quick click (a tap, a synthetic click) releases the button before any `mouseRead` has
// looked, often in a pump that a key read made. The release is then held back until a
// `mouseRead` has returned the button down, so the click is not lost, or until the tick
// clock has moved on since the press, so a click made while nothing read the mouse does not
// turn up later as a stale one.
void Platform::onMouseButton(int buttonBit, bool down) {
    inputChanged_ = true;
    if (down) {
        leftPresses_ += buttonBit == mouseButton::left ? 1 : 0;
        pressPositions_[buttonIndex(buttonBit)] = mouse_;
        mouse_.buttons |= buttonBit;
        pressedThisPump_ |= buttonBit;
        pressesSeen_ &= ~buttonBit;
        releaseDeferred_ &= ~buttonBit;
        return;
    }
    if (releaseIsDue(buttonBit, unwrappedTicks(monotonicNs()))) {
        mouse_.buttons &= ~buttonBit;
    } else {
        releaseDeferred_ |= buttonBit;
    }
}

bool Platform::releaseIsDue(int buttonBit, int64_t nowTick) const {
    if (pressedThisPump_ & buttonBit) {
        return false;
    }
    return (pressesSeen_ & buttonBit) != 0 || nowTick != pressTicks_[buttonIndex(buttonBit)];
}

void Platform::applyDueReleases() {
    const int64_t nowTick = unwrappedTicks(monotonicNs());
    for (int index = 0; index < mouseButtonCount; ++index) {
        const int bit = 1 << index;
        if ((releaseDeferred_ & bit) && releaseIsDue(bit, nowTick)) {
            mouse_.buttons &= ~bit;
            releaseDeferred_ &= ~bit;
        }
    }
}

// The press counts from the tick at the end of the pump that delivered it: the next poll
// normally follows at once, and must not lose the click just because a pump ended on a tick
// boundary.
void Platform::notePressTicks() {
    for (int index = 0; index < mouseButtonCount; ++index) {
        if (pressedThisPump_ & (1 << index)) {
            pressTicks_[index] = lastPollTick_;
        }
    }
    pressedThisPump_ = 0;
}

// --- Keyboard ---------------------------------------------------------------------------

std::optional<Key> Platform::readKey() {
    // A key already waiting is taken at once; only an empty buffer may idle.
    pump(PollKind::key, keys_.empty());
    if (keys_.empty()) {
        return std::nullopt;
    }
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void Platform::flushKeys() {
    keys_.clear();
}

void Platform::setQuitBinding(bool on) {
    quitBindingOn_ = on;
    if (!on) {
        quitPending_ = false;
    }
}

void Platform::onKeyPressed(Key key) {
    inputChanged_ = true;
    if (isF4(key)) {
        // Trapped by the binding, never buffered; while the binding is off the press is lost.
        if (quitBindingOn_) {
            quitPending_ = true;
        }
        return;
    }
    if (isF12(key)) {
        // The port's own key: the game never sees it.
        takeScreenshot();
        return;
    }
    if (keys_.size() < keyBufferCapacity) {
        keys_.push_back(key);
    }
}

// A screenshot that cannot be written is reported and the game goes on.
void Platform::takeScreenshot() {
    const ScreenshotResult result = saveNumberedScreenshot(screen_, files_.saveDir);
    if (!result.fault.empty()) {
        std::cerr << "vorn: no screenshot: " << result.fault << "\n";
        return;
    }
    std::cerr << "vorn: screenshot saved as " << result.path.string() << "\n";
    trace("screenshot " + result.path.filename().string());
    noteScreenshotSaved(result.path.filename().string());
}

void Platform::onCloseRequested() {
    closePending_ = true;
    inputChanged_ = true;
}

void Platform::throwIfQuitRequested() {
    if (!quitBindingOn_ || !(quitPending_ || closePending_)) {
        return;
    }
    quitPending_ = false;
    closePending_ = false;
    quitDelivered_ = true;
    throw QuitRequest{};
}

bool Platform::quitRequested() const {
    return quitDelivered_ || (quitBindingOn_ && (quitPending_ || closePending_));
}

// --- Pumping and the idle rule ----------------------------------------------------------

bool Platform::somethingHappenedSinceLastPoll() const {
    return activity_ || inputChanged_ || screen_.revision() != lastRevision_ ||
           mouseCounter_ != lastMouseCounter_;
}

Platform::PollRecord Platform::recordOf(PollKind kind, int64_t nowNs,
                                        std::optional<int64_t> awaitedHundredths) const {
    return PollRecord{kind,
                      mouse_,
                      pressesSeen_,
                      releaseDeferred_,
                      keys_.size(),
                      unwrappedTicks(nowNs),
                      awaitedHundredths};
}

// The length of the loop the last polls went round at least twice (and at least
// `fewestRepeatedPolls` polls long), the shortest that fits; none when they form no loop.
std::optional<int> Platform::idleLoopPeriod() const {
    const std::size_t count = polls_.size();
    for (int period = 1; period <= longestIdleLoop; ++period) {
        const auto step = static_cast<std::size_t>(period);
        const std::size_t span = std::max(2 * step, fewestRepeatedPolls);
        if (count < span) {
            return std::nullopt;
        }
        bool repeats = true;
        for (std::size_t i = count - span + step; i < count && repeats; ++i) {
            repeats = polls_[i] == polls_[i - step];
        }
        if (repeats) {
            return period;
        }
    }
    return std::nullopt;
}

// A loop that reads no clock sees a new tick only through a held-back release falling due;
// without one, the tick changes nothing it reads.
bool Platform::idleLoopReadsOnlyInput(int period) const {
    if (releaseDeferred_ != 0) {
        return false;
    }
    return std::none_of(polls_.end() - period, polls_.end(),
                        [](const PollRecord& poll) { return poll.kind == PollKind::clock; });
}

// The moment up to which only input can change what the loop sees. The tick shows only in
// the readings and in a held-back release falling due; readings that the loop's every clock
// read promises to pass unchanged let it sleep through the ticks up to the one they await.
int64_t Platform::idleLoopWakeNs(int period, int64_t nowNs) const {
    if (idleLoopReadsOnlyInput(period)) {
        return noWakeNs;
    }
    const int64_t nextTick = nowNs + nextTickNs(nowNs);
    if (releaseDeferred_ != 0) {
        return nextTick;
    }
    int64_t wakeNs = noWakeNs;
    for (auto poll = polls_.end() - period; poll != polls_.end(); ++poll) {
        if (poll->kind != PollKind::clock) {
            continue;
        }
        if (!poll->awaitedHundredths) {
            return nextTick;
        }
        wakeNs = std::min(wakeNs, nsAtAwaitedReading(*poll->awaitedHundredths, nowNs));
    }
    return std::max(wakeNs, nextTick);
}

// The start of the first tick whose reading is at least `awaitedHundredths`, counted from
// the midnight before `nowNs`; at the latest the next midnight, where the readings start
// again from 0 (the wait then names its reading anew, counted from that midnight).
int64_t Platform::nsAtAwaitedReading(int64_t awaitedHundredths, int64_t nowNs) const {
    const int64_t ticks = unwrappedTicks(nowNs);
    const int64_t midnightTicks = ticks - ticks % clock::ticksPerDay;
    const int64_t tickOfDay = std::min(
        clock::firstTickReading(std::max<int64_t>(awaitedHundredths, 0)), clock::ticksPerDay);
    return clock::nsAtTicks(midnightTicks + tickOfDay) - startOfDayNs();
}

// The record holds what the poll returns only when nothing arrived and the tick stayed.
void Platform::notePollEnd(const PollRecord& record) {
    const int64_t tick = unwrappedTicks(monotonicNs());
    if (inputChanged_ || tick != record.tick) {
        polls_.clear();
    }
    activity_ = false;
    inputChanged_ = false;
    lastRevision_ = screen_.revision();
    lastMouseCounter_ = mouseCounter_;
    lastPollTick_ = tick;
    notePressTicks();
}

// Idling is only allowed inside a loop the game keeps going round without anything
// changing: there it can only skip rounds that a busy-polling machine would also have run
// through unchanged, so every reading sees what it would have seen there.
void Platform::pump(PollKind kind, bool mayIdle, std::optional<int64_t> awaitedHundredths) {
    applyDueReleases();
    if (somethingHappenedSinceLastPoll()) {
        polls_.clear();
    }
    const int64_t nowNs = monotonicNs();
    const PollRecord record = recordOf(kind, nowNs, awaitedHundredths);
    polls_.push_back(record);
    if (polls_.size() > pollHistoryLength) {
        polls_.pop_front();
    }
    std::optional<IdleLoop> idle;
    if (mayIdle && !busyPolling_) {
        if (const std::optional<int> period = idleLoopPeriod()) {
            idle = IdleLoop{nowNs + nextTickNs(nowNs), *period, idleLoopReadsOnlyInput(*period),
                            idleLoopWakeNs(*period, nowNs)};
        }
    }
    pumpBackend(idle);
    present();
    notePollEnd(record);
    throwIfQuitRequested();
}

// --- Clock ------------------------------------------------------------------------------

int64_t Platform::startOfDayNs() const {
    if (!startOfDayNs_) {
        const double seconds = std::clamp(startTimeOfDaySeconds(), 0.0, 86'399.99);
        startOfDayNs_ = static_cast<int64_t>(seconds * 1e9);
    }
    return *startOfDayNs_;
}

// Every poll asks several times, nearly always within the tick it asked about last.
int64_t Platform::unwrappedTicks(int64_t nowNs) const {
    const int64_t ns = startOfDayNs() + nowNs;
    if (ns < lastTick_.startNs || ns >= lastTick_.endNs) {
        const int64_t ticks = clock::ticksAfterNs(ns);
        lastTick_ = {ticks, clock::nsAtTicks(ticks), clock::nsAtTicks(ticks + 1)};
    }
    return lastTick_.ticks;
}

int64_t Platform::ticksSinceMidnight(int64_t nowNs) const {
    return unwrappedTicks(nowNs) % clock::ticksPerDay;
}

int64_t Platform::nextTickNs(int64_t nowNs) const {
    const int64_t next = clock::nsAtTicks(unwrappedTicks(nowNs) + 1) - startOfDayNs();
    return next - nowNs;
}

double Platform::timeOfDay() {
    pump(PollKind::clock, true);
    return reading();
}

double Platform::timeOfDayAwaiting(int64_t awaitedHundredths) {
    pump(PollKind::clock, true, awaitedHundredths);
    return reading();
}

double Platform::reading() const {
    return static_cast<double>(clock::hundredthsAtTick(ticksSinceMidnight(monotonicNs()))) / 100.0;
}

std::string Platform::date() {
    const int64_t midnightsPassed = unwrappedTicks(monotonicNs()) / clock::ticksPerDay;
    return dateAfterDays(startDate(), midnightsPassed);
}

int64_t Platform::monotonicNs() const {
    return std::max(backendNowNs(), busFreeNs_.load(std::memory_order_relaxed));
}

// --- Ports ------------------------------------------------------------------------------

void Platform::outPort(uint16_t port, uint8_t value) {
    noteActivity();
    const auto found = ports_.find(port);
    if (found == ports_.end()) {
        return;
    }
    beforePortWrite();
    // A game-thread renderer cannot overlap the write; the lock costs most of a write.
    std::unique_lock lock(audioMutex_, std::defer_lock);
    if (!audioRenderedOnGameThread_) {
        lock.lock();
    }
    const int64_t stampNs = monotonicNs();
    const int64_t busyNs = found->second->write(port, value, stampNs);
    busFreeNs_.store(stampNs + std::max<int64_t>(busyNs, 0), std::memory_order_relaxed);
}

void Platform::attachPortDevice(uint16_t port, PortDevice* device) {
    ports_[port] = device;
}

void Platform::detachPortDevice(PortDevice* device) {
    std::erase_if(ports_, [device](const auto& entry) { return entry.second == device; });
}

void AudioSource::skip(int64_t fromNs, std::size_t count) {
    std::vector<int16_t> unheard(count);
    render(fromNs, unheard.data(), count);
}

void Platform::setAudioSource(AudioSource* source) {
    const std::lock_guard lock(audioMutex_);
    audioSource_ = source;
}

// --- Environment and files --------------------------------------------------------------

std::optional<std::string> Platform::environment(const char* name) const {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::filesystem::path Platform::findDataFile(std::string_view name) const {
    std::vector<std::filesystem::path> places;
    if (files_.dataDirOverride) {
        places.push_back(*files_.dataDirOverride);
    } else {
        places.push_back(".");
        places.insert(places.end(), files_.dataDirs.begin(), files_.dataDirs.end());
    }
    std::string searched;
    for (const auto& dir : places) {
        const std::filesystem::path candidate = dir / std::filesystem::path(name);
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
        searched += (searched.empty() ? "" : ", ") + dir.string();
    }
    throw FatalError("cannot find " + std::string(name) + " (looked in " + searched + ")");
}

std::filesystem::path Platform::savePath(std::string_view name) const {
    return files_.saveDir / std::filesystem::path(name);
}

// --- Observation ------------------------------------------------------------------------

void Platform::notePhase(std::string_view phaseName) {
    trace("phase " + std::string(phaseName));
}

// A trace line counts as something the game did, traced or not, so that a loop that traces
// is never taken for an idle one and a run idles the same with or without a trace.
void Platform::trace(std::string_view event) {
    noteActivity();
    if (traceSink_) {
        traceSink_(static_cast<double>(monotonicNs()) / 1e9, event);
    }
}

void Platform::setTraceSink(std::function<void(double seconds, std::string_view line)> sink) {
    traceSink_ = std::move(sink);
}

}  // namespace vorn
