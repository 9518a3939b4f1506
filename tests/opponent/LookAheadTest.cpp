// Look-ahead: threat counts, the fork bonuses with their rounding, and the board left intact.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "opponent/LookAhead.h"
#include "opponent/TestPositions.h"
#include "opponent/WindowThreatMap.h"

namespace vorn::test {
namespace {

using test::placeLine;

struct ThreatCase {
    const char* name;
    const char* forward;
    const char* backward;
    ThreatCount expected;
};

void PrintTo(const ThreatCase& c, std::ostream* out) {
    *out << c.name << ": F " << c.forward << ", B " << c.backward;
}

class CountThreatsOneLine : public testing::TestWithParam<ThreatCase> {};

// The line is given in one direction; its opposite is the backward ray, every other ray empty.
TEST_P(CountThreatsOneLine, CountsBothEndsOfTheLine) {
    const ThreatCase& c = GetParam();
    RayTable rays;
    for (int direction : directionOrder) {
        rays.rays[static_cast<size_t>(direction)] = Ray::of("00000");
    }
    rays.rays[7] = Ray::of(c.forward);
    rays.rays[1] = Ray::of(c.backward);
    EXPECT_EQ(countThreats(rays), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CountThreatsOneLine,
    testing::Values(
        // (1,0): K4 counts "0 2 2 0"; (-1,0) sees F "0 0" and is skipped.
        ThreatCase{"OpenTwoBeyondGap", "02200", "00000", {1, 0}},
        // K3 counts the group and marks it, so K5 does not count it again as a four.
        ThreatCase{"GroupOnBothSides", "02220", "20000", {1, 0}},
        ThreatCase{"FourMadeBeyondGap", "02220", "00000", {1, 1}},
        // K10 from both ends: the tail takes the second sighting back.
        ThreatCase{"GapPairFromBothEnds", "20000", "20000", {1, 0}},
        // K16 ends the direction; (-1,0) is empty.
        ThreatCase{"ThreeBeside", "22200", "00000", {1, 0}},
        ThreatCase{"HumanNeighbourIsSkipped", "12222", "00000", {0, 0}},
        // K11 counts and K12 takes it back; the one threat left is K2 seen from behind.
        ThreatCase{"SplitThreeSeenFromBothSides", "20200", "02000", {1, 0}}),
    [](const testing::TestParamInfo<ThreatCase>& caseInfo) { return caseInfo.param.name; });

TEST(SwapSides, ExchangesTheStonesAndLeavesEmptyCells) {
    Board board = test::boardWith({{1, 1, CellHuman}, {32, 24, CellComputer}});
    swapSides(board);
    EXPECT_EQ(board.at(1, 1), CellComputer);
    EXPECT_EQ(board.at(32, 24), CellHuman);
    EXPECT_EQ(board.at(2, 2), CellEmpty);
    swapSides(board);
    EXPECT_EQ(board, test::boardWith({{1, 1, CellHuman}, {32, 24, CellComputer}}));
}

// Two open twos of `code` meeting at (10, 10): one more stone there makes a fork.
Board forkShape(char code) {
    Board board = test::boardWith({});
    placeLine(board, 12, 10, 1, 0, 2, code);
    placeLine(board, 10, 12, 0, 1, 2, code);
    return board;
}

MatchState wholeBoardWindow() {
    MatchState match;
    match.searchMinX = 1;
    match.searchMaxX = 32;
    match.searchMinY = 1;
    match.searchMaxY = 24;
    return match;
}

// One short-listed cell far from the shape, so it changes no count near it.
OpponentState oneEntry(int32_t score) {
    OpponentState opponent;
    opponent.shortList[1] = {25, 20, score, 0};
    opponent.shortListCount = 1;
    opponent.firstPassThreatTotal = 1000;  // keeps threatGrowthSeen down
    return opponent;
}

struct ScalingCase {
    const char* name;
    char shapeCode;
    int32_t level;
    int32_t score;
    int32_t total;
};

void PrintTo(const ScalingCase& c, std::ostream* out) {
    *out << c.name << ": level " << c.level << ", first-pass score " << c.score;
}

class LookAheadScaling : public testing::TestWithParam<std::tuple<ScalingCase, LookAheadMethod>> {};

TEST_P(LookAheadScaling, ScalesBySinglePrecisionFactorsRoundedHalfToEven) {
    const auto& [c, method] = GetParam();
    Board board = forkShape(c.shapeCode);
    const Board before = board;
    MatchState match = wholeBoardWindow();
    OpponentState opponent = oneEntry(c.score);
    runLookAhead(board, match, opponent, c.level, method);
    EXPECT_EQ(opponent.shortList[1].lookAheadTotal, c.total);
    EXPECT_EQ(board, before);
}

INSTANTIATE_TEST_SUITE_P(
    Bonuses, LookAheadScaling,
    testing::Combine(
        testing::Values(
            // Own fork: (100 000 + 850) x 1.149999976158142 = 115 977.4976.
            ScalingCase{"OwnForkScaled", CellComputer, 3, 100000, 115977},
            ScalingCase{"OwnForkBelowThreshold", CellComputer, 3, 99999, 100849},
            // The human's fork taken away: (100 550 + 300) x 1.0299999713897705 = 103 875.497.
            ScalingCase{"MirroredForkScaled", CellHuman, 4, 100550, 103875},
            ScalingCase{"NoMirroredPassAtLevelThree", CellHuman, 3, 100550, 100550}),
        testing::Values(LookAheadMethod::direct, LookAheadMethod::incremental)),
    [](const auto& caseInfo) {
        return std::string(std::get<0>(caseInfo.param).name) +
               test::methodName(std::get<1>(caseInfo.param));
    });

// A fork that completes a four at the top (a three and a two meeting at (fourX, 6)) and a
// plain fork of two twos meeting at (plainX, 16); the plain fork's last stone, (plainX, 19),
// is left for the trial stone.
Board twoForks(int32_t fourX, int32_t plainX) {
    Board board = test::boardWith({});
    placeLine(board, fourX + 2, 6, 1, 0, 3, CellComputer);
    placeLine(board, fourX, 8, 0, 1, 2, CellComputer);
    placeLine(board, plainX + 2, 16, 1, 0, 2, CellComputer);
    board.set(plainX, 18, CellComputer);
    return board;
}

struct ForkOrderCase {
    const char* name;
    int32_t fourX;
    int32_t plainX;
    int32_t forkFound;
};

void PrintTo(const ForkOrderCase& c, std::ostream* out) {
    *out << c.name << ": forkFound " << c.forkFound;
}

class ThreatScanForkOrder : public testing::TestWithParam<ForkOrderCase> {};

TEST_P(ThreatScanForkOrder, LastForkCellInScanOrderDecides) {
    const ForkOrderCase& c = GetParam();
    const Board withoutTrial = twoForks(c.fourX, c.plainX);
    Board withTrial = withoutTrial;
    withTrial.set(c.plainX, 19, CellComputer);
    const MatchState match = wholeBoardWindow();
    EXPECT_EQ(threatScan(withTrial, match).forkFound, c.forkFound);
    WindowThreatMap map(withoutTrial, match);
    EXPECT_EQ(map.withComputerStoneAt(c.plainX, 19), threatScan(withTrial, match));
}

INSTANTIATE_TEST_SUITE_P(Forks, ThreatScanForkOrder,
                         testing::Values(ForkOrderCase{"PlainForkLast", 5, 20, 1},
                                         ForkOrderCase{"FourForkLast", 20, 5, 2}),
                         [](const testing::TestParamInfo<ForkOrderCase>& caseInfo) {
                             return caseInfo.param.name;
                         });

TEST(LookAhead, ForkWithoutFourHoldsTheFourBonusesForTwoMoves) {
    Board board = forkShape(CellComputer);
    MatchState match = wholeBoardWindow();
    OpponentState opponent = oneEntry(5000);
    runLookAhead(board, match, opponent, 3);
    EXPECT_EQ(match.fourBonusHold, 2);
}

TEST(LookAhead, EqualTotalsKeepTheEarlierEntry) {
    Board board = test::boardWith({});
    MatchState match = wholeBoardWindow();
    OpponentState opponent;
    opponent.shortList[1] = {5, 5, 300, 0};
    opponent.shortList[2] = {20, 20, 300, 0};
    opponent.shortList[3] = {25, 5, 200, 0};
    opponent.shortListCount = 3;
    EXPECT_EQ(runLookAhead(board, match, opponent, 4), 1);
}

TEST(LookAhead, SingleThreatAfterGrowthEarnsOneHundredOnce) {
    // A lone computer stone next to the trial cell leaves cells with one threat each, and
    // the threat count grows over the first pass's total of 0.
    Board board = test::boardWith({{10, 10, CellComputer}});
    MatchState match = wholeBoardWindow();
    OpponentState opponent;
    opponent.shortList[1] = {11, 10, 500, 0};
    opponent.shortList[2] = {10, 11, 400, 0};
    opponent.shortListCount = 2;
    runLookAhead(board, match, opponent, 3);
    EXPECT_EQ(opponent.threatGrowthSeen, 1);
    EXPECT_EQ(opponent.shortList[1].lookAheadTotal, 600);
    EXPECT_EQ(opponent.shortList[2].lookAheadTotal, 500);
    EXPECT_EQ(opponent.singleThreatSeen, 0);
}

}  // namespace
}  // namespace vorn::test
