// The browser backend: a canvas, the page's mouse, touch and keyboard, and Web Audio.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

#include "platform/CodePage437.h"
#include "platform/Frame.h"
#include "platform/LocalTime.h"
#include "platform/Screenshot.h"

// The page's side (vorn-page.js, `Module.vornPage`): drawing, the event queue, waiting,
// audio and downloads.
// clang-format off
EM_JS(void, vornJsPresent, (const uint8_t* rgba, int width, int height), {
    Module.vornPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_ASYNC_JS(void, vornJsWait, (double ms), {
    await Module.vornPage.wait(ms);
});
EM_JS(double, vornJsGameNowMs, (), {
    return Module.vornClock.nowMs();
});
EM_JS(int, vornJsNextEvent, (int32_t* numbers, char* text, int textCapacity), {
    const event = Module.vornPage.takeEvent();
    if (!event) {
        return 0;
    }
    HEAP32[numbers >> 2] = event.a | 0;
    HEAP32[(numbers >> 2) + 1] = event.b | 0;
    stringToUTF8(event.text || "", text, textCapacity);
    return event.kind;
});
EM_JS(int, vornJsStartAudio, (), {
    return Module.vornPage.startAudio();
});
EM_JS(void, vornJsNotePhase, (const char* name), {
    Module.vornPage.notePhase(UTF8ToString(name));
});
EM_JS(int, vornJsTraceWanted, (), {
    return Module.vornTrace ? 1 : 0;
});
EM_JS(void, vornJsTrace, (double seconds, const char* line), {
    Module.vornPage.noteTrace(seconds, UTF8ToString(line));
});
EM_JS(void, vornJsDownload, (const char* path, const char* name, const char* type), {
    Module.vornPage.download(UTF8ToString(path), UTF8ToString(name), UTF8ToString(type));
});
EM_JS(int, vornJsNextScreenshotNumber, (), {
    return Module.vornScreenshots.nextNumber();
});
// clang-format on

namespace vorn {

namespace {

// The kinds of `Module.vornPage.takeEvent()`.
enum EventKind : int { noEvent = 0, keyEvent = 1, textEvent = 2, moveEvent = 3, buttonEvent = 4 };

// The browser gets a turn at least this often, even while the game never idles.
constexpr int64_t longestBusyNs = 16'000'000;
constexpr int64_t timerSlackNs = 1'000'000;
// The samples trail the clock by this much at the most before the player skips ahead, or
// run ahead of it this far before it stretches; a late audio callback is no reason.
constexpr int64_t audioDriftToleranceNs = 10'000'000;
constexpr int64_t audioCatchUpLimitNs = 200'000'000;

struct DomKey {
    std::string_view name;
    Key key;
};

// Keys that produce no text, by their DOM name: the desktop's control characters and
// extended keys with their PC scan codes.
constexpr DomKey keyTable[] = {
    {"Enter", keys::enter},
    {"Backspace", keys::backspace},
    {"Escape", keys::escape},
    {"Tab", keys::tab},
    {"F1", keys::function(1)},
    {"F2", keys::function(2)},
    {"F3", keys::function(3)},
    {"F4", keys::function(4)},
    {"F5", keys::function(5)},
    {"F6", keys::function(6)},
    {"F7", keys::function(7)},
    {"F8", keys::function(8)},
    {"F9", keys::function(9)},
    {"F10", keys::function(10)},
    {"F11", keys::function(11)},
    {"F12", keys::function(12)},
    {"ArrowUp", keys::extended(scan::Up)},
    {"ArrowDown", keys::extended(scan::Down)},
    {"ArrowLeft", keys::extended(scan::Left)},
    {"ArrowRight", keys::extended(scan::Right)},
    {"Home", keys::extended(scan::Home)},
    {"End", keys::extended(scan::End)},
    {"PageUp", keys::extended(scan::PageUp)},
    {"PageDown", keys::extended(scan::PageDown)},
    {"Insert", keys::extended(scan::Insert)},
    {"Delete", keys::extended(scan::Delete)},
};

std::optional<Key> keyFor(std::string_view name) {
    for (const DomKey& entry : keyTable) {
        if (entry.name == name) {
            return entry.key;
        }
    }
    return std::nullopt;
}

// An ARGB pixel as the canvas takes it: red, green, blue, alpha bytes.
uint32_t canvasOrder(uint32_t argb) {
    const uint32_t red = (argb >> 16) & 0xFF;
    const uint32_t green = (argb >> 8) & 0xFF;
    const uint32_t blue = argb & 0xFF;
    return red | (green << 8) | (blue << 16) | 0xFF000000u;
}

}  // namespace

WebPlatform::WebPlatform(FileLocations files)
    : Platform(std::move(files)),
      startMs_(vornJsGameNowMs()),
      frame_(static_cast<std::size_t>(Screen::width) * Screen::height) {
    const LocalStart start = localStartNow();
    startTimeOfDaySeconds_ = start.timeOfDaySeconds;
    startDate_ = start.date;
    // A page that asks for the game's trace (its tests and figures) gets each line at once.
    if (vornJsTraceWanted() != 0) {
        setTraceSink([](double seconds, std::string_view line) {
            vornJsTrace(seconds, std::string(line).c_str());
        });
    }
}

WebPlatform::~WebPlatform() = default;

// The game's clock stands still while the page is hidden (vorn-clock.js).
int64_t WebPlatform::backendNowNs() const {
    return static_cast<int64_t>((vornJsGameNowMs() - startMs_) * 1e6);
}

// The page's own clock, which runs on while the page is hidden: how often the browser gets
// a turn is real time.
int64_t WebPlatform::pageNowNs() {
    return static_cast<int64_t>(emscripten_get_now() * 1e6);
}

// --- Events -------------------------------------------------------------------------------

void WebPlatform::pumpBackend(std::optional<IdleLoop> idle) {
    takeEvents();
    const int64_t nowNs = pageNowNs();
    if (idle && idle->untilInput) {
        yieldToBrowser(std::nullopt);
    } else if (idle) {
        yieldToBrowser(std::max<int64_t>(wakeTimeNs(*idle) - monotonicNs(), 0));
    } else if (nowNs - lastYieldNs_ >= longestBusyNs) {
        yieldToBrowser(0);
    } else {
        return;
    }
    takeEvents();
}

// The moment an idle loop that reads the clock can next see something new: the tick of the
// reading its timed wait awaits, or the next tick.
int64_t WebPlatform::wakeTimeNs(const IdleLoop& loop) {
    return std::max(loop.nextTickNs, loop.wakeNs);
}

// The browser draws, delivers input and plays audio only while the game is suspended here;
// an event ends the wait early, and without `forNs` only an event ends it: the page sets no
// timer at all.
void WebPlatform::yieldToBrowser(std::optional<int64_t> forNs) {
    drawIfChanged();
    constexpr double untilAnEvent = -1.0;
    // Browser timers may fire a little early; a wake before the tick would only sleep again.
    const int64_t wholeMs = forNs && *forNs > 0 ? (*forNs + timerSlackNs + 999'999) / 1'000'000 : 0;
    vornJsWait(forNs ? static_cast<double>(wholeMs) : untilAnEvent);
    lastYieldNs_ = pageNowNs();
}

void WebPlatform::takeEvents() {
    std::array<int32_t, 2> numbers{};
    std::array<char, 64> text{};
    while (true) {
        const int kind = vornJsNextEvent(numbers.data(), text.data(), text.size());
        switch (kind) {
            case keyEvent:
                handleKey(text.data(), numbers[0] != 0);
                break;
            case textEvent:
                for (const char byte : utf8ToCp437(text.data())) {
                    if (static_cast<uint8_t>(byte) >= 0x20) {
                        onKeyPressed(Key{static_cast<uint8_t>(byte), 0});
                    }
                }
                break;
            case moveEvent:
                onMouseMoved(numbers[0], numbers[1]);
                break;
            case buttonEvent:
                onMouseButton(numbers[0], numbers[1] != 0);
                break;
            default:
                return;
        }
    }
}

// A DOM key name: one character is typed text, longer names are the keys of the table.
void WebPlatform::handleKey(const std::string& name, bool repeat) {
    if (name == "F12") {
        // One screenshot per press, however long F12 is held; the game never sees it.
        if (!repeat) {
            downloadScreenshot();
        }
        return;
    }
    if (const auto key = keyFor(name)) {
        onKeyPressed(*key);
        return;
    }
    for (const char byte : utf8ToCp437(name)) {
        if (static_cast<uint8_t>(byte) >= 0x20) {
            onKeyPressed(Key{static_cast<uint8_t>(byte), 0});
        }
    }
}

// The desktop's F12 picture, handed to the browser as a download.
void WebPlatform::downloadScreenshot() {
    std::error_code ignored;
    std::filesystem::create_directories(screenshotDir, ignored);
    // The numbers go on from the screenshots this page offered before a reload.
    const ScreenshotResult result =
        saveNumberedScreenshot(screen(), screenshotDir, vornJsNextScreenshotNumber());
    if (!result.fault.empty()) {
        std::cerr << "vorn: no screenshot: " << result.fault << "\n";
        return;
    }
    vornJsDownload(result.path.c_str(), result.path.filename().c_str(), "image/png");
    trace("screenshot " + result.path.filename().string());
}

void WebPlatform::notePhase(std::string_view phaseName) {
    phase_ = phaseName;
    vornJsNotePhase(phase_.c_str());
    Platform::notePhase(phaseName);
}

void WebPlatform::setTextField(std::string phaseName, std::function<bool(int, int)> contains) {
    textFieldPhase_ = std::move(phaseName);
    textField_ = std::move(contains);
}

bool WebPlatform::opensKeyboard(int x, int y) const {
    return textField_ && phase_ == textFieldPhase_ && textField_(x, y);
}

// --- Presentation -------------------------------------------------------------------------

// Called at every poll; the canvas is drawn only when the browser gets its turn, since it
// shows nothing in between.
void WebPlatform::present() {}

void WebPlatform::drawIfChanged() {
    const bool cursorShown = mouseVisibilityCounter() == 0;
    const MouseState mouse = currentMouse();
    const bool cursorMoved = cursorShown && (mouse.x != shownMouse_.x || mouse.y != shownMouse_.y);
    if (screen().revision() == shownRevision_ && cursorShown == shownCursor_ && !cursorMoved) {
        return;
    }
    std::optional<CursorPosition> cursor;
    if (cursorShown) {
        cursor = CursorPosition{mouse.x, mouse.y};
    }
    renderFrame(screen(), cursor, frame_);
    std::transform(frame_.begin(), frame_.end(), frame_.begin(), canvasOrder);
    vornJsPresent(reinterpret_cast<const uint8_t*>(frame_.data()), Screen::width, Screen::height);
    shownRevision_ = screen().revision();
    shownCursor_ = cursorShown;
    shownMouse_ = mouse;
}

// --- Audio --------------------------------------------------------------------------------

void WebPlatform::setAudioSource(AudioSource* source) {
    Platform::setAudioSource(source);
    if (!source) {
        return;
    }
    const int outputRateHz = vornJsStartAudio();
    const std::lock_guard lock(audioMutex());
    audioRateHz_ = source->sampleRateHz();
    audioStartNs_.reset();
    audioSamplesPlayed_ = 0;
    resampler_.reset();
    if (outputRateHz > 0 && outputRateHz != audioRateHz_) {
        resampler_ = std::make_unique<Resampler>(audioRateHz_, outputRateHz);
    }
}

// The stream stopped and starts again (resumed after silence, or the tab shown again): the
// next span takes up the clock's present, not the time it stopped at, which would leave every
// later sound as late as the stream was stopped.
void WebPlatform::restartAudio() {
    const std::lock_guard lock(audioMutex());
    audioRestarted_ = true;
}

// The page's buffer at the context's rate: the source's samples as they are, or converted
// from as many of them as the conversion needs.
void WebPlatform::renderAudio(int16_t* out, std::size_t count) {
    const std::lock_guard lock(audioMutex());
    if (!resampler_) {
        renderSource(out, count);
        return;
    }
    const std::size_t needed = resampler_->inputNeeded(count);
    sourceSamples_.resize(needed);
    renderSource(sourceSamples_.data(), needed);
    resampler_->convert(sourceSamples_.data(), needed, out, count);
}

// Runs while the game is suspended, so every write made so far is stamped: the span can end
// at the clock's present. Successive spans follow each other without gaps; the smoothed lag
// behind the clock, not one late callback, decides a small skip or stretch that keeps the
// latency steady, and only a stream that stopped or a player far behind jumps ahead.
void WebPlatform::renderSource(int16_t* out, std::size_t count) {
    std::fill(out, out + count, int16_t{0});
    AudioSource* source = audioSource();
    if (!source || source->sampleRateHz() != audioRateHz_ || count < 2) {
        return;
    }
    const auto rate = static_cast<uint64_t>(audioRateHz_);
    const auto spanNs = static_cast<int64_t>(count * 1'000'000'000ull / rate);
    const int64_t wantedStartNs = backendNowNs() - spanNs;
    const auto positionNs = [&] {
        return *audioStartNs_ + static_cast<int64_t>(audioSamplesPlayed_ * 1'000'000'000ull / rate);
    };
    if (!audioStartNs_ || audioRestarted_ ||
        std::abs(wantedStartNs - positionNs()) > audioCatchUpLimitNs) {
        audioStartNs_ = audioStartNs_ ? std::max(wantedStartNs, positionNs()) : wantedStartNs;
        audioSamplesPlayed_ = 0;
        audioLagNs_ = 0.0;
        audioRestarted_ = false;
    }
    audioLagNs_ += (static_cast<double>(wantedStartNs - positionNs()) - audioLagNs_) / 16.0;
    std::size_t rendered = count;
    if (audioLagNs_ < -static_cast<double>(audioDriftToleranceNs)) {
        rendered = count - 1;
    }
    source->render(positionNs(), out, rendered);
    if (rendered < count) {
        out[count - 1] = out[rendered - 1];
    }
    audioSamplesPlayed_ += rendered;
    if (audioLagNs_ > static_cast<double>(audioDriftToleranceNs)) {
        ++audioSamplesPlayed_;
    }
}

}  // namespace vorn
