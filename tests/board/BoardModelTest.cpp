// The board model, the search window rule and the five-in-a-row searches.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/FiveScan.h"

namespace vorn::test {
namespace {

// Places a line of `count` stones of `code` from (x, y) in direction (dx, dy).
void placeLine(Board& board, int x, int y, int dx, int dy, int count, char code) {
    for (int k = 0; k < count; ++k) {
        board.set(x + k * dx, y + k * dy, code);
    }
}

MatchState wholeBoardWindow() {
    MatchState match;
    match.searchMinX = 1;
    match.searchMaxX = Board::columns;
    match.searchMinY = 1;
    match.searchMaxY = Board::rows;
    return match;
}

class EmptyBoard : public ::testing::Test {
protected:
    void SetUp() override { board.clear(); }
    Board board;
};

TEST_F(EmptyBoard, BorderColumnAndRowHoldNoCode) {
    for (int x = 0; x <= Board::columns; ++x) {
        EXPECT_EQ(board.at(x, 0), CellNone);
    }
    for (int y = 0; y <= Board::rows; ++y) {
        EXPECT_EQ(board.at(0, y), CellNone);
    }
    EXPECT_NE(CellNone, CellEmpty);
    EXPECT_EQ(board.at(1, 1), CellEmpty);
    EXPECT_EQ(board.at(32, 24), CellEmpty);
}

TEST(SearchWindow, FirstStoneGivesTheBlockAroundItClippedToTheBoard) {
    struct Case {
        int x, y, minX, maxX, minY, maxY;
    };
    const std::vector<Case> cases = {
        {16, 11, 13, 19, 8, 14},   // well inside
        {2, 2, 1, 5, 1, 5},        // near the top left: 1, never -1
        {31, 23, 28, 32, 20, 24},  // near the bottom right: 32 and 24
        {1, 24, 1, 4, 21, 24},
    };
    for (const Case& c : cases) {
        MatchState match;  // the empty window of a new match
        widenSearchWindow(match, c.x, c.y);
        EXPECT_EQ(match.searchMinX, c.minX) << c.x << "," << c.y;
        EXPECT_EQ(match.searchMaxX, c.maxX) << c.x << "," << c.y;
        EXPECT_EQ(match.searchMinY, c.minY) << c.x << "," << c.y;
        EXPECT_EQ(match.searchMaxY, c.maxY) << c.x << "," << c.y;
    }
}

TEST(SearchWindow, StoneWellInsideChangesNothingAndTheWindowNeverShrinks) {
    MatchState match;
    widenSearchWindow(match, 10, 10);
    widenSearchWindow(match, 20, 10);
    const MatchState before = match;
    widenSearchWindow(match, 15, 10);  // 3 or more inside every bound
    EXPECT_EQ(match.searchMinX, before.searchMinX);
    EXPECT_EQ(match.searchMaxX, before.searchMaxX);
    EXPECT_EQ(match.searchMinY, before.searchMinY);
    EXPECT_EQ(match.searchMaxY, before.searchMaxY);
    // Two cells from the edge still widens that side.
    widenSearchWindow(match, 9, 10);
    EXPECT_EQ(match.searchMinX, 6);
}

TEST_F(EmptyBoard, ScanReportsTheComputersFiveAtTheEndReachedFirst) {
    placeLine(board, 5, 10, 1, 0, 5, CellComputer);
    MatchState match = wholeBoardWindow();
    match.searchMinX = 2;
    const FiveScanResult result = findFiveInWindow(board, match);
    EXPECT_EQ(result.kind, FiveScanResult::Kind::computerFive);
    EXPECT_EQ(result.x, 5);
    EXPECT_EQ(result.y, 10);
}

TEST_F(EmptyBoard, ScanCountsSixInARowAndReadsOffBoardAsEmpty) {
    placeLine(board, 1, 1, 0, 1, 6, CellHuman);
    EXPECT_EQ(findFiveInWindow(board, wholeBoardWindow()).kind, FiveScanResult::Kind::humanFive);

    Board four;
    four.clear();
    placeLine(four, 29, 24, 1, 0, 4, CellHuman);  // 29..32: the fifth would be off the board
    EXPECT_EQ(findFiveInWindow(four, wholeBoardWindow()).kind, FiveScanResult::Kind::none);
}

TEST_F(EmptyBoard, ScanLooksOnlyFromCellsInsideTheWindow) {
    placeLine(board, 20, 20, 1, 1, 5, CellHuman);  // (20,20)..(24,24)
    MatchState match;
    widenSearchWindow(match, 5, 5);  // 2..8 x 2..8: no start cell reaches the five
    EXPECT_EQ(findFiveInWindow(board, match).kind, FiveScanResult::Kind::none);
}

TEST_F(EmptyBoard, FirstFiveInLoopOrderDecidesAndComputerOnlyScanSkipsHumanFives) {
    placeLine(board, 3, 3, 0, 1, 5, CellHuman);      // column 3, met first
    placeLine(board, 10, 3, 0, 1, 5, CellComputer);  // column 10
    EXPECT_EQ(findFiveInWindow(board, wholeBoardWindow()).kind, FiveScanResult::Kind::humanFive);
    const FiveScanResult computers = findComputerFiveInWindow(board, wholeBoardWindow());
    EXPECT_EQ(computers.kind, FiveScanResult::Kind::computerFive);
    // First hit: from (10, 2) downwards, which reports the top stone.
    EXPECT_EQ(computers.x, 10);
    EXPECT_EQ(computers.y, 3);
}

TEST_F(EmptyBoard, LineFromEndFindsTheFourStonesBeyondNearestFirst) {
    placeLine(board, 8, 12, 1, -1, 5, CellComputer);  // (8,12) up-right to (12,8)
    const auto fromLowEnd = findLineFromEnd(board, 8, 12);
    ASSERT_TRUE(fromLowEnd.has_value());
    EXPECT_EQ((*fromLowEnd)[0], (BoardCell{9, 11}));
    EXPECT_EQ((*fromLowEnd)[3], (BoardCell{12, 8}));

    const auto fromHighEnd = findLineFromEnd(board, 12, 8);
    ASSERT_TRUE(fromHighEnd.has_value());
    EXPECT_EQ((*fromHighEnd)[0], (BoardCell{11, 9}));

    EXPECT_FALSE(findLineFromEnd(board, 10, 10).has_value());  // the middle stone
}

TEST_F(EmptyBoard, LineFromEndNeedsFourComputerStonesOnTheBoard) {
    placeLine(board, 1, 1, 1, 0, 4, CellComputer);  // only four
    EXPECT_FALSE(findLineFromEnd(board, 1, 1).has_value());
    board.set(5, 1, CellHuman);
    EXPECT_FALSE(findLineFromEnd(board, 1, 1).has_value());
    board.set(5, 1, CellComputer);
    EXPECT_TRUE(findLineFromEnd(board, 1, 1).has_value());
}

}  // namespace
}  // namespace vorn::test
