// The browser backend: a canvas, the page's mouse, touch and keyboard, and Web Audio.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The game's loops block, as on the desktop; the page built with Asyncify turns each poll
// that would sleep into a return to the browser, which then draws the canvas, delivers
// input and plays audio until the next tick or the next event (only the next event, with no
// timer, for a loop that reads no clock). Busy stretches without such a poll still give the
// browser a turn every frame, so the tab never freezes. The page's
// script (vorn-page.js) owns the canvas, the event queue and the audio graph; this class
// reaches it through a handful of calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/Resampler.h"

namespace vorn {

class WebPlatform : public Platform {
public:
    // Where F12 keeps the screenshots it hands to the browser as downloads.
    static constexpr const char* screenshotDir = "/shots";

    explicit WebPlatform(FileLocations files);
    ~WebPlatform() override;

    // Tells the page to play the source through Web Audio from now on.
    void setAudioSource(AudioSource* source) override;
    // The page's audio callback: the next `count` samples of the source at the audio
    // context's rate, in time order.
    void renderAudio(int16_t* out, std::size_t count);
    // The page's audio stream starts again after it was stopped.
    void restartAudio();

    void notePhase(std::string_view phaseName) override;
    // Which spots, in the phase shown, are a text field: a tap there opens the on-screen
    // keyboard of a touch device.
    void setTextField(std::string phaseName, std::function<bool(int x, int y)> contains);
    bool opensKeyboard(int x, int y) const;
    // Draws the screen as it is now: the page shows it once the game has ended.
    void showLastFrame() { drawIfChanged(); }

protected:
    int64_t backendNowNs() const override;
    void pumpBackend(std::optional<IdleLoop> idle) override;
    void present() override;
    double startTimeOfDaySeconds() const override { return startTimeOfDaySeconds_; }
    std::string startDate() const override { return startDate_; }

private:
    void takeEvents();
    void handleKey(const std::string& name, bool repeat);
    void downloadScreenshot();
    static int64_t wakeTimeNs(const IdleLoop& loop);
    void yieldToBrowser(std::optional<int64_t> forNs);
    static int64_t pageNowNs();
    void drawIfChanged();
    void renderSource(int16_t* out, std::size_t count);

    double startMs_ = 0.0;
    double startTimeOfDaySeconds_ = 0.0;
    std::string startDate_;
    int64_t lastYieldNs_ = 0;

    std::string phase_;
    std::string textFieldPhase_;
    std::function<bool(int, int)> textField_;

    // What the canvas shows now.
    std::vector<uint32_t> frame_;
    uint64_t shownRevision_ = ~uint64_t{0};
    bool shownCursor_ = false;
    MouseState shownMouse_;

    // Audio pacing, touched only under `audioMutex()`.
    int audioRateHz_ = 0;
    std::optional<int64_t> audioStartNs_;
    uint64_t audioSamplesPlayed_ = 0;
    double audioLagNs_ = 0.0;      // how far the samples trail the clock, smoothed
    bool audioRestarted_ = false;  // the stream stopped: the next span starts afresh
    // Converts to the context's rate when the browser would not run it at the source's.
    std::unique_ptr<Resampler> resampler_;
    std::vector<int16_t> sourceSamples_;
};

}  // namespace vorn
