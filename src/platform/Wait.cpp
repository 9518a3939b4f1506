// Waiting on the clock and on the player.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Wait.h"

#include <cmath>

#include "platform/Platform.h"

namespace vorn {

namespace {

constexpr double secondsPerDay = 86'400.0;
// Readings are whole hundredths; the small margin keeps "more than" exact for durations
// given in hundredths, such as 0.11, despite binary rounding.
constexpr double hundredthsMargin = 1e-6;
// The same for "reached": an elapsed 0.20 counts as reaching a duration of 0.2.
constexpr double reachedMargin = 1e-6;

bool moreThan(ClockSpan& span, double now, double seconds) {
    return static_cast<double>(span.hundredthsTo(now)) > seconds * 100.0 + hundredthsMargin;
}

}  // namespace

double ClockSpan::secondsTo(double now) {
    if (now < previous_) {
        dayOffset_ += secondsPerDay;
    }
    previous_ = now;
    return now + dayOffset_ - start_;
}

int64_t ClockSpan::hundredthsTo(double now) {
    return std::llround(secondsTo(now) * 100.0);
}

void waitSeconds(Platform& platform, double seconds) {
    waitMoreThanSince(platform, platform.timeOfDay(), seconds);
}

void waitMoreThanSince(Platform& platform, double startSeconds, double seconds) {
    ClockSpan span(startSeconds);
    while (!moreThan(span, platform.timeOfDay(), seconds)) {
    }
}

void waitReachingSince(Platform& platform, double startSeconds, double seconds) {
    ClockSpan span(startSeconds);
    while (span.secondsTo(platform.timeOfDay()) + reachedMargin < seconds) {
    }
}

// The press count is taken after the first reading, whose pump may deliver the press that
// is held from before.
FreshLeftClick::FreshLeftClick(Platform& platform)
    : platform_(platform),
      heldFromBefore_(platform.mouseRead().buttons != 0),
      pressesBefore_(platform.leftPressCount()) {}

bool FreshLeftClick::seen() {
    const int32_t buttons = platform_.mouseRead().buttons;
    if (buttons == 0 || platform_.leftPressCount() != pressesBefore_) {
        heldFromBefore_ = false;
    }
    return buttons == mouseButton::left && !heldFromBefore_;
}

bool waitUnlessLeftClick(Platform& platform, FreshLeftClick& click, double seconds) {
    ClockSpan span(platform.timeOfDay());
    double now = 0.0;
    do {
        now = platform.timeOfDay();
        if (click.seen()) {
            return false;
        }
    } while (span.secondsTo(now) <= seconds);
    return true;
}

MouseState waitForClickOrKey(Platform& platform) {
    for (;;) {
        const MouseState mouse = platform.mouseRead();
        if (mouse.buttons == mouseButton::left) {
            return mouse;
        }
        if (platform.readKey()) {
            return mouse;
        }
    }
}

void waitForFreshClickOrKey(Platform& platform) {
    FreshLeftClick click(platform);
    while (!click.seen()) {
        if (platform.readKey()) {
            return;
        }
    }
}

}  // namespace vorn
