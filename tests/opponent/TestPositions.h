// Small helpers for building positions in the opponent tests.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string_view>

#include "board/Board.h"
#include "opponent/Opponent.h"

namespace vorn::test {

struct Stone {
    int32_t x;
    int32_t y;
    char code;
};

inline Board boardWith(std::initializer_list<Stone> stones) {
    Board board;
    board.clear();
    for (const Stone& stone : stones) {
        board.set(stone.x, stone.y, stone.code);
    }
    return board;
}

// Puts `count` stones of `code` in a line from (x, y) in direction (dx, dy).
inline void placeLine(Board& board, int32_t x, int32_t y, int dx, int dy, int count, char code) {
    for (int k = 0; k < count; ++k) {
        board.set(x + k * dx, y + k * dy, code);
    }
}

inline std::function<double()> constantRandom(double value) {
    return [value] { return value; };
}

inline const char* methodName(LookAheadMethod method) {
    return method == LookAheadMethod::direct ? "Direct" : "Incremental";
}

}  // namespace vorn::test

namespace vorn {

// Found by argument-dependent lookup, so it must live beside the enumeration.
inline void PrintTo(LookAheadMethod method, std::ostream* out) {
    *out << test::methodName(method);
}

}  // namespace vorn
