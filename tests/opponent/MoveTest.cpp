// Move selection: opening replies, the endings of a move, the direct choice and the win flag.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "opponent/Opponent.h"
#include "opponent/TestPositions.h"

namespace vorn::test {
namespace {

using test::boardWith;
using test::constantRandom;
using test::placeLine;

// The tests pass turns 20, 200 and 384, late enough for the scored choice instead of a random
// opening reply. The window is opened to the whole board by hand, because boardWith and placeLine
// touch only the Board and would leave stones outside the searched area.
MatchState lateMatch(int32_t turnNumber) {
    MatchState match;
    match.turnNumber = turnNumber;
    match.searchMinX = 1;
    match.searchMaxX = 32;
    match.searchMinY = 1;
    match.searchMaxY = 24;
    return match;
}

// Two ties are needed to pin the rounding. The column follows x - 2 + 4 * random, so 0.125 gives
// 8.5 and 0.375 gives 9.5. Rounding halves up would turn the first into 9, and rounding them down
// would turn the second into 9. Both fractions are exact in binary, so the ties are real.
TEST(OpeningReply, TargetRoundsTheColumnHalfToEvenAndFloorsTheRow) {
    EXPECT_EQ(openingReplyTarget(10, 10, 0.125, 0.0).x, 8);   // 8.5 -> 8
    EXPECT_EQ(openingReplyTarget(10, 10, 0.375, 0.0).x, 10);  // 9.5 -> 10
    EXPECT_EQ(openingReplyTarget(10, 10, 0.0, 0.999).y, 11);  // never +2
    EXPECT_EQ(openingReplyTarget(10, 10, 0.0, 0.0).y, 8);
}

TEST(OpeningReply, CornerReplyStaysOnTheBoardAndOnlyItWidensTheWindow) {
    // A fixed seed keeps the 50 replies the same from run to run, so a failure can be repeated.
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const std::function<double()> random = [&] { return uniform(engine); };
    for (int run = 0; run < 50; ++run) {
        Board board = boardWith({{1, 1, CellHuman}});
        MatchState match;
        match.turnNumber = 1;
        OpponentState opponent;
        ASSERT_EQ(chooseComputerMove(board, match, opponent, 2, random, 1, 1),
                  ComputerMoveResult::stonePlaced);
        ASSERT_GE(match.lastX, 1);
        // The limits differ because the column is rounded and the row is floored: from 1, a target
        // of 2.96 becomes column 3 but row 2.
        ASSERT_LE(match.lastX, 3);
        ASSERT_GE(match.lastY, 1);
        ASSERT_LE(match.lastY, 2);
        EXPECT_EQ(board.at(match.lastX, match.lastY), CellComputer);
        EXPECT_EQ(match.searchMinX, 1);
        // The upper bounds are measured from the computer's reply, three cells beyond it, and not
        // from the human stone in the corner.
        EXPECT_EQ(match.searchMaxX, match.lastX + 3);
        EXPECT_EQ(match.searchMaxY, match.lastY + 3);
    }
}

TEST(OpeningReply, ComputerOpenedMatchAnswersAtRandomOnlyOnce) {
    MatchState match;
    match.computerStarts = 1;
    match.turnNumber = 1;
    EXPECT_TRUE(isOpeningReplyTurn(match));
    match.turnNumber = 2;
    EXPECT_FALSE(isOpeningReplyTurn(match));
    // Only the starter changes here while the turn stays 2, which shows that the last random turn
    // depends on who opened.
    match.computerStarts = 0;
    EXPECT_TRUE(isOpeningReplyTurn(match));
}

// Computer four (6..9, 10) with its left end blocked; a human four (11..14, 10) whose right
// end is blocked; and a second human four on a diagonal ending at (24, 9). The cell (10, 10)
// completes the computer's five in direction (-1, 0), then direction (1, 0) replaces its
// score by the block of the human four; (24, 9) blocks earlier and keeps its later points.
Board winLostToALaterBlock() {
    Board board = boardWith({{5, 10, CellHuman}, {15, 10, CellComputer}});
    placeLine(board, 6, 10, 1, 0, 4, CellComputer);
    placeLine(board, 11, 10, 1, 0, 4, CellHuman);
    placeLine(board, 20, 5, 1, 1, 4, CellHuman);
    return board;
}

TEST(ComputerWon, RaisedOnlyWhenThePlacedStoneCompletesFive) {
    Board board = winLostToALaterBlock();
    MatchState match = lateMatch(20);
    OpponentState opponent;
    // The last two arguments are the human's latest stone, here the end of the diagonal four.
    ASSERT_EQ(chooseComputerMove(board, match, opponent, 4, constantRandom(0.5), 23, 8),
              ComputerMoveResult::stonePlaced);
    // Two flags are told apart: computerWinFound is raised once the evaluation meets the five at
    // (10, 10), even though another cell is then played, while computerWon depends on the stone
    // really placed.
    EXPECT_EQ(match.computerWinFound, 1);
    EXPECT_NE(match.lastX, 10);
    EXPECT_EQ(match.computerWon, 0);
}

TEST(ComputerWon, RaisedForTheWinningStone) {
    Board board = boardWith({{5, 10, CellHuman}, {30, 20, CellHuman}});
    placeLine(board, 6, 10, 1, 0, 4, CellComputer);
    MatchState match = lateMatch(20);
    OpponentState opponent;
    ASSERT_EQ(chooseComputerMove(board, match, opponent, 3, constantRandom(0.5), 30, 20),
              ComputerMoveResult::stonePlaced);
    EXPECT_EQ(match.lastX, 10);
    EXPECT_EQ(match.lastY, 10);
    EXPECT_EQ(match.computerWon, 1);
    // The move leaves a full scan pending; the test of the blocked five starts from that state and
    // expects the flag to be cleared.
    EXPECT_EQ(opponent.fullScanPending, 1);
}

TEST(MoveEndings, FiveSeenByTheEvaluationPlacesNoStone) {
    Board board = boardWith({});
    // Both ends, (9, 10) and (15, 10), are empty, so a ray from either one reads five human stones
    // and the evaluation can notice the finished line.
    placeLine(board, 10, 10, 1, 0, 5, CellHuman);
    const Board before = board;
    MatchState match = lateMatch(20);
    OpponentState opponent;
    EXPECT_EQ(chooseComputerMove(board, match, opponent, 4, constantRandom(0.5), 14, 10),
              ComputerMoveResult::humanFiveEvaluation);
    EXPECT_EQ(match.humanWon, 1);
    EXPECT_EQ(board, before);
}

TEST(MoveEndings, FiveWithBothEndsBlockedIsFoundByThePendingScan) {
    // With computer stones on both ends no empty cell touches the five along its line. From (8,
    // 10) the ray reads 21111, one stone short, so scoring empty cells cannot reveal the five and
    // the pending scan has to.
    Board board = boardWith({{9, 10, CellComputer}, {15, 10, CellComputer}});
    placeLine(board, 10, 10, 1, 0, 5, CellHuman);
    const Board before = board;
    MatchState match = lateMatch(20);
    OpponentState opponent;
    opponent.fullScanPending = 1;
    EXPECT_EQ(chooseComputerMove(board, match, opponent, 4, constantRandom(0.5), 14, 10),
              ComputerMoveResult::humanFiveScan);
    EXPECT_EQ(match.humanWon, 1);
    EXPECT_EQ(opponent.fullScanPending, 0);
    EXPECT_EQ(board, before);
}

// The fill contains long computer lines, yet the tests built on it expect the move to go on: a
// computer five already on the board does not end it.
Board fullBoardExcept(int32_t x, int32_t y) {
    Board board = boardWith({});
    for (int cx = 1; cx <= Board::columns; ++cx) {
        for (int cy = 1; cy <= Board::rows; ++cy) {
            board.set(cx, cy, CellComputer);
        }
    }
    board.set(x, y, CellEmpty);
    return board;
}

TEST(MoveEndings, FullBoardPlacesNothing) {
    Board board = fullBoardExcept(16, 12);
    board.set(16, 12, CellHuman);
    const Board before = board;
    // 384 is half of the 32 * 24 = 768 cells, one turn for each pair of stones.
    MatchState match = lateMatch(384);
    OpponentState opponent;
    EXPECT_EQ(chooseComputerMove(board, match, opponent, 3, constantRandom(0.5), 16, 12),
              ComputerMoveResult::noEmptyCell);
    EXPECT_EQ(board, before);
}

TEST(MoveEndings, LastEmptyCellWithANegativeScoreIsStillPlayed) {
    // Every neighbour of (16, 12) is a human stone with a computer stone behind it: late in
    // a match each direction scores below zero, so no cell enters the list.
    Board board = fullBoardExcept(16, 12);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx != 0 || dy != 0) {
                board.set(16 + dx, 12 + dy, CellHuman);
            }
        }
    }
    MatchState match = lateMatch(200);
    OpponentState opponent;
    // With a single empty cell the played position cannot tell which path chose it, so the report
    // is needed to see the score, the empty list and the fallback.
    MoveReport report;
    EXPECT_EQ(chooseComputerMove(board, match, opponent, 3, constantRandom(0.0), 17, 12,
                                 {.report = &report}),
              ComputerMoveResult::stonePlaced);
    // Each of the eight rays reads 12222. At turn 200 with random 0 a direction gives -90 + 4 =
    // -86, and the eight add up to -688.
    EXPECT_EQ(report.cells.at(0).score, 8 * (-90 + 4));
    EXPECT_FALSE(report.candidates.holdsCell(1));
    EXPECT_TRUE(report.usedFallbackCell);
    EXPECT_EQ(board.at(16, 12), CellComputer);
}

TEST(DirectChoice, LevelTwoNeverLooksAhead) {
    for (int32_t level : {2, 3}) {
        Board board = boardWith({{10, 10, CellHuman}, {12, 12, CellComputer}});
        MatchState match = lateMatch(20);
        // The window reaches three cells beyond the two stones, from 10 - 3 to 12 + 3.
        match.searchMinX = 7;
        match.searchMaxX = 15;
        match.searchMinY = 7;
        match.searchMaxY = 15;
        OpponentState opponent;
        chooseComputerMove(board, match, opponent, level, constantRandom(0.5), 10, 10);
        // The total of the first entry serves as the trace of the look-ahead: it stays 0 when the
        // pass is not run, and level 3 must leave something else.
        EXPECT_EQ(opponent.shortList[1].lookAheadTotal != 0, level == 3) << "level " << level;
    }
}

TEST(DirectChoice, StrongBestCellShortensTheListToThree) {
    Board board = boardWith({{30, 20, CellHuman}});
    placeLine(board, 10, 10, 1, 0, 3, CellHuman);  // open three: blocks score about 457 000
    MatchState match = lateMatch(20);
    OpponentState opponent;
    chooseComputerMove(board, match, opponent, 3, constantRandom(0.5), 30, 20);
    // Both values are checked, since a limit of 3 alone would not show that three cells were
    // actually listed.
    EXPECT_EQ(opponent.shortListSize, 3);
    EXPECT_EQ(opponent.shortListCount, 3);
}

}  // namespace
}  // namespace vorn::test
