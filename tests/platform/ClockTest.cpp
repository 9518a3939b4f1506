// The tick clock, waits across midnight, the date, and the emulated bus time of port writes.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Wait.h"
#include "support/ScreenText.h"
#include "support/Scripts.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

using test::scriptOptions;
using test::ticksNow;

constexpr double noon = 12 * 3600.0;

TEST(TickClock, ConversionsAgreeWithTheBiosFormulas) {
    EXPECT_EQ(clock::ticksAfterNs(0), 0);
    EXPECT_EQ(clock::ticksAfterNs(clock::nsPerSecond), 18);  // 18.2065 ticks per second
    EXPECT_EQ(clock::ticksAfterNs(3600 * clock::nsPerSecond), 65543);
    for (const int64_t ticks : {1LL, 2LL, 1000LL, 596591LL, 1573039LL, 100000000LL}) {
        const int64_t ns = clock::nsAtTicks(ticks);
        EXPECT_EQ(clock::ticksAfterNs(ns), ticks);
        EXPECT_EQ(clock::ticksAfterNs(ns - 1), ticks - 1);
    }
    EXPECT_EQ(clock::hundredthsAtTick(1), 5);
    EXPECT_EQ(clock::hundredthsAtTick(clock::ticksPerDay - 1), 8'639'994);  // 23:59:59.94
}

// The first tick that shows a reading, checked against the readings of the ticks around it.
TEST(TickClock, FirstTickReadingIsTheTickThatFirstShowsIt) {
    for (const int64_t hundredths : {0LL, 1LL, 5LL, 6LL, 10LL, 4'320'000LL, 8'639'994LL}) {
        const int64_t tick = clock::firstTickReading(hundredths);
        EXPECT_GE(clock::hundredthsAtTick(tick), hundredths);
        if (tick > 0) {
            EXPECT_LT(clock::hundredthsAtTick(tick - 1), hundredths);
        }
    }
    EXPECT_EQ(clock::firstTickReading(8'639'995), clock::ticksPerDay) << "the day never shows it";
}

TEST(TickClock, ReadingsAdvanceInTicksFromTheScriptedTime) {
    HeadlessPlatform platform(scriptOptions("time 08:30:15.50\n"));
    const double first = platform.timeOfDay();
    EXPECT_NEAR(first, 8 * 3600 + 30 * 60 + 15.5, 0.06);
    EXPECT_EQ(platform.timeOfDay(), first) << "a reading just after another sees its tick";
    double next = first;
    while (next == first) {
        next = platform.timeOfDay();
    }
    EXPECT_LT(next - first, 0.06) << "the reading moves on by one tick";
    EXPECT_DOUBLE_EQ(std::round(next * 100) / 100, next) << "whole hundredths";
}

struct WaitCase {
    const char* name;
    double seconds;
    int64_t ticks;
};

// Test listings show the case by its name.
void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

class WaitDuration : public ::testing::TestWithParam<WaitCase> {};

std::string waitCaseName(const ::testing::TestParamInfo<WaitCase>& param) {
    return param.param.name;
}

TEST_P(WaitDuration, LastsTheTicksTheOriginalWaited) {
    HeadlessPlatform platform(scriptOptions(""));
    platform.timeOfDay();  // the caller's last reading before the wait
    const int64_t before = ticksNow(platform, noon);
    waitSeconds(platform, GetParam().seconds);
    EXPECT_EQ(ticksNow(platform, noon) - before, GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(WaitSeconds, WaitDuration,
                         ::testing::Values(WaitCase{"PictureChange", 0.3, 6},
                                           WaitCase{"Hundredth", 0.01, 1}, WaitCase{"Zero", 0.0, 1},
                                           WaitCase{"OneSecond", 1.0, 19}),
                         waitCaseName);

// Each wait starts from the tick the previous one ended on, so a series of pauses does not
// grow by a tick per pause.
TEST(WaitSeconds, BackToBackWaitsDoNotDrift) {
    HeadlessPlatform platform(scriptOptions(""));
    platform.timeOfDay();
    const int64_t before = ticksNow(platform, noon);
    for (int i = 0; i < 10; ++i) {
        waitSeconds(platform, 0.3);
    }
    EXPECT_EQ(ticksNow(platform, noon) - before, 60);
}

TEST(WaitSeconds, EndsAcrossMidnightAndTheDateMovesOn) {
    HeadlessPlatform platform(scriptOptions("date 12-31-2025\ntime 23:59:59.80\n"));
    EXPECT_EQ(platform.date(), "12-31-2025");
    waitSeconds(platform, 0.5);
    const double after = platform.timeOfDay();
    EXPECT_LT(after, 1.0) << "the reading wrapped to just after midnight";
    EXPECT_LT(platform.monotonicNs(), 2'000'000'000) << "ended about when it was due";
    EXPECT_EQ(platform.date(), "01-01-2026");
}

// A stand-in FM card: a select write keeps the bus busy 3.3 us, a data write 23 us.
class BusyCard : public PortDevice {
public:
    int64_t write(uint16_t port, uint8_t, int64_t timeNs) override {
        lastStampNs = timeNs;
        ++writes;
        return port == 0x388 ? 3'300 : 23'000;
    }
    int64_t lastStampNs = -1;
    int writes = 0;
};

TEST(PortBus, WritesTakeEmulatedTimeAndAreStampedWithIt) {
    HeadlessPlatform platform(scriptOptions(""));
    BusyCard card;
    platform.attachPortDevice(0x388, &card);
    platform.attachPortDevice(0x389, &card);
    const int64_t start = platform.monotonicNs();
    for (int i = 0; i < 100; ++i) {
        platform.outPort(0x388, 0xB0);
        platform.outPort(0x389, 0x20);
    }
    EXPECT_EQ(platform.monotonicNs() - start, 100 * (3'300 + 23'000));
    EXPECT_EQ(card.lastStampNs, start + 99 * 26'300 + 3'300);
    platform.outPort(0x300, 1);  // nobody listens there
    EXPECT_EQ(card.writes, 200);
    platform.detachPortDevice(&card);
    platform.outPort(0x388, 1);
    EXPECT_EQ(card.writes, 200);
}

// A sweep that writes until the clock moves on must not idle between its reads: its time
// comes from the bus, so it runs a tick's worth of writes, not one write per tick.
TEST(IdleRule, ClockReadsWithPortWritesInBetweenDoNotSleep) {
    HeadlessPlatform platform(scriptOptions(""));
    BusyCard card;
    platform.attachPortDevice(0x389, &card);
    const double start = platform.timeOfDay();
    double tickStart = start;
    while (tickStart == start) {
        tickStart = platform.timeOfDay();  // from the start of a fresh tick
    }
    int writes = 0;
    while (platform.timeOfDay() == tickStart) {
        platform.outPort(0x389, 0);
        ++writes;
    }
    EXPECT_GT(start, 0.0);
    EXPECT_GT(writes, 1000) << "a 55 ms tick holds about 1500 writes of 23 us plus the poll cost";
    EXPECT_LT(writes, 2500);
}

// A wait loop idles once it has gone round unchanged a few times, so a tick costs it a
// handful of polls, however long the tick.
TEST(IdleRule, AWaitLoopCostsAFewPollsPerTick) {
    HeadlessPlatform platform(scriptOptions(""));
    platform.mouseRead();
    const int64_t before = ticksNow(platform, noon);
    int polls = 0;
    while (ticksNow(platform, noon) - before < 10) {
        platform.mouseRead();
        ++polls;
    }
    EXPECT_LE(polls, 10 * 6);
}

// What the menu does with a click: the read that first sees the button is followed by a key
// read and then the reading the repeat wait starts from. None of these goes round a loop,
// so none may idle: the reading sees the tick of the press, as on a busy-polling machine.
TEST(IdleRule, ReadsThatFollowANewMouseStateDoNotIdle) {
    for (const bool busy : {false, true}) {
        HeadlessPlatform platform(scriptOptions("wait 0.5\nmove 540 160\ndown\nwait 1\n"));
        platform.setBusyPolling(busy);
        while (platform.mouseRead().buttons == 0) {
            EXPECT_FALSE(platform.readKey());
        }
        const int64_t pressTick = ticksNow(platform, noon);
        EXPECT_FALSE(platform.readKey());
        platform.timeOfDay();
        EXPECT_EQ(ticksNow(platform, noon), pressTick) << (busy ? "busy polling" : "idling");
    }
}

// Idling skips whole rounds of the loop the game goes round: the clock reads the same at
// every poll as it does with busy polling, also in a loop of two different calls.
TEST(IdleRule, AnIdleLoopSeesTheClockAsBusyPollingDoes) {
    std::vector<int64_t> seen[2];
    for (const bool busy : {false, true}) {
        HeadlessPlatform platform(scriptOptions("wait 0.3\nkey A\nwait 1\n"));
        platform.setBusyPolling(busy);
        double start = platform.timeOfDay();
        while (!platform.readKey()) {
            const double now = platform.timeOfDay();
            if (now != start) {
                seen[busy].push_back(platform.monotonicNs());
                start = now;
            }
        }
        seen[busy].push_back(platform.monotonicNs());
    }
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_GE(seen[0].size(), 5u);
}

// Counts the backend's pumps: one per poll.
class CountingPlatform : public HeadlessPlatform {
public:
    using HeadlessPlatform::HeadlessPlatform;
    int pumps = 0;

protected:
    void pumpBackend(std::optional<IdleLoop> idle) override {
        ++pumps;
        HeadlessPlatform::pumpBackend(idle);
    }
};

struct NamedWaitCase {
    const char* name;
    const char* time;  // the script's start time
    void (*wait)(Platform& platform);
};

void PrintTo(const NamedWaitCase& c, std::ostream* out) {
    *out << c.name;
}

class NamedWaitIdling : public ::testing::TestWithParam<NamedWaitCase> {};

// A named wait tells the platform the reading that ends it, so an idle wait wakes for that
// reading and not at every tick, and still ends at the very moment busy polling ends it.
TEST_P(NamedWaitIdling, WakesForItsEndAndEndsWhenBusyPollingDoes) {
    int64_t endNs[2] = {};
    int pumps[2] = {};
    for (const bool busy : {false, true}) {
        CountingPlatform platform(scriptOptions(std::string("time ") + GetParam().time + "\n"));
        platform.setBusyPolling(busy);
        platform.timeOfDay();
        const int before = platform.pumps;
        GetParam().wait(platform);
        endNs[busy] = platform.monotonicNs();
        pumps[busy] = platform.pumps - before;
    }
    EXPECT_EQ(endNs[0], endNs[1]);
    EXPECT_GT(pumps[1], 20'000) << "the wait lasts several ticks of busy polls";
    EXPECT_LE(pumps[0], 12) << "a few polls to see the loop, one sleep, the poll at the end";
}

INSTANTIATE_TEST_SUITE_P(
    Waits, NamedWaitIdling,
    ::testing::Values(
        NamedWaitCase{"MoreThan", "12:00:00.00", [](Platform& p) { waitSeconds(p, 0.3); }},
        NamedWaitCase{"MoreThanPastMidnight", "23:59:59.80",
                      [](Platform& p) { waitSeconds(p, 0.5); }},
        NamedWaitCase{"Reaching", "12:00:00.00",
                      [](Platform& p) { waitReachingSince(p, p.timeOfDay(), 0.22f); }},
        NamedWaitCase{"ReachingPastMidnight", "23:59:59.90",
                      [](Platform& p) { waitReachingSince(p, p.timeOfDay(), 1.0); }},
        NamedWaitCase{"UnlessLeftClick", "12:00:00.00",
                      [](Platform& p) {
                          FreshLeftClick click(p);
                          EXPECT_TRUE(waitUnlessLeftClick(p, click, 0.5));
                      }}),
    [](const ::testing::TestParamInfo<NamedWaitCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace vorn::test
