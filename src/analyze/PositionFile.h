// The position file of vorn-analyze: one computer move's starting state, read and checked.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>

#include "board/Board.h"
#include "opponent/Opponent.h"

namespace vorn {

struct Position {
    int32_t level = 0;
    Board board;
    MatchState match;
    OpponentState opponent;
    int32_t humanX = 0;
    int32_t humanY = 0;
    std::optional<double> constantRandom;  // every draw returns this value
    std::optional<uint64_t> seed;          // or the game's generator seeded with this
};

// A malformed file: the line it was found on (the last line plus one for a missing item).
class PositionError : public std::runtime_error {
public:
    PositionError(int lineNumber, const std::string& message)
        : std::runtime_error(message), lineNumber_(lineNumber) {}
    int lineNumber() const { return lineNumber_; }

private:
    int lineNumber_;
};

// Reads the whole file; throws PositionError at the first fault.
Position readPosition(std::istream& in);

}  // namespace vorn
