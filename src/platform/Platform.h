// The one contract between the game and the machine it runs on.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The game never talks to SDL, the file system layout or the wall clock directly; it calls
// the operations below. Everything a backend does not need to know (the attribute screen,
// the mouse visibility counter, the key buffer, the F4 binding, the tick clock, the ports,
// the random generator) is implemented once here and shared by every backend. A backend
// supplies only a monotonic clock, event pumping with an optional idle time, and presentation.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/FatalError.h"
#include "platform/Input.h"
#include "platform/PortDevice.h"
#include "platform/Random.h"
#include "platform/Screen.h"

namespace vorn {

// Thrown out of any platform call that pumps events when the player asked to quit (F4 with
// the binding on, or the window being closed). The phase loop catches it and runs the quit
// sequence, abandoning whatever was in progress.
struct QuitRequest {};

// Where files are found and kept; set from the command line.
struct FileLocations {
    std::vector<std::filesystem::path> dataDirs;           // searched after the current directory
    std::optional<std::filesystem::path> dataDirOverride;  // --data-dir: the only place
    std::filesystem::path saveDir = ".";                   // where vorn.hsc lives
};

class Platform {
public:
    explicit Platform(FileLocations files);
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // --- Screen -------------------------------------------------------------------------
    // The 640 x 480 attribute buffer with its palette and text state. Drawing is immediate;
    // the backend shows the buffer at the next poll or wait.
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    // --- Mouse (driver semantics) -----------------------------------------------------
    // After a reset the cursor is hidden (counter -1). `mouseShow` raises the counter by one
    // but never above 0; `mouseHide` lowers it by one; the cursor is drawn, at presentation
    // only and never into the buffer, exactly while the counter is 0.
    void mouseReset();
    void mouseShow();
    void mouseHide();
    int mouseVisibilityCounter() const { return mouseCounter_; }
    // Pumps events and returns the button state and position of this moment. Subject to
    // the idle rule (see `timeOfDay`).
    MouseState mouseRead();
    // How often the left button has gone down so far, counted as the presses arrive, so that
    // a wait can tell a new press from a button held since it began even when the release in
    // between came while nothing read the mouse.
    uint64_t leftPressCount() const { return leftPresses_; }

    // --- Keyboard ---------------------------------------------------------------------
    // A FIFO like the BIOS buffer (at most 15 keys waiting; further keys are dropped). F12
    // never enters it: it writes a numbered screenshot into the save directory instead.
    // `readKey` pumps events and takes the oldest waiting key, if any, without blocking.
    std::optional<Key> readKey();
    void flushKeys();
    // The F4 quit binding. While on, F4 (or closing the window) throws `QuitRequest` from the
    // next call that pumps events. An F4 press while it is off is lost; a window close stays
    // pending until the binding is on again.
    void setQuitBinding(bool on);
    bool quitBinding() const { return quitBindingOn_; }

    // --- Clock ------------------------------------------------------------------------
    // Seconds since midnight in hundredths, advancing in BIOS ticks (1193182 / 65536 Hz):
    // the reading is floor(ticks * 327680 / 59659) / 100, ticks counted since midnight.
    // Pumps events. The idle rule, for every call that pumps: idling must never change what
    // any poll returns, so it happens only where it merely skips repetitions. When the last
    // polls form a loop gone round at least twice (the same calls, each finding the same
    // tick, mouse and keys, with no drawing, port output or trace line in between), the
    // game will go round it again until the tick moves on or input arrives, and the backend
    // may idle until then: the desktop sleeps until the next tick or event, the headless
    // backend skips whole rounds of the loop on its virtual clock, so its clock reads the
    // same at every poll as with busy polling. A loop that reads no clock (through this
    // call) and holds back no release sees nothing of the tick, so it waits for input alone:
    // the desktop sleeps up to a second at a time, the headless backend skips rounds up to
    // the next scripted moment.
    double timeOfDay();
    // The same reading, for a wait that the clock ends no sooner than when it reads
    // `awaitedHundredths`: hundredths counted from the midnight before the latest reading
    // the wait has seen, more than a day's count for a reading past the next midnight. The
    // wait promises that every reading before it leaves the wait going round as it does, so
    // a loop whose every clock read names such a reading sees nothing of the ticks up to it:
    // the backend may idle until the tick that shows it (or input) instead of every tick.
    // Naming a reading the clock already shows, or one before it, promises nothing.
    double timeOfDayAwaiting(int64_t awaitedHundredths);
    // The date as "MM-DD-YYYY".
    std::string date();
    // Monotonic nanoseconds since the platform started: the backend's clock, but never less
    // than the end of the last emulated bus write. Does not pump events.
    int64_t monotonicNs() const;

    // --- I/O ports --------------------------------------------------------------------
    // One byte to a port. Ports nobody listens on ignore the byte.
    void outPort(uint16_t port, uint8_t value);
    void attachPortDevice(uint16_t port, PortDevice* device);
    void detachPortDevice(PortDevice* device);

    // --- Sound output -------------------------------------------------------------------
    // The source the backend plays (desktop) or records (headless `wav`); null for none.
    // The source must stay alive until it is replaced or cleared with null.
    virtual void setAudioSource(AudioSource* source);

    // --- Environment and files --------------------------------------------------------
    std::optional<std::string> environment(const char* name) const;
    // The first existing file of that name: the current directory, then the data
    // directories (only the --data-dir directory when one was given). Fatal if none.
    std::filesystem::path findDataFile(std::string_view name) const;
    std::filesystem::path savePath(std::string_view name) const;

    // --- Random numbers ---------------------------------------------------------------
    Random& random() { return random_; }

    // --- Test hook ----------------------------------------------------------------------
    // Polls never idle while on: the run behaves as on a machine that busy-polls, which
    // tests compare with the idling run.
    void setBusyPolling(bool on) { busyPolling_ = on; }

    // --- Observation (headless scripts and traces) ------------------------------------
    // The phase loop reports each phase it enters; scripts can wait for one.
    virtual void notePhase(std::string_view phaseName);
    // One trace line "event values..." (the backend adds the time stamp); a no-op unless
    // a trace was asked for.
    void trace(std::string_view event);
    bool tracing() const { return traceSink_ != nullptr; }
    void setTraceSink(std::function<void(double seconds, std::string_view line)> sink);

protected:
    // --- What a backend supplies --------------------------------------------------------
    virtual int64_t backendNowNs() const = 0;
    // The game goes round a loop of `periodPolls` polls that finds nothing new, and will
    // until the tick that starts at `nextTickNs` (monotonic) or the next input event. With
    // `untilInput`, the loop reads no clock and no held-back release waits for a tick: only
    // input can change what it sees, so it will go round past the tick as well. `wakeNs`
    // is the moment up to which only input can change what the loop sees: the next tick;
    // the tick of the reading that every clock read of the loop awaits
    // (`timeOfDayAwaiting`), at the latest the next midnight; or, with `untilInput`,
    // `noWakeNs`. A backend that idles until `nextTickNs` stays right, only wakes more often.
    static constexpr int64_t noWakeNs = INT64_MAX;
    struct IdleLoop {
        int64_t nextTickNs = 0;
        int periodPolls = 1;
        bool untilInput = false;
        int64_t wakeNs = 0;
    };
    // The longest a backend lets pass in one pump of a loop that waits only for input.
    static constexpr int64_t longestInputWaitNs = 1'000'000'000;
    // Handle pending input (calling the on* hooks below). With `idle` set and nothing
    // pending, the backend may let time pass up to the next tick or event: at most as much
    // as whole rounds of the loop would have taken.
    virtual void pumpBackend(std::optional<IdleLoop> idle) = 0;
    // Show the buffer if it, the palette or the cursor changed since the last time.
    virtual void present() = 0;
    // Wall-clock time of day (seconds since midnight) and date at start-up.
    virtual double startTimeOfDaySeconds() const = 0;
    virtual std::string startDate() const = 0;

    // Backends report input through these.
    void onKeyPressed(Key key);
    void onMouseMoved(int x, int y);
    void onMouseButton(int buttonBit, bool down);
    void onCloseRequested();
    // Tells the player that F12 saved `fileName` in the save directory, without touching the
    // picture; the desktop shows it in the window title for a moment.
    virtual void noteScreenshotSaved(const std::string& /*fileName*/) {}
    // Called before each port write reaches its device: a backend that let its audio
    // device go while the sound rested brings it back here.
    virtual void beforePortWrite() {}

    // True from the moment a quit is due (F4 or a close with the binding on) to the end of
    // the run: the game takes no more input once it has been asked to end.
    bool quitRequested() const;
    AudioSource* audioSource() const { return audioSource_; }
    // Held around every port write and every render of the audio source.
    std::mutex& audioMutex() { return audioMutex_; }
    // For a backend that renders the audio source only on the game thread (headless), where
    // a render can never overlap a port write: port writes then skip `audioMutex()`.
    void renderAudioOnGameThreadOnly() { audioRenderedOnGameThread_ = true; }
    MouseState currentMouse() const { return mouse_; }
    // Nanoseconds until the next BIOS tick boundary after `nowNs`.
    int64_t nextTickNs(int64_t nowNs) const;
    // Marks that the game did something (drawing, port output) since the last poll, so the
    // next poll must not sleep.
    void noteActivity() { activity_ = true; }

private:
    enum class PollKind : uint8_t { mouse, key, clock };
    // What a poll saw: the call, and everything a call could return or act on.
    struct PollRecord {
        PollKind kind = PollKind::clock;
        MouseState mouse;
        int32_t pressesSeen = 0;
        int32_t releaseDeferred = 0;
        std::size_t keyCount = 0;
        int64_t tick = 0;
        std::optional<int64_t> awaitedHundredths;  // a clock read's promise (`timeOfDayAwaiting`)
        bool operator==(const PollRecord&) const = default;
    };

    void pump(PollKind kind, bool mayIdle, std::optional<int64_t> awaitedHundredths = {});
    bool somethingHappenedSinceLastPoll() const;
    PollRecord recordOf(PollKind kind, int64_t nowNs,
                        std::optional<int64_t> awaitedHundredths) const;
    std::optional<int> idleLoopPeriod() const;
    bool idleLoopReadsOnlyInput(int period) const;
    int64_t idleLoopWakeNs(int period, int64_t nowNs) const;
    int64_t nsAtAwaitedReading(int64_t awaitedHundredths, int64_t nowNs) const;
    void notePollEnd(const PollRecord& record);
    void throwIfQuitRequested();
    void takeScreenshot();
    bool releaseIsDue(int buttonBit, int64_t nowTick) const;
    void applyDueReleases();
    void notePressTicks();
    MouseState reportedMouse() const;
    int64_t ticksSinceMidnight(int64_t nowNs) const;
    double reading() const;
    // Ticks counted from the midnight before start-up, not wrapped at midnight.
    int64_t unwrappedTicks(int64_t nowNs) const;
    int64_t startOfDayNs() const;

    Screen screen_;
    Random random_;
    FileLocations files_;
    MouseState mouse_;
    int mouseCounter_ = -1;
    std::deque<Key> keys_;
    bool quitBindingOn_ = false;
    bool quitPending_ = false;
    bool closePending_ = false;
    bool quitDelivered_ = false;
    bool busyPolling_ = false;
    bool activity_ = true;
    bool inputChanged_ = false;
    // The polls since something last happened, oldest first, at most `pollHistoryLength`.
    static constexpr std::size_t pollHistoryLength = 16;
    std::deque<PollRecord> polls_;
    int64_t lastPollTick_ = -1;
    uint64_t lastRevision_ = 0;
    int lastMouseCounter_ = -1;
    static constexpr int mouseButtonCount = 3;  // left, right, middle: bits 0..2
    int32_t pressedThisPump_ = 0;               // buttons that went down during the current pump
    int32_t pressesSeen_ = 0;                   // held buttons that a `mouseRead` has returned down
    int32_t releaseDeferred_ = 0;               // released, but not yet seen down by a `mouseRead`
    uint64_t leftPresses_ = 0;
    std::array<int64_t, mouseButtonCount> pressTicks_{};         // the tick of each button's press
    std::array<MouseState, mouseButtonCount> pressPositions_{};  // where each press was made
    mutable std::optional<int64_t> startOfDayNs_;
    // The tick last converted, with the span of nanoseconds since midnight it covers.
    struct TickSpan {
        int64_t ticks = 0;
        int64_t startNs = 0;
        int64_t endNs = 0;
    };
    mutable TickSpan lastTick_;
    std::atomic<int64_t> busFreeNs_ = 0;
    bool audioRenderedOnGameThread_ = false;
    std::mutex audioMutex_;
    std::map<uint16_t, PortDevice*> ports_;
    AudioSource* audioSource_ = nullptr;
    std::function<void(double, std::string_view)> traceSink_;
};

// Switches the F4 binding off for the lifetime of the guard (saves and loads), restoring
// the previous state afterwards.
class QuitBindingOff {
public:
    explicit QuitBindingOff(Platform& platform)
        : platform_(platform), wasOn_(platform.quitBinding()) {
        platform_.setQuitBinding(false);
    }
    ~QuitBindingOff() { platform_.setQuitBinding(wasOn_); }
    QuitBindingOff(const QuitBindingOff&) = delete;
    QuitBindingOff& operator=(const QuitBindingOff&) = delete;

private:
    Platform& platform_;
    bool wasOn_;
};

}  // namespace vorn
