// Match points, the check digit and the stored match counter.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "scores/NumberText.h"
#include "scores/ScoreRules.h"

namespace vorn::test {
namespace {

struct PointsCase {
    const char* outcome;
    int32_t playingLevel;
    int32_t turnNumber;
    int32_t humanWon;
    int32_t computerWinFound;
    int32_t points;
};

TEST(MatchPoints, FollowTheTableOfOutcomes) {
    const PointsCase cases[] = {
        {"human's five", 2, 20, 1, 0, 1781},
        {"human's five", 4, 20, 1, 0, 7029},
        {"draw", 2, 385, 1, 0, 1416},
        {"draw", 3, 385, 1, 0, 2664},
        {"draw", 4, 385, 1, 0, 3744},
        {"computer's five", 2, 20, 0, 1, 376},
        {"computer's five", 4, 20, 0, 1, 2814},
        // Past turn 301 a win earns less than 1500 L, a loss more.
        {"late human's five", 3, 320, 1, 0, 3000 - 19 * 4},
        {"late computer's five", 2, 320, 0, 1, 1500 + 19 * 4},
        // The smallest reachable value: a computer win at level 2 in the first turn.
        {"quickest loss", 2, 1, 0, 1, 300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matchPoints(c.playingLevel, c.turnNumber, c.humanWon, c.computerWinFound),
                  c.points)
            << c.outcome << " at level " << c.playingLevel << ", turn " << c.turnNumber;
    }
}

// The check a reader of a displayed score can make: remove the fifth character (the check
// digit) and build the score again.
bool checkDigitAgrees(int32_t finalScore) {
    const std::string shown = numberText(finalScore);
    if (shown.size() < 5) {
        return false;
    }
    const int32_t runningScore = textNumber(shown.substr(0, 4) + shown.substr(5));
    return withCheckDigit(runningScore) == finalScore;
}

TEST(CheckDigit, IsInsertedAfterTheFirstThreeDigits) {
    for (int32_t running : {300, 999, 1781, 1790, 12345, 7029000, 21474836}) {
        const std::string before = numberText(running);
        const std::string after = numberText(withCheckDigit(running));
        ASSERT_EQ(after.size(), before.size() + 1) << running;
        EXPECT_EQ(after.substr(0, 4), before.substr(0, 4)) << running;
        EXPECT_EQ(after.substr(5), before.substr(4)) << running;
    }
}

TEST(CheckDigit, ATextShorterThanFourCharactersGetsItAppended) {
    // Only levels below 2 reach such running scores; the scoring still ends normally.
    EXPECT_EQ(numberText(withCheckDigit(5)).substr(0, 2), " 5");
    EXPECT_EQ(numberText(withCheckDigit(5)).size(), 3u);
    EXPECT_EQ(numberText(withCheckDigit(-1234)).size(), 6u);
    EXPECT_LT(withCheckDigit(-1234), 0);
}

TEST(CheckDigit, AgreesUntilTheTamperOffsetIsAdded) {
    // Every running score of short series, then a sweep through long ones.
    for (int32_t running = 300; running < 10'000'000; running += running < 50'000 ? 1 : 997) {
        const int32_t shown = withCheckDigit(running);
        ASSERT_TRUE(checkDigitAgrees(shown)) << running;
        ASSERT_FALSE(checkDigitAgrees(shown + tamperOffset)) << running;
    }
}

TEST(CheckDigit, TheTamperOffsetIsSeenWhereItCarriesIntoTheCheckDigit) {
    // Scores ending in a run of nines, up to the largest whose final score fits 32 bits:
    // the offset carries through them, up into the check digit and the digits before it.
    for (int64_t tail = 10; tail <= 100'000'000; tail *= 10) {
        for (int64_t head = 1; head < 1000; ++head) {
            const int64_t running = head * tail - 1;
            if (running < 300 || running >= 214'748'364) {
                continue;
            }
            const int32_t shown = withCheckDigit(static_cast<int32_t>(running));
            ASSERT_FALSE(checkDigitAgrees(shown + tamperOffset)) << running;
        }
    }
}

TEST(StoredCounter, UsesFourDistinctFlagsAndLeavesTheDecoys) {
    HighScoreTable table;
    storeCounter(table, 15);
    int setFlags = 0;
    for (int position = 0; position < 20; ++position) {
        setFlags += checkFlag(table, position);
        EXPECT_EQ(checkFlag(table, position), isCounterFlag(position) ? 1 : 0) << position;
    }
    EXPECT_EQ(setFlags, 4);
    EXPECT_EQ(storedCounterValue(table), 15);
}

TEST(StoredCounter, AnyChangeOfOneCounterFieldDisagrees) {
    for (int32_t counter = 0; counter < 16; ++counter) {
        HighScoreTable table;
        storeCounter(table, counter);
        ASSERT_FALSE(storedCounterDisagrees(table, counter));
        for (int position : counterFlagPositions) {
            for (int32_t changed : {0, 1, 2, -1, 16, 1 << 30}) {
                HighScoreTable edited = table;
                if (checkFlag(edited, position) == changed) {
                    continue;
                }
                checkFlag(edited, position) = changed;
                EXPECT_TRUE(storedCounterDisagrees(edited, counter))
                    << "counter " << counter << ", field " << position << " = " << changed;
            }
        }
    }
}

TEST(StoredCounter, WrapsAfterSixteenMatchesAndKeepsAgreeing) {
    HighScoreTable table;
    int32_t counter = 0;
    for (int match = 1; match <= 40; ++match) {
        ASSERT_FALSE(storedCounterDisagrees(table, counter)) << match;
        counter = nextMatchCounter(counter);
        storeCounter(table, counter);
        EXPECT_EQ(counter, match % 16);
    }
}

}  // namespace
}  // namespace vorn::test
