// The mouse: the driver's visibility counter, button reports and pixel-to-cell conversion.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessFixture.h"
#include "platform/Mouse.h"

namespace vorn {
namespace {

using testing::scriptOptions;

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
            if (call == Call::reset)
                platform.mouseReset();
            if (call == Call::show)
                platform.mouseShow();
            if (call == Call::hide)
                platform.mouseHide();
        }
        EXPECT_EQ(platform.mouseVisibilityCounter(), c.counter)
            << "after " << c.calls.size() << " calls";
    }
}

// Polls until the virtual clock passes `seconds`, returning every distinct button state seen.
std::vector<int> buttonStatesUntil(Platform& platform, double seconds) {
    std::vector<int> states;
    while (platform.monotonicNs() < static_cast<int64_t>(seconds * 1e9)) {
        const int buttons = platform.mouseRead().buttons;
        if (states.empty() || states.back() != buttons)
            states.push_back(buttons);
    }
    return states;
}

TEST(MouseButtons, ReportsEveryHeldButtonSoOnlyLeftAloneIsAClick) {
    HeadlessPlatform platform(
        scriptOptions("down left\ndown right\nwait 0.1\nup right\nwait 0.1\nup left\nwait 1\n"));
    EXPECT_EQ(buttonStatesUntil(platform, 0.5), (std::vector<int>{3, 1, 0}));
}

TEST(MouseButtons, APressReleasedBeforeThePollIsStillSeen) {
    HeadlessPlatform platform(scriptOptions("move 30 40\ndown\nup\nwait 1\n"));
    const MouseState first = platform.mouseRead();
    EXPECT_EQ(first.buttons, 1);
    EXPECT_EQ(first.x, 30);
    EXPECT_EQ(first.y, 40);
    EXPECT_EQ(platform.mouseRead().buttons, 0);
}

TEST(MouseButtons, ClickHoldsTheButtonForAFewTicks) {
    HeadlessPlatform platform(scriptOptions("wait 0.2\nclick 300 200\nwait 1\n"));
    EXPECT_EQ(buttonStatesUntil(platform, 0.6), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(platform.mouseRead().x, 300);
}

struct CellCase {
    int x, y;
    CellPosition cell;
};

TEST(PixelToCell, EdgesOfTheBoardAndTheScreen) {
    const CellCase cases[] = {
        {0, 100, {0, 5}},     {1, 1, {0, 0}},       {2, 2, {1, 1}},
        {21, 21, {1, 1}},     {22, 22, {2, 2}},     {621, 461, {31, 23}},
        {622, 462, {32, 24}}, {639, 479, {32, 24}}, {0, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pixelToCell(c.x, c.y), c.cell) << "pixel " << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace vorn
