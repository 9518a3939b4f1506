// Pattern evaluation: marks and links across directions, whole cells and the final bonuses.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "opponent/Evaluation.h"
#include "opponent/TestPositions.h"

namespace vorn::test {
namespace {

using test::constantRandom;

// Checks the scoring of a cell at three depths. evaluateDirection works a pair of rays into a
// CellEvaluation that carries its score and counters from one call to the next, evaluateCell
// covers a whole RayTable, and applyFinalAdjustments is given values set by hand. In the ray texts
// 1 is a human stone, 2 a computer stone and 0 an empty cell. A constant random source makes the
// expected scores exact.
EvaluationContext contextFor(int32_t turnNumber, const std::function<double()>& random) {
    return EvaluationContext{turnNumber, 0, random};
}

TEST(EvaluationMarks, FourLinkOfOneDirectionSuppressesTheGapThreatOfALaterOne) {
    const auto random = constantRandom(0.5);
    const EvaluationContext context = contextFor(12, random);
    CellEvaluation cell;
    evaluateDirection(cell, Ray::of("20000"), Ray::of("22000"), context);  // C2 counts a link
    // Taken between the two calls, so the checks measure the second direction alone: it adds no
    // threat but still brings 490020 points.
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
    // The same rays again stand for the pair met from its other end; the threat count stays at 1
    // and the pair counter ends at 0.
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
    // The win score replaces the 6000000 of the block; the two are not added.
    EXPECT_EQ(cell.score, 20000000);
    EXPECT_EQ(cell.computerWinFound, 1);
}

TEST(EvaluationMarks, WinThenBlockKeepsTheWinFlagButLosesTheScore) {
    const auto random = constantRandom(0.5);
    const EvaluationContext context = contextFor(20, random);
    CellEvaluation cell;
    evaluateDirection(cell, Ray::of("22220"), Ray::of("00000"), context);
    evaluateDirection(cell, Ray::of("11110"), Ray::of("00000"), context);
    // The later block overwrites the score, so the flag, not the score, tells that a win was
    // found.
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
    // Eight directions at 7 points make 56. The bonus is still there on turn 9 and gone on turn
    // 10, and a random value of 0 makes it nothing.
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
    // The seven other directions are empty and give 7 each; turn 12 is too late for the early
    // bonus, so the sum is 460265.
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
    // Rounding down takes the result to -8; cutting the fraction off towards zero would have left
    // -7.
    EXPECT_EQ(cell.score, -8);
}

}  // namespace
}  // namespace vorn::test
