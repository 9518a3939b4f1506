// The playing grid and the state of the current match.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Pure data, shared by the match code and the opponent; nothing here draws or waits.
#pragma once

#include <array>
#include <cstdint>

namespace vorn {

// Cell codes as the game compares and concatenates them ("0", "1", "2"). Column 0 and row 0
// hold `CellNone`, which equals none of the three codes.
// NOLINTBEGIN(readability-identifier-naming): the names the game's rules give the codes
inline constexpr char CellEmpty = '0';
inline constexpr char CellHuman = '1';
inline constexpr char CellComputer = '2';
inline constexpr char CellNone = '\0';
// NOLINTEND(readability-identifier-naming)

// One cell of the board: x is the column (1 at the left), y the row (1 at the top).
struct BoardCell {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const BoardCell&) const = default;
};

// Where the computer puts its stone when it opens a match.
inline constexpr BoardCell openingStone{16, 11};

class Board {
public:
    static constexpr int columns = 32;  // playing area: columns 1..32, rows 1..24
    static constexpr int rows = 24;

    Board() { cells_.fill(CellNone); }

    // Any x in 0..32 and y in 0..24 may be read; column 0 and row 0 read as `CellNone`.
    char at(int x, int y) const { return cells_[index(x, y)]; }
    void set(int x, int y, char code) { cells_[index(x, y)] = code; }
    static bool onBoard(int x, int y) { return x >= 1 && x <= columns && y >= 1 && y <= rows; }
    // Every playing cell to "0"; column 0 and row 0 stay `CellNone`.
    void clear() {
        for (int x = 1; x <= columns; ++x) {
            for (int y = 1; y <= rows; ++y) {
                set(x, y, CellEmpty);
            }
        }
    }
    bool operator==(const Board&) const = default;

private:
    static constexpr int index(int x, int y) { return x * (rows + 1) + y; }
    std::array<char, (columns + 1) * (rows + 1)> cells_{};
};

struct MatchState {
    int32_t turnNumber = 0;  // human turns begun in this match (1 for the first)
    // The search window starts empty: each minimum at the far edge, each maximum 0, so that
    // the first stone sets all four.
    int32_t searchMinX = Board::columns;
    int32_t searchMaxX = 0;
    int32_t searchMinY = Board::rows;
    int32_t searchMaxY = 0;
    int32_t lastX = 0;  // the stone most recently placed
    int32_t lastY = 0;
    bool humanWon = false;
    // computerWinFound: the evaluation of this move saw a cell score as a computer five; it
    // stays raised for the whole scan, and the score rules read it. computerWon: the stone
    // placed really completes five, which is what ends the match as Vedez's win.
    bool computerWinFound = false;
    bool computerWon = false;
    bool computerStarts = false;  // survives from match to match
    int32_t fourBonusHold = 0;

    BoardCell lastStone() const { return {lastX, lastY}; }
};

// Makes the search window reach three cells beyond the stone at (x, y), clipped to the board.
void widenSearchWindow(MatchState& match, int32_t x, int32_t y);

}  // namespace vorn
