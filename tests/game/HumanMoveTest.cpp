// The human's move input: which presses count as a click, and which cell a pixel selects.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/MatchHarness.h"

namespace vorn::test {
namespace {

struct ClickCase {
    const char* name;
    std::string input;  // after the move input has begun
    std::string firstHumanStone;
};

void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

class HumanMoveInput : public MatchHarness, public ::testing::WithParamInterface<ClickCase> {};

// A human stone stands at (5, 5); the first match turn at level 2 waits for the click.
TEST_P(HumanMoveInput, TakesTheFirstLeftClickAloneOnAnEmptyCell) {
    const ClickCase& c = GetParam();
    const std::string script = "until HumanInput\nwait 0.1\n" + c.input + "\nuntil TurnStart\n";
    const int status = run(script, Phase::turnStart, [](Game& game) {
        game.settings.level = 2;
        game.settings.playerName = "Alice";
        game.board.clear();
        game.board.set(5, 5, CellHuman);
    });
    EXPECT_EQ(status, 0) << failure();
    const auto stones = tracedWith("human ");
    ASSERT_FALSE(stones.empty());
    EXPECT_EQ(stones.front(), c.firstHumanStone);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, HumanMoveInput,
    ::testing::Values(
        ClickCase{"FirstPixelOfCellOne", "click 2 2", "human 1 1"},
        ClickCase{"LastPixelOfCellOne", "click 21 21", "human 1 1"},
        ClickCase{"FirstPixelOfCellTwo", "click 22 22", "human 2 2"},
        ClickCase{"BottomRightPixel", "click 639 479", "human 32 24"},
        ClickCase{"LeftmostPixelOfColumn32", "click 622 462", "human 32 24"},
        // Column 0 and row 0 hold no code: rejected like a stone, and the wait goes on.
        ClickCase{"LeftEdgeStripIsNoCell", "click 1 100\nwait 1\nclick 200 200", "human 10 10"},
        ClickCase{"TopEdgeStripIsNoCell", "click 100 0\nwait 1\nclick 200 200", "human 10 10"},
        ClickCase{"OccupiedCellIsRejected", "click 91 90\nwait 1\nclick 200 200", "human 10 10"},
        // Pressed and released before the game read the mouse, then the pointer moved on.
        ClickCase{"QuickClickLandsWhereItWasMade", "wait 0.4\nmove 311 230\ndown\nup\nmove 471 390",
                  "human 16 12"},
        ClickCase{"RightButtonIsNoClick",
                  "move 300 300\ndown right\nwait 0.2\nup right\nclick 200 200", "human 10 10"},
        // The left button with the right one held is no click; once the right one is let go,
        // the left one alone is.
        ClickCase{"BothButtonsAreNoClick",
                  "move 300 300\ndown right\ndown left\nwait 0.2\nup left\nup right\nwait "
                  "0.2\nclick 200 200",
                  "human 10 10"},
        ClickCase{"LeftButtonAloneOnceTheOtherIsLetGo",
                  "move 300 300\ndown right\ndown left\nwait 0.2\nup right\nwait 0.2\nup left",
                  "human 15 15"}),
    [](const ::testing::TestParamInfo<ClickCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace vorn::test
