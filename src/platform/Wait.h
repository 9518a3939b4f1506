// Waiting on the clock and on the player: the waits the game makes, each named once.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// `timeOfDay` reads whole hundredths since midnight and starts again at 0 there, so every
// span here is measured with `ClockSpan`, which counts on across the wrap. The waits differ
// in what ends them and in how they compare: the phase pauses and the menu's repeat delay
// compare whole hundredths ("more than 0.3 s"), a tune note ends once its duration is reached,
// and the blink's pauses compare the readings as they are. Each names to the platform the
// first reading its comparison could end at (`timeOfDayAwaiting`), so that an idle wait
// wakes at its end instead of at every tick.
#pragma once

#include <cstdint>

#include "platform/Input.h"

namespace vorn {

class Platform;

// The time on the clock since a first reading.
class ClockSpan {
public:
    explicit ClockSpan(double startSeconds) : start_(startSeconds), previous_(startSeconds) {}
    // Seconds from the first reading to `now`, a later one; every wrap past midnight seen
    // since the previous call adds a day, so a span lasts as long across midnight as anywhere.
    double secondsTo(double now);
    // The same in whole hundredths, which the readings are.
    int64_t hundredthsTo(double now);
    // The reading at which the span has lasted `hundredths`, in hundredths counted from the
    // midnight before the latest reading (more than a day's count when it lies past the next).
    int64_t readingAfter(int64_t hundredths) const;

private:
    double start_;
    double previous_;
    double dayOffset_ = 0.0;
};

// Busy-waits until the clock reads more than `seconds` after its first reading, comparing
// whole hundredths.
void waitSeconds(Platform& platform, double seconds);

// Busy-waits until the clock reads more than `seconds` after `startSeconds`, an earlier
// reading, comparing whole hundredths: a pause that counts the work done since that reading.
void waitMoreThanSince(Platform& platform, double startSeconds, double seconds);

// Busy-waits until the clock has reached `startSeconds` plus `seconds`, an earlier reading and
// a duration: a note lasts its duration whatever its register writes cost.
void waitReachingSince(Platform& platform, double startSeconds, double seconds);

// A left click made from now on, told from a button that is already down: one held from
// before counts only once every button has been seen up or the left button has gone down
// anew. Reads the mouse once when made.
class FreshLeftClick {
public:
    explicit FreshLeftClick(Platform& platform);
    // Reads the mouse: true when the left button alone is down and was pressed since.
    bool seen();

private:
    Platform& platform_;
    bool heldFromBefore_;
    uint64_t pressesBefore_;
};

// Waits as long as the clock reads at most `seconds` after its first reading, comparing the
// readings as they are; false as soon as `click` is seen.
bool waitUnlessLeftClick(Platform& platform, FreshLeftClick& click, double seconds);

// Polls until the left button alone is down or a key is waiting (the key is taken). Returns
// the last mouse reading: after a key, its buttons are whatever that reading saw.
MouseState waitForClickOrKey(Platform& platform);

// The same for a click made after the wait began: a button already down when it starts
// counts only once every button has been seen up, so a click still held from before does
// not end it.
void waitForFreshClickOrKey(Platform& platform);

}  // namespace vorn
