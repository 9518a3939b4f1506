// The BIOS tick clock: exact integer conversions between nanoseconds, ticks and readings.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Clock.h"

namespace vorn::clock {

namespace {
// One tick is 32,768 / 596,591 seconds. The products are split so that nothing overflows
// 64 bits for any time a program can run.
constexpr int64_t ticksPerPeriod = 596'591;
constexpr int64_t secondsPerPeriod = 32'768;
}  // namespace

int64_t ticksAfterNs(int64_t ns) {
    const int64_t seconds = ns / nsPerSecond;
    const int64_t fractionNs = ns % nsPerSecond;
    const int64_t scaled = seconds * ticksPerPeriod;
    const int64_t whole = scaled / secondsPerPeriod;
    const int64_t remainder = scaled % secondsPerPeriod;
    // (remainder + fractionNs * ticksPerPeriod / nsPerSecond) / secondsPerPeriod, in integers.
    const int64_t part =
        (remainder * nsPerSecond + fractionNs * ticksPerPeriod) / (secondsPerPeriod * nsPerSecond);
    return whole + part;
}

int64_t nsAtTicks(int64_t ticks) {
    // ceil(ticks * secondsPerPeriod * nsPerSecond / ticksPerPeriod), split as above.
    const int64_t periods = ticks / ticksPerPeriod;
    const int64_t restTicks = ticks % ticksPerPeriod;
    const int64_t scaled = restTicks * secondsPerPeriod;
    const int64_t seconds = scaled / ticksPerPeriod;
    const int64_t remainder = scaled % ticksPerPeriod;
    const int64_t fractionNs = (remainder * nsPerSecond + ticksPerPeriod - 1) / ticksPerPeriod;
    return (periods * secondsPerPeriod + seconds) * nsPerSecond + fractionNs;
}

int64_t hundredthsAtTick(int64_t tickOfDay) {
    return tickOfDay * 327'680 / 59'659;
}

// floor(t * 327,680 / 59,659) >= h exactly when t >= h * 59,659 / 327,680.
int64_t firstTickReading(int64_t hundredths) {
    return (hundredths * 59'659 + 327'679) / 327'680;
}

}  // namespace vorn::clock
