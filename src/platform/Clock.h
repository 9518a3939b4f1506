// The BIOS tick clock: exact integer conversions between nanoseconds, ticks and readings.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The timer chip runs at 1,193,182 Hz and the BIOS counts one tick per 65,536 of its
// cycles, 596,591 ticks every 32,768 seconds. The count restarts at midnight after
// 0x1800B0 ticks; the time of day in hundredths is floor(ticks * 327,680 / 59,659).
#pragma once

#include <cstdint>

namespace vorn::clock {

inline constexpr int64_t ticksPerDay = 0x1800B0;
inline constexpr int64_t nsPerSecond = 1'000'000'000;
inline constexpr int64_t nsPerDay = 86'400 * nsPerSecond;

// Whole ticks that have passed after `ns` nanoseconds (ns >= 0).
int64_t ticksAfterNs(int64_t ns);
// The first nanosecond at which `ticks` whole ticks have passed (ticks >= 0).
int64_t nsAtTicks(int64_t ticks);
// The time-of-day reading in hundredths for a tick count since midnight (0..ticksPerDay-1).
int64_t hundredthsAtTick(int64_t tickOfDay);
// The first tick count since midnight whose reading is at least `hundredths` (>= 0); beyond
// the day's last tick for a reading the day never shows.
int64_t firstTickReading(int64_t hundredths);

}  // namespace vorn::clock
