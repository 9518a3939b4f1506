// The desktop backend: an SDL window, keyboard and mouse, and SDL audio.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string_view>
#include <thread>

#include "platform/CodePage437.h"
#include "platform/Frame.h"
#include "platform/LocalTime.h"
#include "platform/sdl/AlsaMessages.h"
#include "platform/system/SystemFiles.h"

namespace vorn {

namespace {

constexpr int audioBufferSamples = 256;  // about 5.1 ms at the FM chip's 49,716 Hz
// The audio plays this far behind the real clock, so that every write stamped inside a
// span has been made before the span is rendered (a write is never stamped before the real
// clock). Devices call back unevenly, a buffer up to about half its length early: the
// margin covers that.
constexpr int64_t audioLatencyNs = 4'000'000;
// Behind the clock by more than the tolerance, the player steps over the gap at once when
// nothing would be heard in it, and otherwise drops one sample a buffer: a device that
// started late (PulseAudio's first seconds) plays every note, late, until the next rest.
// Only further behind than the limit does it drop sound. Ahead of the clock by more than
// the tolerance (the device runs fast), it stretches one sample per buffer.
constexpr int64_t audioLateLimitNs = 4'000'000'000;
constexpr int64_t audioDriftToleranceNs = 3'000'000;
// The sound has rested this long, with nothing written, before the device is let go.
constexpr int64_t quietBeforeCloseNs = 1'000'000'000;
// A fresh stream whose first buffers come this far apart started late: the sound server
// holds new streams back (an idle PulseAudio null sink does, for up to 2 s).
constexpr int64_t lateStartGapNs = 250'000'000;
// How many of a fresh stream's first buffers are watched for such a gap.
constexpr int lateStartWatchedBuffers = 4;
constexpr int64_t screenshotNoticeNs = 2'000'000'000;
constexpr const char* windowTitle = "vorn";

struct SdlKey {
    SDL_Keycode sym;
    Key key;
};

// Keys that produce no text: control characters and extended keys with their PC scan codes.
constexpr SdlKey keyTable[] = {
    {SDLK_RETURN, keys::enter},
    {SDLK_KP_ENTER, keys::enter},
    {SDLK_BACKSPACE, keys::backspace},
    {SDLK_ESCAPE, keys::escape},
    {SDLK_TAB, keys::tab},
    {SDLK_F1, keys::function(1)},
    {SDLK_F2, keys::function(2)},
    {SDLK_F3, keys::function(3)},
    {SDLK_F4, keys::function(4)},
    {SDLK_F5, keys::function(5)},
    {SDLK_F6, keys::function(6)},
    {SDLK_F7, keys::function(7)},
    {SDLK_F8, keys::function(8)},
    {SDLK_F9, keys::function(9)},
    {SDLK_F10, keys::function(10)},
    {SDLK_F11, keys::function(11)},
    {SDLK_F12, keys::function(12)},
    {SDLK_UP, keys::extended(scan::Up)},
    {SDLK_DOWN, keys::extended(scan::Down)},
    {SDLK_LEFT, keys::extended(scan::Left)},
    {SDLK_RIGHT, keys::extended(scan::Right)},
    {SDLK_HOME, keys::extended(scan::Home)},
    {SDLK_END, keys::extended(scan::End)},
    {SDLK_PAGEUP, keys::extended(scan::PageUp)},
    {SDLK_PAGEDOWN, keys::extended(scan::PageDown)},
    {SDLK_INSERT, keys::extended(scan::Insert)},
    {SDLK_DELETE, keys::extended(scan::Delete)},
};

std::optional<Key> keyFor(SDL_Keycode sym) {
    for (const SdlKey& entry : keyTable) {
        if (entry.sym == sym) {
            return entry.key;
        }
    }
    return std::nullopt;
}

int buttonBitFor(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return mouseButton::left;
        case SDL_BUTTON_RIGHT:
            return mouseButton::right;
        case SDL_BUTTON_MIDDLE:
            return mouseButton::middle;
        default:
            return 0;
    }
}

[[noreturn]] void failForNoDisplay(const std::string& why) {
    throw FatalError("no display to open the window on (" + why +
                     "); vorn --headless --script FILE plays without one");
}

[[noreturn]] void failWithSdlError(const std::string& what) {
    throw FatalError(what + ": " + SDL_GetError());
}

// None when the desktop's size is unknown.
std::optional<int> largestFittingScale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return std::nullopt;
    }
    return std::max(1, std::min(usable.w / Screen::width, usable.h / Screen::height));
}

// A window larger than the desktop opens mostly off screen, out of reach of the mouse.
int windowScale(int asked) {
    const std::optional<int> fitting = largestFittingScale();
    if (asked == 0) {
        return fitting.value_or(1);
    }
    if (fitting && asked > *fitting) {
        std::cerr << "vorn: --scale " << asked << " does not fit the desktop; using " << *fitting
                  << ", the largest that fits\n";
        return *fitting;
    }
    return asked;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool isDrawingNowhere(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// Without a display SDL falls back to a driver that draws nowhere, and the game would run
// for ever in a window nobody sees. Such a driver is used only when SDL_VIDEODRIVER asks for
// one; any other driver asked for by name (a console one) is left to SDL to try.
void requireDisplay() {
    const bool driverAsked = isSet("SDL_VIDEODRIVER");
    const std::string_view asked = driverAsked ? std::getenv("SDL_VIDEODRIVER") : "";
    const bool windowSystemDriver = !driverAsked || asked == "x11" || asked == "wayland";
    if (windowSystemDriver && !windowSystemNamed()) {
        failForNoDisplay("DISPLAY and WAYLAND_DISPLAY are not set");
    }
}

void refuseDriverDrawingNowhere() {
    const char* current = SDL_GetCurrentVideoDriver();
    const bool asked = isSet("SDL_VIDEODRIVER") && isDrawingNowhere(std::getenv("SDL_VIDEODRIVER"));
    if (current != nullptr && isDrawingNowhere(current) && !asked) {
        failForNoDisplay(std::string("SDL found only its ") + current + " driver");
    }
}

// The widest line of a message box, in characters.
constexpr std::size_t boxColumns = 80;

// Appends `word` to the lines in `out`, whose last line holds `lineLength` characters: on
// that line when it fits, otherwise on new ones, a word wider than a line cut into pieces.
void appendWord(std::string& out, std::size_t& lineLength, std::string_view word) {
    if (lineLength > 0 && lineLength + 1 + word.size() <= boxColumns) {
        out += ' ';
        ++lineLength;
    } else if (lineLength > 0) {
        out += '\n';
        lineLength = 0;
    }
    while (word.size() > boxColumns - lineLength) {
        // Never inside a UTF-8 character: a piece ends before a continuation byte.
        std::size_t cut = boxColumns - lineLength;
        while (cut > 1 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        out.append(word.substr(0, cut));
        out += '\n';
        word.remove_prefix(cut);
        lineLength = 0;
    }
    out.append(word);
    lineLength += word.size();
}

// SDL's message box on X11 draws each line at its full length, however wide the screen, so
// a long message (a path, the way out) is broken at spaces into lines that fit.
std::string brokenIntoLines(std::string_view text) {
    std::string out;
    std::size_t lineLength = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        appendWord(out, lineLength, text.substr(start, end - start));
        if (end < text.size() && text[end] == '\n') {
            out += '\n';
            lineLength = 0;
        }
        start = end + 1;
    }
    return out;
}

}  // namespace

bool showErrorBox(const std::string& message) {
    // Works with or without SDL initialised, so also for errors before the window opened.
    // A display server that is busy starting up can refuse the first connection; one more
    // try a moment later keeps the player from losing the message.
    const std::string lines = brokenIntoLines(message);
    const auto show = [&lines] {
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "vorn", lines.c_str(), nullptr) == 0;
    };
    if (show()) {
        return true;
    }
    SDL_Delay(200);
    return show();
}

// The audio callback's user data. The platform is cut from it, under the device's lock,
// before the platform goes away; the link itself stays as long as the device.
struct SdlPlatform::AudioLink {
    SdlPlatform* platform;
};

struct SdlPlatform::Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audioDevice = 0;
    AudioLink* audioLink = nullptr;
};

SdlPlatform::SdlPlatform(FileLocations files, SdlOptions options)
    : Platform(std::move(files)),
      sdl_(std::make_unique<Sdl>()),
      options_(options),
      frame_(static_cast<std::size_t>(Screen::width) * Screen::height) {
    const LocalStart start = localStartNow();
    startTimeOfDaySeconds_ = start.timeOfDaySeconds;
    startDate_ = start.date;

    requireDisplay();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        failWithSdlError("cannot open the display");
    }
    refuseDriverDrawingNowhere();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // A 640 x 480 picture redrawn only when it changes needs no GPU: SDL's software renderer
    // scales it in a few milliseconds, where loading a GL driver costs some 80 MB and a
    // thread per core. SDL_RENDER_DRIVER in the environment still chooses another renderer.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int scale = windowScale(options_.scale);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    sdl_->window = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    Screen::width * scale, Screen::height * scale, flags);
    if (!sdl_->window) {
        failWithSdlError("cannot open the window");
    }
    sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, 0);
    if (!sdl_->renderer) {
        failWithSdlError("cannot draw into the window");
    }
    SDL_RenderSetLogicalSize(sdl_->renderer, Screen::width, Screen::height);
    SDL_RenderSetIntegerScale(sdl_->renderer, SDL_TRUE);
    sdl_->texture = SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, Screen::width, Screen::height);
    if (!sdl_->texture) {
        failWithSdlError("cannot create the screen texture");
    }

    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(sdl_->window, &mode) == 0 && mode.refresh_rate > 0) {
        refreshIntervalNs_ = 1'000'000'000 / mode.refresh_rate;
    }
    SDL_ShowCursor(SDL_DISABLE);  // the game draws its own cursor, only while it is shown
    SDL_StartTextInput();
}

SdlPlatform::~SdlPlatform() {
    const bool audioOpen = sdl_->audioDevice != 0;
    // A device let go while the sound rested may still be closing on its own thread.
    const bool audioStarted = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (audioOpen) {
        leaveAudioToTheProcessExit();
    }
    if (sdl_->texture) {
        SDL_DestroyTexture(sdl_->texture);
    }
    if (sdl_->renderer) {
        SDL_DestroyRenderer(sdl_->renderer);
    }
    if (sdl_->window) {
        SDL_DestroyWindow(sdl_->window);
    }
    // Quitting the audio part of SDL would close the device after all.
    if (audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    } else {
        SDL_Quit();
    }
}

// Closing the device waits for the audio thread, and PulseAudio keeps that thread waiting
// for up to two seconds after the device opened (the game lingered that long after F4 with
// its window gone). The platform ends with the process, so the device is left for the exit
// to close: the audio thread is only cut off from the platform, and plays silence until then.
void SdlPlatform::leaveAudioToTheProcessExit() {
    SDL_LockAudioDevice(sdl_->audioDevice);
    sdl_->audioLink->platform = nullptr;
    SDL_UnlockAudioDevice(sdl_->audioDevice);
}

int64_t SdlPlatform::backendNowNs() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                start_)
        .count();
}

// --- Events -------------------------------------------------------------------------------

void SdlPlatform::pumpBackend(std::optional<IdleLoop> idle) {
    SDL_Event event;
    restoreTitleWhenDue();
    closeAudioWhileQuiet();
    if (idle) {
        // Until the loop can see something new or input comes; a loop that waits for input
        // alone wakes once a second.
        int64_t untilNs = std::min(idle->wakeNs, monotonicNs() + longestInputWaitNs);
        // A frame held back by the refresh limit must still be shown while idling.
        if (frameChanged()) {
            untilNs = std::min(untilNs, lastPresentNs_ + refreshIntervalNs_);
        }
        if (titleRestoreNs_) {
            untilNs = std::min(untilNs, *titleRestoreNs_);
        }
        const int64_t waitNs = untilNs - monotonicNs();
        if (waitNs > 0) {
            const int timeoutMs =
                static_cast<int>(std::min<int64_t>((waitNs + 999'999) / 1'000'000, 1000));
            if (SDL_WaitEventTimeout(&event, timeoutMs)) {
                handleEvent(&event);
            }
        }
    }
    while (SDL_PollEvent(&event)) {
        handleEvent(&event);
    }
}

void SdlPlatform::handleEvent(const void* untypedEvent) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(untypedEvent);
    switch (event.type) {
        case SDL_QUIT:
            onCloseRequested();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                onCloseRequested();
            }
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                exposed_ = true;
            }
            break;
        case SDL_KEYDOWN: {
            reopenAudioAfterRest();  // a key may start a sound: be ready before it does
            const SDL_Keycode sym = event.key.keysym.sym;
            if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT)) {
                if (!event.key.repeat) {
                    toggleFullscreen();
                }
                break;
            }
            if (sym == SDLK_F12 && event.key.repeat) {
                break;  // one screenshot per press, however long F12 is held
            }
            if (const auto key = keyFor(sym)) {
                onKeyPressed(*key);
            }
            break;
        }
        case SDL_TEXTINPUT:
            for (const char byte : utf8ToCp437(event.text.text)) {
                // Control codes come from key events; text gives printable characters only.
                if (static_cast<uint8_t>(byte) >= 0x20) {
                    onKeyPressed(Key{static_cast<uint8_t>(byte), 0});
                }
            }
            break;
        case SDL_MOUSEMOTION:
            onMouseMoved(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            reopenAudioAfterRest();
            onMouseMoved(event.button.x, event.button.y);
            if (const int bit = buttonBitFor(event.button.button)) {
                onMouseButton(bit, event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        default:
            break;
    }
}

void SdlPlatform::toggleFullscreen() {
    const bool isFullscreen =
        (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(sdl_->window, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    exposed_ = true;
}

// The picture stays the game's own, so the notice goes into the title bar instead. Plain
// ASCII: SDL's X11 title in the C locale the game runs in keeps only ASCII intact.
void SdlPlatform::noteScreenshotSaved(const std::string& fileName) {
    SDL_SetWindowTitle(sdl_->window, (std::string(windowTitle) + " - saved " + fileName).c_str());
    titleRestoreNs_ = monotonicNs() + screenshotNoticeNs;
}

void SdlPlatform::restoreTitleWhenDue() {
    if (titleRestoreNs_ && monotonicNs() >= *titleRestoreNs_) {
        SDL_SetWindowTitle(sdl_->window, windowTitle);
        titleRestoreNs_.reset();
    }
}

// --- Presentation -------------------------------------------------------------------------

bool SdlPlatform::frameChanged() const {
    const bool cursorShown = mouseVisibilityCounter() == 0;
    const MouseState mouse = currentMouse();
    const bool cursorMoved = cursorShown && (mouse.x != shownMouse_.x || mouse.y != shownMouse_.y);
    return exposed_ || screen().revision() != shownRevision_ || cursorShown != shownCursor_ ||
           cursorMoved;
}

void SdlPlatform::present() {
    if (!frameChanged()) {
        return;
    }
    const int64_t nowNs = backendNowNs();
    if (nowNs - lastPresentNs_ < refreshIntervalNs_ && !exposed_) {
        return;
    }

    const bool cursorShown = mouseVisibilityCounter() == 0;
    const MouseState mouse = currentMouse();
    std::optional<CursorPosition> cursor;
    if (cursorShown) {
        cursor = CursorPosition{mouse.x, mouse.y};
    }
    renderFrame(screen(), cursor, frame_);
    SDL_UpdateTexture(sdl_->texture, nullptr, frame_.data(),
                      Screen::width * static_cast<int>(sizeof(uint32_t)));
    SDL_SetRenderDrawColor(sdl_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_->renderer);
    SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
    SDL_RenderPresent(sdl_->renderer);

    shownRevision_ = screen().revision();
    shownCursor_ = cursorShown;
    shownMouse_ = mouse;
    exposed_ = false;
    lastPresentNs_ = nowNs;
}

// --- Audio --------------------------------------------------------------------------------

void SdlPlatform::setAudioSource(AudioSource* source) {
    Platform::setAudioSource(source);
    if (!source || !options_.sound || audioUnavailable_) {
        return;
    }
    if (sdl_->audioDevice != 0 && audioRateHz_ == source->sampleRateHz()) {
        return;
    }
    openAudio(source->sampleRateHz());
}

void SdlPlatform::openAudio(int sampleRateHz) {
    if (sdl_->audioDevice != 0) {
        SDL_CloseAudioDevice(sdl_->audioDevice);
        sdl_->audioDevice = 0;
        delete sdl_->audioLink;
        sdl_->audioLink = nullptr;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        quietAlsaMessages();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::cerr << "vorn: no audio (" << SDL_GetError() << "); playing on without sound\n";
            audioUnavailable_ = true;
            return;
        }
    }
    {
        const std::lock_guard lock(audioMutex());
        audioRateHz_ = sampleRateHz;
        audioStartNs_.reset();
        audioSamplesPlayed_ = 0;
    }
    audioRestClosed_ = false;
    audioQuietSinceNs_.reset();
    startAudioDevice();
}

void SdlPlatform::startAudioDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = audioRateHz_;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = audioBufferSamples;
    wanted.callback = &SdlPlatform::audioCallback;
    sdl_->audioLink = new AudioLink{this};
    wanted.userdata = sdl_->audioLink;
    {
        const std::lock_guard lock(audioMutex());
        lastEarlyBufferNs_ = backendNowNs();
        buffersSinceOpen_ = 0;
    }
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device needs.
    sdl_->audioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (sdl_->audioDevice == 0) {
        delete sdl_->audioLink;
        sdl_->audioLink = nullptr;
        std::cerr << "vorn: no audio device (" << SDL_GetError() << "); playing on without sound\n";
        audioUnavailable_ = true;
        return;
    }
    SDL_PauseAudioDevice(sdl_->audioDevice, 0);
}

// A running device costs its thread's wake-ups and the chip's rendering even in silence.
// Once every voice has died away and nothing is written, the device is let go; closing can
// take seconds, so a thread of its own does it. A sound server that was seen to start a
// fresh stream late keeps it: an idle PulseAudio null sink plays a new stream only once its
// idle buffer, up to 2 s, has run out, which would hold back the next sound that long.
void SdlPlatform::closeAudioWhileQuiet() {
    if (sdl_->audioDevice == 0 || audioSource() == nullptr || streamsStartLate_) {
        return;
    }
    const int64_t nowNs = backendNowNs();
    bool quiet = false;
    {
        const std::lock_guard lock(audioMutex());
        quiet = audioSource()->quietUntilNs() == std::numeric_limits<int64_t>::max();
    }
    if (!quiet) {
        audioQuietSinceNs_.reset();
        return;
    }
    if (!audioQuietSinceNs_) {
        audioQuietSinceNs_ = nowNs;
    }
    if (nowNs - *audioQuietSinceNs_ < quietBeforeCloseNs) {
        return;
    }
    leaveAudioToTheProcessExit();
    std::thread([device = sdl_->audioDevice, link = sdl_->audioLink] {
        SDL_CloseAudioDevice(device);
        delete link;
    }).detach();
    sdl_->audioDevice = 0;
    sdl_->audioLink = nullptr;
    audioRestClosed_ = true;
    audioQuietSinceNs_.reset();
}

// The player's position stays where the device left it: its first buffer steps the still
// chip over the rest, so what follows sounds as if the device had played throughout.
void SdlPlatform::reopenAudioAfterRest() {
    if (!audioRestClosed_ || audioSource() == nullptr) {
        return;
    }
    audioRestClosed_ = false;
    startAudioDevice();
}

void SdlPlatform::beforePortWrite() {
    reopenAudioAfterRest();
}

void SdlPlatform::notePhase(std::string_view phaseName) {
    reopenAudioAfterRest();
    Platform::notePhase(phaseName);
}

// SDL holds the device's lock around each call.
void SdlPlatform::audioCallback(void* link, uint8_t* stream, int length) {
    SdlPlatform* platform = static_cast<AudioLink*>(link)->platform;
    if (platform == nullptr) {
        std::fill(stream, stream + length, uint8_t{0});
        return;
    }
    platform->fillAudio(reinterpret_cast<int16_t*>(stream),
                        static_cast<std::size_t>(length) / sizeof(int16_t));
}

// Renders the span that ends a fixed latency before the real clock. Successive spans follow
// each other without gaps, but for small skips and stretches that keep the latency near its
// target; only a player that fell far behind jumps ahead at once.
void SdlPlatform::fillAudio(int16_t* out, std::size_t count) {
    std::fill(out, out + count, int16_t{0});
    const std::lock_guard lock(audioMutex());
    watchForLateStart();
    AudioSource* source = audioSource();
    if (!source || source->sampleRateHz() != audioRateHz_ || count == 0) {
        return;
    }

    const auto rate = static_cast<uint64_t>(audioRateHz_);
    const auto spanNs = static_cast<int64_t>(count * 1'000'000'000ull / rate);
    // The real clock, not the game's: bursts of bus time run ahead of it for a moment, and
    // the writes they stamp are heard when the real clock reaches them.
    const int64_t wantedStartNs = backendNowNs() - audioLatencyNs - spanNs;
    auto positionNs = [&] {
        return *audioStartNs_ + static_cast<int64_t>(audioSamplesPlayed_ * 1'000'000'000ull / rate);
    };
    if (!audioStartNs_) {
        audioStartNs_ = wantedStartNs;
        audioSamplesPlayed_ = 0;
    }
    if (wantedStartNs - positionNs() > audioDriftToleranceNs) {
        // Over silence, up to the next write: whole samples, so that they stay on their grid
        // (also across the rest in which the device was let go, however long).
        const int64_t quietEndNs = std::min(wantedStartNs, source->quietUntilNs());
        if (quietEndNs > positionNs()) {
            const auto gap = static_cast<std::size_t>(
                static_cast<uint64_t>(quietEndNs - positionNs()) * rate / 1'000'000'000ull);
            source->skip(positionNs(), gap);
            audioSamplesPlayed_ += gap;
        }
    }
    if (wantedStartNs - positionNs() > audioLateLimitNs) {
        audioStartNs_ = wantedStartNs;
        audioSamplesPlayed_ = 0;
    }
    std::size_t rendered = count;
    if (positionNs() - wantedStartNs > audioDriftToleranceNs && count > 1) {
        rendered = count - 1;
    }
    const int64_t behindNs = wantedStartNs - positionNs();
    source->render(positionNs(), out, rendered);
    if (rendered < count) {
        out[count - 1] = out[rendered - 1];
    }
    audioSamplesPlayed_ += rendered;
    // Behind the clock while sound plays (the device takes samples slower than the clock
    // runs, or started late): at most a sixteenth of a buffer at a time.
    if (behindNs > audioDriftToleranceNs) {
        const auto excess =
            static_cast<uint64_t>(behindNs - audioDriftToleranceNs) * rate / 1'000'000'000ull;
        audioSamplesPlayed_ += std::min<uint64_t>(excess, count / 16);
    }
}

// Called under the audio lock for each buffer: a long gap before one of a fresh stream's
// first buffers (or before the first) marks the server as one that starts streams late.
void SdlPlatform::watchForLateStart() {
    if (buffersSinceOpen_ >= lateStartWatchedBuffers) {
        return;
    }
    const int64_t nowNs = backendNowNs();
    if (nowNs - lastEarlyBufferNs_ > lateStartGapNs) {
        streamsStartLate_ = true;
    }
    lastEarlyBufferNs_ = nowNs;
    ++buffersSinceOpen_;
}

}  // namespace vorn
