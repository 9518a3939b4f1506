// The mouse: the driver's visibility counter and button reports.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/Wait.h"
#include "support/ScreenText.h"
#include "support/Scripts.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

using test::scriptOptions;

enum class Call { reset, show, hide };

struct CounterCase {
    std::vector<Call> calls;
    int counter;
};

TEST(MouseCounter, FollowsTheDriversNesting) {
    const std::vector<CounterCase> cases = {
        {{Call::reset}, -1},
        {{Call::reset, Call::show}, 0},
        {{Call::reset, Call::show, Call::show}, 0},  // show never stacks above 0
        {{Call::reset, Call::show, Call::show, Call::hide}, -1},
        {{Call::reset, Call::hide, Call::hide, Call::show}, -2},
        {{Call::reset, Call::hide, Call::hide, Call::show, Call::show}, -1},
        {{Call::reset, Call::hide, Call::hide, Call::show, Call::show, Call::show}, 0},
        {{Call::show, Call::show, Call::hide, Call::reset}, -1},
    };
    for (const auto& c : cases) {
        HeadlessPlatform platform(scriptOptions(""));
        for (const Call call : c.calls) {
            if (call == Call::reset) {
                platform.mouseReset();
            }
            if (call == Call::show) {
                platform.mouseShow();
            }
            if (call == Call::hide) {
                platform.mouseHide();
            }
        }
        EXPECT_EQ(platform.mouseVisibilityCounter(), c.counter)
            << "after " << c.calls.size() << " calls";
    }
}

// Polls until the virtual clock passes `seconds`, returning every distinct button state seen.
// Like the game's timed waits, the loop reads the clock through the platform: a loop that
// reads none waits for input, past any tick.
std::vector<int> buttonStatesUntil(Platform& platform, double seconds) {
    std::vector<int> states;
    while (platform.monotonicNs() < static_cast<int64_t>(seconds * 1e9)) {
        platform.timeOfDay();
        const int buttons = platform.mouseRead().buttons;
        if (states.empty() || states.back() != buttons) {
            states.push_back(buttons);
        }
    }
    return states;
}

TEST(MouseButtons, ReportsEveryHeldButtonSoOnlyLeftAloneIsAClick) {
    HeadlessPlatform platform(
        scriptOptions("down left\ndown right\nwait 0.1\nup right\nwait 0.1\nup left\nwait 1\n"));
    EXPECT_EQ(buttonStatesUntil(platform, 0.5), (std::vector<int>{3, 1, 0}));
}

// Seen where it was made, even when the pointer moved on before the read.
TEST(MouseButtons, APressReleasedBeforeThePollIsStillSeen) {
    HeadlessPlatform platform(scriptOptions("move 30 40\ndown\nup\nmove 300 200\nwait 1\n"));
    const MouseState first = platform.mouseRead();
    EXPECT_EQ(first.buttons, 1);
    EXPECT_EQ(first.x, 30);
    EXPECT_EQ(first.y, 40);
    const MouseState after = platform.mouseRead();
    EXPECT_EQ(after.buttons, 0);
    EXPECT_EQ(after.x, 300);
    EXPECT_EQ(after.y, 200);
}

TEST(MouseButtons, ClickHoldsTheButtonForAFewTicks) {
    HeadlessPlatform platform(scriptOptions("wait 0.2\nclick 300 200\nwait 1\n"));
    EXPECT_EQ(buttonStatesUntil(platform, 0.6), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(platform.mouseRead().x, 300);
}

// A quick click whose press and release both arrive in a pump that a key read made: the
// menu and the result screen alternate mouse and key reads, and a tap must still count.
enum class Before { keyRead, twoKeyReads, keyReadThenATick };

struct QuickClickCase {
    const char* name;
    Before before;
    int buttonsSeen;
};

void PrintTo(const QuickClickCase& c, std::ostream* out) {
    *out << c.name;
}

class QuickClick : public ::testing::TestWithParam<QuickClickCase> {};

std::string quickClickName(const ::testing::TestParamInfo<QuickClickCase>& param) {
    return param.param.name;
}

TEST_P(QuickClick, IsSeenByTheNextMouseReadOfTheSameTick) {
    HeadlessPlatform platform(scriptOptions("move 30 40\ndown\nup\nwait 1\n"));
    EXPECT_FALSE(platform.readKey());
    if (GetParam().before == Before::twoKeyReads) {
        EXPECT_FALSE(platform.readKey());
    }
    if (GetParam().before == Before::keyReadThenATick) {
        waitSeconds(platform, 0.01);
    }
    const MouseState seen = platform.mouseRead();
    EXPECT_EQ(seen.buttons, GetParam().buttonsSeen);
    EXPECT_EQ(seen.x, 30);
    EXPECT_EQ(platform.mouseRead().buttons, 0) << "the release follows the read that saw it";
}

INSTANTIATE_TEST_SUITE_P(
    MouseButtons, QuickClick,
    ::testing::Values(QuickClickCase{"AfterOneKeyRead", Before::keyRead, 1},
                      QuickClickCase{"AfterTwoKeyReads", Before::twoKeyReads, 1},
                      // Nothing read the mouse while the tick lasted: no stale click later.
                      QuickClickCase{"GoneOnceTheTickMovedOn", Before::keyReadThenATick, 0}),
    quickClickName);

TEST(MouseButtons, AHeldButtonIsReleasedAtOnceOnceAReadHasSeenIt) {
    HeadlessPlatform platform(scriptOptions("down\nwait 0.2\nup\nwait 1\n"));
    EXPECT_EQ(platform.mouseRead().buttons, 1);
    while (platform.monotonicNs() < 100'000'000) {
        platform.timeOfDay();
        EXPECT_FALSE(platform.readKey());
    }
    EXPECT_EQ(platform.mouseRead().buttons, 1);
    while (platform.monotonicNs() < 200'000'000) {
        platform.timeOfDay();
        EXPECT_FALSE(platform.readKey());
    }
    EXPECT_EQ(platform.mouseRead().buttons, 0);
}

}  // namespace
}  // namespace vorn::test
