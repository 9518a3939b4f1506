// The desktop backend: an SDL window, keyboard and mouse, and SDL audio.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DesktopPlatform.h"
#include "platform/Platform.h"

namespace vorn {

// The window's options are the ones every desktop window takes.
using SdlOptions = DesktopOptions;

class SdlPlatform : public Platform {
public:
    // Opens the window. Throws FatalError when there is no usable display.
    SdlPlatform(FileLocations files, SdlOptions options);
    ~SdlPlatform() override;

    // Opens the audio device for the source's rate the first time a source is set (unless
    // sound is off). Without a usable device, says so once on stderr and stays silent.
    void setAudioSource(AudioSource* source) override;

protected:
    int64_t backendNowNs() const override;
    void pumpBackend(std::optional<IdleLoop> idle) override;
    void present() override;
    double startTimeOfDaySeconds() const override { return startTimeOfDaySeconds_; }
    std::string startDate() const override { return startDate_; }
    void noteScreenshotSaved(const std::string& fileName) override;
    void beforePortWrite() override;
    void notePhase(std::string_view phaseName) override;

private:
    struct Sdl;        // SDL objects, kept out of this header
    struct AudioLink;  // how the audio thread reaches the platform

    void handleEvent(const void* event);
    void toggleFullscreen();
    void restoreTitleWhenDue();
    bool frameChanged() const;
    void openAudio(int sampleRateHz);
    void startAudioDevice();
    void closeAudioWhileQuiet();
    void reopenAudioAfterRest();
    static void audioCallback(void* link, uint8_t* stream, int length);
    void leaveAudioToTheProcessExit();
    void fillAudio(int16_t* out, std::size_t count);
    void watchForLateStart();

    std::unique_ptr<Sdl> sdl_;
    SdlOptions options_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    double startTimeOfDaySeconds_ = 0.0;
    std::string startDate_;

    // Presentation state: what the last shown frame was made of.
    std::vector<uint32_t> frame_;
    uint64_t shownRevision_ = ~uint64_t{0};
    bool shownCursor_ = false;
    MouseState shownMouse_;
    bool exposed_ = true;
    int64_t lastPresentNs_ = 0;
    int64_t refreshIntervalNs_ = 1'000'000'000 / 60;
    std::optional<int64_t> titleRestoreNs_;  // when the title drops the screenshot notice

    // Audio, touched only under `audioMutex()` once the device runs.
    int audioRateHz_ = 0;
    bool audioUnavailable_ = false;
    std::optional<int64_t> audioStartNs_;
    uint64_t audioSamplesPlayed_ = 0;
    // The device is let go while the sound rests (see closeAudioWhileQuiet); the player's
    // position is kept, so the chip is stepped over the rest when the device is back.
    bool audioRestClosed_ = false;
    std::optional<int64_t> audioQuietSinceNs_;
    // When the fresh stream's last buffer was asked for (at first, when it was opened), and
    // how many it has asked for; a server seen to start a stream late keeps the device.
    int64_t lastEarlyBufferNs_ = 0;
    int buffersSinceOpen_ = 0;
    std::atomic<bool> streamsStartLate_ = false;
};

}  // namespace vorn
