// The page's entry points: play one run of the game in the browser, and what the page asks.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The browser build's main, beside the desktop's app/main.cpp and like it above every other
// layer (the native build does not compile this folder). The page's script calls
// `vorn_play` after the start screen's click and again for every "play again", and shows
// its status and `vorn_last_error` when it returns.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "game/Game.h"
#include "game/PhaseTable.h"
#include "menu/MenuRules.h"
#include "platform/web/WebPlatform.h"
#include "scores/HighScoreCodec.h"
#include "sound/OplChip.h"

namespace vorn {

namespace {

// Where the page keeps its files: the strips preloaded with the page, vorn.hsc in the
// browser's storage.
constexpr const char* dataDir = "/data";
constexpr const char* saveDir = "/save";

std::string lastError;
WebPlatform* runningPlatform = nullptr;

FileLocations pageFiles() {
    FileLocations files;
    files.dataDirOverride = dataDir;
    files.saveDir = saveDir;
    return files;
}

int playOnce() {
    WebPlatform platform(pageFiles());
    runningPlatform = &platform;
    struct Forget {
        ~Forget() { runningPlatform = nullptr; }
    } forget;
    // A tap on the name field opens a touch device's keyboard.
    platform.setTextField(std::string(phaseName(Phase::menu)), [](int x, int y) {
        return clickedField(MouseState{1, x, y}) == MenuField::name;
    });
    Game game(platform);
    struct AudioRelease {
        Platform& platform;
        ~AudioRelease() { platform.setAudioSource(nullptr); }
    } release{platform};
    const int status = runPhaseLoop(game);
    platform.showLastFrame();
    return status;
}

}  // namespace

}  // namespace vorn

extern "C" {

// One run of the game, from the title to F4 or the quit field: its exit status.
EMSCRIPTEN_KEEPALIVE int vorn_play() {
    using namespace vorn;
    lastError.clear();
    try {
        return playOnce();
    } catch (const FatalError& error) {
        lastError = error.what();
    } catch (const std::exception& error) {
        lastError = std::string("unexpected failure: ") + error.what();
    }
    return fatalErrorStatus;
}

// The one-line message of the last run that ended with an error.
EMSCRIPTEN_KEEPALIVE const char* vorn_last_error() {
    return vorn::lastError.c_str();
}

// The FM chip's sample rate, for the audio context the start screen's click opens.
EMSCRIPTEN_KEEPALIVE int vorn_audio_rate_hz() {
    return vorn::OplChip::nativeRateHz;
}

// The page's audio callback: `count` samples into `out`.
EMSCRIPTEN_KEEPALIVE void vorn_render_audio(int16_t* out, int count) {
    if (vorn::runningPlatform && count > 0) {
        vorn::runningPlatform->renderAudio(out, static_cast<std::size_t>(count));
    }
}

// The page's audio stream starts again after a pause.
EMSCRIPTEN_KEEPALIVE void vorn_audio_restarted() {
    if (vorn::runningPlatform) {
        vorn::runningPlatform->restartAudio();
    }
}

// Why the `size` bytes at `bytes` are not a score table the game would load, or "" when they
// are one: the check a load makes, for a file the player offers the page. An empty file
// would load as no rankings at all, so it is refused too.
EMSCRIPTEN_KEEPALIVE const char* vorn_score_table_fault(const uint8_t* bytes, int size) {
    static std::string fault;
    fault.clear();
    if (size <= 0) {
        fault = "the file is empty";
        return fault.c_str();
    }
    try {
        vorn::decodeSavedHighScoreTable({bytes, static_cast<std::size_t>(size)});
    } catch (const vorn::HighScoreFormatError& error) {
        fault = error.what();
    }
    return fault.c_str();
}

// Whether a tap at (x, y) on the picture should open the on-screen keyboard.
EMSCRIPTEN_KEEPALIVE int vorn_opens_keyboard(int x, int y) {
    return vorn::runningPlatform && vorn::runningPlatform->opensKeyboard(x, y) ? 1 : 0;
}

}  // extern "C"
