// The exhaustive five-in-a-row test and the winning-line search.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "board/FiveScan.h"

namespace vorn {

namespace {

// The code of the cell, with everything off the board reading as empty.
char cellOrEmpty(const Board& board, int x, int y) {
    // The bounds test comes first because the board's index is not checked; column 0 and row 0
    // therefore read as empty here, not as `CellNone`.
    return Board::onBoard(x, y) ? board.at(x, y) : CellEmpty;
}

// The five cells beyond (x0, y0) in direction (dx, dy) all hold `code`.
bool fiveBeyond(const Board& board, int x0, int y0, int dx, int dy, char code) {
    // Counting from 1 leaves (x0, y0) itself untested, so it may hold any code or lie off the
    // board.
    for (int k = 1; k <= 5; ++k) {
        if (cellOrEmpty(board, x0 + k * dx, y0 + k * dy) != code) {
            return false;
        }
    }
    return true;
}

// Only the start cells are confined to the window; the five cells tested may run outside it. An
// untouched window has its minimums above its maximums, so nothing is scanned and the kind stays
// `none`.
FiveScanResult scanWindow(const Board& board, const MatchState& match, bool humanFivesCount) {
    for (int x0 = match.searchMinX; x0 <= match.searchMaxX; ++x0) {
        for (int y0 = match.searchMinY; y0 <= match.searchMaxY; ++y0) {
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    if (dx == 0 && dy == 0) {
                        continue;
                    }
                    if (fiveBeyond(board, x0, y0, dx, dy, CellComputer)) {
                        return {FiveScanResult::Kind::computerFive, x0 + dx, y0 + dy};
                    }
                    if (humanFivesCount && fiveBeyond(board, x0, y0, dx, dy, CellHuman)) {
                        return {FiveScanResult::Kind::humanFive, 0, 0};
                    }
                }
            }
        }
    }
    return {};
}

bool computerStoneAt(const Board& board, int x, int y) {
    return Board::onBoard(x, y) && board.at(x, y) == CellComputer;
}

}  // namespace

FiveScanResult findFiveInWindow(const Board& board, const MatchState& match) {
    return scanWindow(board, match, true);
}

FiveScanResult findComputerFiveInWindow(const Board& board, const MatchState& match) {
    return scanWindow(board, match, false);
}

// The cell (x, y) is not tested, so the caller must know it holds a computer stone. In a row of
// six, the second stone also has four beyond it and gives a line.
std::optional<std::array<BoardCell, 4>> findLineFromEnd(const Board& board, int32_t x, int32_t y) {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            std::array<BoardCell, 4> line{};
            bool allComputer = true;
            for (int k = 1; k <= 4 && allComputer; ++k) {
                const BoardCell cell{x + k * dx, y + k * dy};
                allComputer = computerStoneAt(board, cell.x, cell.y);
                line[k - 1] = cell;
            }
            if (allComputer) {
                return line;
            }
        }
    }
    return std::nullopt;
}

// The scan meets a five from the cell before its end, in the order x0, y0, dx, dy.
std::optional<BoardCell> findFiveEndThrough(const Board& board, int32_t x, int32_t y) {
    // Without this test, an empty cell next to a five would walk back along that five and report
    // it.
    if (!computerStoneAt(board, x, y)) {
        return std::nullopt;
    }
    std::optional<std::array<int32_t, 4>> first;  // x0, y0, dx, dy
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            BoardCell end{x, y};
            // The walk stops at the board's edge too, since `computerStoneAt` is false there.
            while (computerStoneAt(board, end.x - dx, end.y - dy)) {
                end = {end.x - dx, end.y - dy};
            }
            if (!fiveBeyond(board, end.x - dx, end.y - dy, dx, dy, CellComputer)) {
                continue;
            }
            const std::array<int32_t, 4> start{end.x - dx, end.y - dy, dx, dy};
            // Arrays compare element by element, which matches the scan's loop nesting. For a five
            // in columns 5 to 9 of row 3 and x = 7, the starts are (4, 3) and (10, 3); the first
            // wins and gives (5, 3).
            if (!first || start < *first) {
                first = start;
            }
        }
    }
    if (!first) {
        return std::nullopt;
    }
    return BoardCell{(*first)[0] + (*first)[2], (*first)[1] + (*first)[3]};
}

}  // namespace vorn
