// The monthly ranking, the player ranking and the decoy refill.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/Random.h"
#include "scores/Ranking.h"
#include "scores/ScoreRules.h"

namespace vorn::test {
namespace {

// Monthly rows 1..10 with the given scores, named "r1".."r10".
HighScoreTable monthly(std::initializer_list<int32_t> scores) {
    HighScoreTable table;
    // Rows count from 1. A shorter list leaves the remaining rows at their defaults.
    int i = 1;
    for (int32_t score : scores) {
        const std::string number = std::to_string(i);  // named: see HighScoreFile.cpp
        table.row(i).monthName = "r" + number;
        table.row(i).monthScore = score;
        ++i;
    }
    return table;
}

// Player rows 1..10 with the given bests, named "p1".."p10".
HighScoreTable players(std::initializer_list<int32_t> bests) {
    HighScoreTable table;
    int i = 1;
    for (int32_t best : bests) {
        HighScoreEntry& row = table.row(i);
        const std::string number = std::to_string(i);  // named: see HighScoreFile.cpp
        row.name = "p" + number;
        row.bestScore = best;
        // The running score identifies the original row, for example 30 for p3, so a test can see
        // whether an entry moved as a whole.
        row.savedRunningScore = 10 * i;
        row.savedLevel = 2;
        ++i;
    }
    return table;
}

// The ten names are joined with single blanks, empty ones included. Two names therefore end in
// eight blanks, one for each of rows 3 to 10.
std::string monthlyNames(const HighScoreTable& table) {
    std::string names;
    for (int i = 1; i <= 10; ++i) {
        names += (i > 1 ? " " : "") + table.row(i).monthName;
    }
    return names;
}

std::string playerNames(const HighScoreTable& table) {
    std::string names;
    for (int i = 1; i <= 10; ++i) {
        names += (i > 1 ? " " : "") + table.row(i).name;
    }
    return names;
}

TEST(RankMonthly, AnyPositiveResultTopsAnEmptyRanking) {
    HighScoreTable table;
    // The rows of a new table hold the score 0, which 5 beats.
    EXPECT_EQ(insertMonthlyResult(table, "ABC", 5), 1);
    EXPECT_EQ(table.row(1).monthName, "ABC");
    EXPECT_EQ(table.row(1).monthScore, 5);
}

TEST(RankMonthly, AnEqualOlderResultStaysAbove) {
    HighScoreTable table = monthly({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    // r3 also has 700 and keeps row 3, so the new result takes row 4. The rows below move down
    // one, r10 with 50 drops out, and r9 with 100 becomes the last.
    EXPECT_EQ(insertMonthlyResult(table, "new", 700), 4);
    EXPECT_EQ(monthlyNames(table), "r1 r2 r3 new r4 r5 r6 r7 r8 r9");
    EXPECT_EQ(table.row(10).monthScore, 100);
}

TEST(RankMonthly, AResultEqualToRowTenDoesNotEnter) {
    HighScoreTable table = monthly({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    const HighScoreTable before = table;
    // 50 does not beat the 50 in row 10, so the table stays untouched; one point more is enough to
    // enter.
    EXPECT_EQ(insertMonthlyResult(table, "new", 50), noHighlightRow);
    EXPECT_EQ(table, before);
    EXPECT_EQ(insertMonthlyResult(table, "new", 51), 10);
}

TEST(RankMonthly, OnePlayerCanHoldSeveralRows) {
    HighScoreTable table;
    insertMonthlyResult(table, "ABC", 300);
    // The monthly ranking does not look for the name: 500 goes in above the same player's 300 and
    // both stay.
    insertMonthlyResult(table, "ABC", 500);
    EXPECT_EQ(monthlyNames(table), "ABC ABC        ");
    EXPECT_EQ(table.row(1).monthScore, 500);
}

TEST(RankPlayer, AKnownPlayerBelowTheirBestOnlyUpdatesTheLevel) {
    HighScoreTable table = players({900, 800, 700});
    HighScoreTable expected = table;
    expected.row(2).savedLevel = 4;
    // The values are name, final score, running score and level. 800 equals the stored best and is
    // no improvement, so the running score 5 is discarded while level 4 is kept.
    const PlayerRanking ranking = insertPlayerResult(table, {"p2", 800, 5, 4});
    EXPECT_EQ(ranking.highlightRow, noHighlightRow);
    EXPECT_TRUE(ranking.playerWasKnown);
    EXPECT_EQ(table, expected);
}

TEST(RankPlayer, AKnownPlayerMovesUpPastTheBestsTheyBeat) {
    HighScoreTable table = players({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    // p4 leaves row 4 and enters row 1, so p1 to p3 each move down one. The rows below the old
    // place do not move, and p10 is not pushed out.
    const PlayerRanking ranking = insertPlayerResult(table, {"p4", 950, 77, 3});
    EXPECT_EQ(ranking.highlightRow, 1);
    EXPECT_EQ(playerNames(table), "p4 p1 p2 p3 p5 p6 p7 p8 p9 p10");
    EXPECT_EQ(table.row(1).bestScore, 950);
    EXPECT_EQ(table.row(1).savedRunningScore, 77);
    EXPECT_EQ(table.row(1).savedLevel, 3);
    EXPECT_EQ(table.row(4).savedRunningScore, 30);  // p3 moved with its whole entry
}

TEST(RankPlayer, AKnownPlayerInRowTenBelowRowNineStaysInRowTen) {
    HighScoreTable table = players({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    // 60 beats the player's own 50 but not the 100 of p9, so the entry is updated where it stands
    // and still highlighted.
    const PlayerRanking ranking = insertPlayerResult(table, {"p10", 60, 1, 2});
    EXPECT_EQ(ranking.highlightRow, 10);
    EXPECT_EQ(playerNames(table), "p1 p2 p3 p4 p5 p6 p7 p8 p9 p10");
    EXPECT_EQ(table.row(10).bestScore, 60);
}

TEST(RankPlayer, ANewPlayerMustBeatRowTen) {
    HighScoreTable table = players({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    const HighScoreTable before = table;
    PlayerRanking ranking = insertPlayerResult(table, {"new", 50, 1, 2});
    EXPECT_EQ(ranking.highlightRow, noHighlightRow);
    EXPECT_FALSE(ranking.playerWasKnown);
    EXPECT_EQ(table, before);

    // 450 lies between the 500 of p5 and the 400 of p6, which gives row 6. A new player adds an
    // entry, so p10 falls out.
    ranking = insertPlayerResult(table, {"new", 450, 1, 2});
    EXPECT_EQ(ranking.highlightRow, 6);
    EXPECT_EQ(playerNames(table), "p1 p2 p3 p4 p5 new p6 p7 p8 p9");
}

TEST(RankPlayer, NamesCompareExactly) {
    HighScoreTable table = players({900});
    // "P1" differs from "p1" in case, so it counts as a new player and lands in row 2 below 900.
    EXPECT_FALSE(insertPlayerResult(table, {"P1", 100, 0, 2}).playerWasKnown);
    EXPECT_EQ(playerNames(table), "p1 P1        ");
}

TEST(RefillDecoyFlags, RedrawsTheSixteenDecoysAndKeepsTheCounter) {
    HighScoreTable table;
    // The counter is stored before the refill, so reading it back at the end shows that the refill
    // left its four flags alone.
    storeCounter(table, 0b1010);
    Random random;
    double next = 0.0;
    // `next` is captured by reference and flips between 0.75 and 0.25 with each draw, so half of
    // the 16 decoys, 8, become 1.
    random.inject([&next] { return next = next < 0.5 ? 0.75 : 0.25; });  // 1, 0, 1, ...
    refillDecoyFlags(table, random);
    int ones = 0;
    for (int position = 0; position < 20; ++position) {
        if (!isCounterFlag(position)) {
            ones += checkFlag(table, position);
        }
    }
    EXPECT_EQ(ones, 8);
    EXPECT_EQ(storedCounterValue(table), 0b1010);
}

}  // namespace
}  // namespace vorn::test
