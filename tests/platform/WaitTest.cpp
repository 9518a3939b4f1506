// The named waits: spans across midnight, "more than" against "reached", and the waits that
// a click or a key ends.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdint>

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

TEST(ClockSpan, CountsOnAcrossMidnight) {
    ClockSpan span(86'399.90);
    EXPECT_NEAR(span.secondsTo(86'399.95), 0.05, 1e-9);
    EXPECT_NEAR(span.secondsTo(0.05), 0.15, 1e-9) << "the reading wrapped to just after midnight";
    EXPECT_EQ(span.hundredthsTo(0.30), 40);
    EXPECT_EQ(span.hundredthsTo(0.30), 40) << "the same reading again is no second wrap";
}

// The first tick after the start reading whose reading is exactly `hundredths` later, if
// one comes within a minute.
int64_t tickReadingExactly(int64_t startTick, int64_t hundredths) {
    const int64_t start = clock::hundredthsAtTick(startTick);
    for (int64_t tick = startTick + 1; tick < startTick + 1200; ++tick) {
        if (clock::hundredthsAtTick(tick) - start == hundredths) {
            return tick;
        }
    }
    return -1;
}

// A note's wait ends on the reading that reaches its duration; the phase pauses wait for one
// beyond it. Both start from a reading taken before the work they follow.
TEST(NamedWaits, ReachingEndsOnTheExactReadingAndMoreThanOneTickLater) {
    for (const double seconds : {0.22, 0.5, 1.1}) {
        const auto hundredths = static_cast<int64_t>(seconds * 100 + 0.5);
        // Start readings are taken at ticks from noon on, until one has an exact reading.
        int64_t startDelay = 0;
        int64_t exact = -1;
        const int64_t noonTick = clock::ticksAfterNs(static_cast<int64_t>(noon * 1e9));
        for (; startDelay < 40 && exact < 0; ++startDelay) {
            exact = tickReadingExactly(noonTick + startDelay, hundredths);
        }
        ASSERT_GE(exact, 0) << seconds;
        --startDelay;

        for (const bool reaching : {true, false}) {
            HeadlessPlatform platform(scriptOptions(""));
            while (ticksNow(platform, noon) < noonTick + startDelay) {
                platform.timeOfDay();
            }
            const double start = platform.timeOfDay();
            if (reaching) {
                waitReachingSince(platform, start, seconds);
            } else {
                waitMoreThanSince(platform, start, seconds);
            }
            EXPECT_EQ(ticksNow(platform, noon), reaching ? exact : exact + 1)
                << seconds << (reaching ? " reached" : " more than");
        }
    }
}

TEST(NamedWaits, MoreThanSinceCountsTheWorkSinceTheStartReading) {
    HeadlessPlatform platform(scriptOptions(""));
    platform.timeOfDay();
    const int64_t before = ticksNow(platform, noon);
    const double start = platform.timeOfDay();
    waitSeconds(platform, 0.1);
    waitMoreThanSince(platform, start, 0.3);
    EXPECT_EQ(ticksNow(platform, noon) - before, 6) << "as long as one pause of 0.3 s";
}

// Each wait takes its own fresh-click reading first, as the blink does once for all its waits.
bool waitUnlessFreshClick(Platform& platform, double seconds) {
    FreshLeftClick click(platform);
    return waitUnlessLeftClick(platform, click, seconds);
}

TEST(NamedWaits, UnlessLeftClickEndsEarlyOnlyOnAClick) {
    HeadlessPlatform quiet(scriptOptions("wait 2\n"));
    EXPECT_TRUE(waitUnlessFreshClick(quiet, 0.5));
    EXPECT_GT(quiet.monotonicNs(), 500'000'000);

    HeadlessPlatform clicked(scriptOptions("wait 0.2\nclick 10 10\nwait 2\n"));
    EXPECT_FALSE(waitUnlessFreshClick(clicked, 1.0));
    EXPECT_LT(clicked.monotonicNs(), 400'000'000);

    HeadlessPlatform right(scriptOptions("wait 0.1\ndown right\nwait 0.1\nup right\nwait 2\n"));
    EXPECT_TRUE(waitUnlessFreshClick(right, 0.5)) << "the right button does not end it";

    HeadlessPlatform held(scriptOptions("down\nwait 0.3\nup\nwait 0.2\nclick 10 10\nwait 2\n"));
    held.mouseRead();  // the press arrives before the wait
    EXPECT_FALSE(waitUnlessFreshClick(held, 1.0));
    EXPECT_GT(held.monotonicNs(), 500'000'000) << "ended by the fresh click, not the held one";
}

TEST(NamedWaits, ClickOrKeyEndsOnTheLeftButtonOrTakesAKey) {
    HeadlessPlatform clicked(
        scriptOptions("wait 0.1\ndown right\nup right\nclick 300 200\nwait 1\n"));
    const MouseState click = waitForClickOrKey(clicked);
    EXPECT_EQ(click.buttons, 1);
    EXPECT_EQ(click.x, 300);
    EXPECT_EQ(click.y, 200);

    HeadlessPlatform typed(scriptOptions("wait 0.1\nkey a\nkey b\nwait 1\n"));
    EXPECT_EQ(waitForClickOrKey(typed).buttons, 0);
    const std::optional<Key> next = typed.readKey();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->code, 'b') << "the key that ended the wait was taken, the next one kept";
}

// The winning click may still be held when the wait after a won match begins.
TEST(NamedWaits, FreshClickOrKeyWaitsForAHeldButtonToBeLetGo) {
    HeadlessPlatform held(scriptOptions("down\nwait 0.5\nup\nwait 0.5\nclick 10 10\nwait 2\n"));
    held.mouseRead();  // the press arrives
    waitForFreshClickOrKey(held);
    EXPECT_GT(held.monotonicNs(), 1'000'000'000) << "ended by the fresh click, not the held one";

    HeadlessPlatform typed(scriptOptions("down\nwait 0.3\nkey a\nwait 2\n"));
    typed.mouseRead();
    waitForFreshClickOrKey(typed);
    EXPECT_LT(typed.monotonicNs(), 600'000'000) << "a key ends it while the button is held";
}

}  // namespace
}  // namespace vorn::test
