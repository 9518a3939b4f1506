// The eight rays of a cell: the five cells outward in each direction, as the evaluation reads them.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "board/Board.h"

namespace vorn {

// A ray reads "9" for a cell off the board. Named like the codes of board/Board.h:
// NOLINTNEXTLINE(readability-identifier-naming)
inline constexpr char CellOffBoard = '9';

// Five cell codes outward from a cell; character 1 is the neighbour.
struct Ray {
    std::array<char, 5> cells{};

    // The first characters equal `pattern` (at most five codes, written without blanks). The
    // length is known when the pattern is a literal, so the comparison compiles to a few
    // loads instead of a library call: a move makes hundreds of thousands of them.
    template <size_t N>
    bool begins(const char (&pattern)[N]) const {
        static_assert(N >= 2 && N <= 6, "a pattern has one to five codes");
        for (size_t i = 0; i + 1 < N; ++i) {
            if (cells[i] != pattern[i]) {
                return false;
            }
        }
        return true;
    }
    bool begins(std::string_view pattern) const {
        return pattern.size() <= cells.size() &&
               std::memcmp(cells.data(), pattern.data(), pattern.size()) == 0;
    }
    bool is(std::string_view pattern) const { return pattern.size() == 5 && begins(pattern); }
    char at(int k) const { return cells[static_cast<size_t>(k - 1)]; }  // k = 1..5

    // For tests and tools: a ray from its five codes.
    static Ray of(std::string_view codes) {
        Ray ray;
        std::memcpy(ray.cells.data(), codes.data(), std::min<size_t>(codes.size(), 5));
        return ray;
    }
    bool operator==(const Ray&) const = default;
};

// The rays of one cell, indexed by direction: (dx + 1) * 3 + (dy + 1). Index 4 is the
// direction (0, 0) and stays empty; the opposite of direction d is 8 - d.
struct RayTable {
    std::array<Ray, 9> rays{};

    const Ray& forward(int direction) const { return rays[static_cast<size_t>(direction)]; }
    const Ray& backward(int direction) const { return rays[static_cast<size_t>(8 - direction)]; }
    bool operator==(const RayTable&) const = default;
};

// The eight directions in the order the evaluation visits them: (-1,-1), (-1,0), (-1,1),
// (0,-1), (0,1), (1,-1), (1,0), (1,1).
inline constexpr std::array<int, 8> directionOrder = {0, 1, 2, 3, 5, 6, 7, 8};

inline constexpr int directionDx(int direction) {
    return direction / 3 - 1;
}
inline constexpr int directionDy(int direction) {
    return direction % 3 - 1;
}

// Fills the eight rays of (x, y) from the board.
RayTable buildRays(const Board& board, int32_t x, int32_t y);

// A copy of the playing area inside a border of five off-board cells on every side, so that
// a ray reads its five cells at a fixed stride without testing the board's edges. The scans
// build the rays of hundreds of cells per move from it; it gives the same rays as the board.
class RayGrid {
public:
    explicit RayGrid(const Board& board);

    // x in 1..32, y in 1..24.
    char at(int32_t x, int32_t y) const { return cells_[index(x, y)]; }
    void set(int32_t x, int32_t y, char code) { cells_[index(x, y)] = code; }
    RayTable rays(int32_t x, int32_t y) const;

private:
    static constexpr int border = 5;
    static constexpr int height = Board::rows + 2 * border;
    static constexpr int width = Board::columns + 2 * border;
    static constexpr ptrdiff_t stride(int direction) {
        return directionDx(direction) * height + directionDy(direction);
    }
    static constexpr size_t index(int32_t x, int32_t y) {
        return static_cast<size_t>((x - 1 + border) * height + (y - 1 + border));
    }
    std::array<char, width * height> cells_;
};

}  // namespace vorn
