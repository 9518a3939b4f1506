// Pattern evaluation: worked directions, single-direction rule cases, marks and final bonuses.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "opponent/Evaluation.h"
#include "opponent/TestPositions.h"

namespace vorn {
namespace {

using test::constantRandom;

struct DirectionCase {
    const char* name;
    const char* forward;
    const char* backward;
    int32_t turnNumber;
    int32_t fourBonusHold;
    double random;
    int32_t score;
    int32_t humanThreats;
    int32_t computerThreats;
    DirectionEnd end;
};

// Test listings name the case instead of dumping its bytes.
void PrintTo(const DirectionCase& c, std::ostream* out) {
    *out << c.name << ": F " << c.forward << ", B " << c.backward;
}

class SingleDirection : public testing::TestWithParam<DirectionCase> {};

TEST_P(SingleDirection, ScoresAndCountsAsTheRulesSay) {
    const DirectionCase& c = GetParam();
    const auto random = constantRandom(c.random);
    const EvaluationContext context{c.turnNumber, c.fourBonusHold, random};
    CellEvaluation cell;
    EXPECT_EQ(evaluateDirection(cell, Ray::of(c.forward), Ray::of(c.backward), context), c.end);
    EXPECT_EQ(cell.score, c.score);
    EXPECT_EQ(cell.humanThreats, c.humanThreats);
    EXPECT_EQ(cell.computerThreats, c.computerThreats);
}

constexpr DirectionEnd skipped = DirectionEnd::Skipped;
constexpr DirectionEnd tail = DirectionEnd::TailRun;

INSTANTIATE_TEST_SUITE_P(
    Rules, SingleDirection,
    testing::Values(
        // The two directions worked through by hand.
        DirectionCase{"OpenHumanThreeBlocked", "11100", "00000", 12, 0, 0.5, 457016, 1, 0, tail},
        DirectionCase{"ComputerGapFour", "20000", "22000", 4, 0, 0.5, 2490012, 0, 1, tail},
        DirectionCase{"P1GapStone", "00200", "00000", 12, 0, 0.5, 20, 0, 0, skipped},
        DirectionCase{"P1NeedsNoHumanBehind", "00200", "10000", 12, 0, 0.5, 7, 0, 0, skipped},
        DirectionCase{"P3OffBoard", "99999", "22220", 12, 0, 0.5, 0, 0, 0, skipped},
        DirectionCase{"EmptyThenOffBoardMatchesNothing", "09999", "00000", 12, 0, 0.5, 0, 0, 0,
                      tail},
        DirectionCase{"Z1Z2Z4", "01000", "11000", 12, 0, 0.5, 71, 0, 0, tail},
        DirectionCase{"Z5Z7", "01100", "10000", 12, 0, 0.5, 445, 1, 0, tail},
        DirectionCase{"Z21WhileNoHold", "02220", "00000", 12, 0, 0.5, 490045, 0, 1, tail},
        DirectionCase{"Z21HeldBack", "02220", "00000", 12, 2, 0.5, 445, 0, 1, tail},
        DirectionCase{"Z16Z17", "02200", "20000", 12, 0, 0.5, 500500, 0, 1, tail},
        DirectionCase{"H27ReplacesScore", "11110", "00000", 20, 0, 0.0, 6000000, 0, 0, tail},
        DirectionCase{"H18ThenH20", "11000", "11000", 10, 0, 0.0, 6000070, 1, 0, tail},
        // H1 rounds half to even: 16.5 -> 16 and 15.5 -> 16.
        DirectionCase{"H1HalfDown", "12000", "00000", 12, 0, 0.5, 16 + 4, 0, 0, tail},
        DirectionCase{"H1HalfUp", "12000", "00000", 14, 0, 0.5, 16 + 4, 0, 0, tail},
        DirectionCase{"H1LateGameNegative", "12000", "00000", 200, 0, 0.0, -90 + 4, 0, 0, tail},
        DirectionCase{"C11GapOnly", "20200", "02000", 7, 0, 0.5, 457, 0, 0, tail},
        DirectionCase{"C23C24", "22200", "00000", 5, 0, 0.5, 1507005, 0, 1, tail},
        DirectionCase{"C29Wins", "22220", "10000", 5, 0, 0.5, 20000000, 0, 0, tail},
        DirectionCase{"C20C21OneThreat", "22020", "00000", 8, 0, 0.5, 490418, 0, 1, tail},
        DirectionCase{"C4Ends", "22220", "20200", 5, 0, 0.5, 500005, 0, 1, tail}),
    [](const testing::TestParamInfo<DirectionCase>& caseInfo) { return caseInfo.param.name; });

EvaluationContext contextFor(int32_t turnNumber, const std::function<double()>& random) {
    return EvaluationContext{turnNumber, 0, random};
}

TEST(EvaluationMarks, FourLinkOfOneDirectionSuppressesTheGapThreatOfALaterOne) {
    const auto random = constantRandom(0.5);
    const EvaluationContext context = contextFor(12, random);
    CellEvaluation cell;
    evaluateDirection(cell, Ray::of("20000"), Ray::of("22000"), context);  // C2 counts a link
    const int32_t threatsBefore = cell.computerThreats;
    const int32_t scoreBefore = cell.score;
    evaluateDirection(cell, Ray::of("20000"), Ray::of("22100"), context);  // C7 only scores
    EXPECT_EQ(cell.computerThreats, threatsBefore);
    EXPECT_EQ(cell.score - scoreBefore, 12 + 500 + 489500 + 8);
}

TEST(EvaluationMarks, GapPairSeenFromBothEndsCountsOnce) {
    const auto random = constantRandom(0.0);
    const EvaluationContext context = contextFor(20, random);
    CellEvaluation cell;
    evaluateDirection(cell, Ray::of("10000"), Ray::of("10000"), context);
    EXPECT_EQ(cell.humanThreats, 1);
    evaluateDirection(cell, Ray::of("10000"), Ray::of("10000"), context);
    EXPECT_EQ(cell.humanThreats, 1);
    EXPECT_EQ(cell.humanGapPairs, 0);
}

TEST(EvaluationMarks, BlockThenWinInALaterDirectionRaisesTheWinFlag) {
    const auto random = constantRandom(0.5);
    const EvaluationContext context = contextFor(20, random);
    CellEvaluation cell;
    evaluateDirection(cell, Ray::of("11110"), Ray::of("00000"), context);
    EXPECT_EQ(cell.score, 6000000);
    EXPECT_EQ(cell.computerWinFound, 0);
    evaluateDirection(cell, Ray::of("22220"), Ray::of("00000"), context);
    EXPECT_EQ(cell.score, 20000000);
    EXPECT_EQ(cell.computerWinFound, 1);
}

TEST(EvaluationMarks, WinThenBlockKeepsTheWinFlagButLosesTheScore) {
    const auto random = constantRandom(0.5);
    const EvaluationContext context = contextFor(20, random);
    CellEvaluation cell;
    evaluateDirection(cell, Ray::of("22220"), Ray::of("00000"), context);
    evaluateDirection(cell, Ray::of("11110"), Ray::of("00000"), context);
    EXPECT_EQ(cell.score, 6000000);
    EXPECT_EQ(cell.computerWinFound, 1);
}

RayTable raysAllEmpty() {
    RayTable rays;
    for (int direction : directionOrder) {
        rays.rays[static_cast<size_t>(direction)] = Ray::of("00000");
    }
    return rays;
}

TEST(EvaluateCell, EmptySurroundingsScoreSevenPerDirectionPlusTheEarlyBonus) {
    const auto high = constantRandom(0.99);
    EXPECT_EQ(evaluateCell(raysAllEmpty(), contextFor(10, high)).score, 56);
    EXPECT_EQ(evaluateCell(raysAllEmpty(), contextFor(9, high)).score, 56 + 11);
    const auto zero = constantRandom(0.0);
    EXPECT_EQ(evaluateCell(raysAllEmpty(), contextFor(1, zero)).score, 56);
}

TEST(EvaluateCell, FiveHumanStonesStopTheEvaluation) {
    RayTable rays = raysAllEmpty();
    rays.rays[7] = Ray::of("11111");
    const auto random = constantRandom(0.5);
    const CellVerdict verdict = evaluateCell(rays, contextFor(20, random));
    EXPECT_TRUE(verdict.humanFive);
}

TEST(EvaluateCell, SingleHumanThreatAboveThreeHundredThousandEarnsTheExtra) {
    RayTable rays = raysAllEmpty();
    rays.rays[7] = Ray::of("11100");  // worked direction: 457 016 with one threat and one four
    const auto random = constantRandom(0.5);
    const CellVerdict verdict = evaluateCell(rays, contextFor(12, random));
    EXPECT_EQ(verdict.score, 457016 + 7 * 7 + 100 + 100 + 3000);
    EXPECT_EQ(verdict.candidateFlags, 0);
}

TEST(FinalAdjustments, DoubleThreatsOfBothSidesSetBothFlags) {
    const auto random = constantRandom(0.0);
    CellEvaluation cell;
    cell.humanThreats = 2;
    cell.humanFours = 1;
    cell.computerThreats = 2;
    applyFinalAdjustments(cell, contextFor(20, random));
    EXPECT_EQ(cell.score, 120000 + 30000 + 135000);
    EXPECT_EQ(cell.humanDouble + cell.computerDouble, 2);
}

TEST(FinalAdjustments, EarlyBonusFloorsTowardsMinusInfinity) {
    const auto random = constantRandom(0.5);
    CellEvaluation cell;
    cell.score = -7;
    applyFinalAdjustments(cell, contextFor(5, random));
    EXPECT_EQ(cell.score, -8);
}

}  // namespace
}  // namespace vorn
