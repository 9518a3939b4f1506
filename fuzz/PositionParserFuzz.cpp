// Fuzzes the position file parser of vorn-analyze: any text is refused with a PositionError
// or gives a position that the computer's move selection can run on.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "analyze/PositionFile.h"
#include "opponent/Opponent.h"
#include "platform/Random.h"

namespace {

// An opening reply draws until it hits a free cell near the human's stone, which a fixed
// sequence need not do; the other moves are what a position file is for.
void runComputerMove(vorn::Position& position) {
    if (vorn::isOpeningReplyTurn(position.match)) {
        return;
    }
    vorn::Random generator;
    generator.seed(position.seed.value_or(0));
    std::function<double()> random = [&generator] { return generator.next(); };
    if (position.constantRandom) {
        random = [value = *position.constantRandom] { return value; };
    }
    vorn::chooseComputerMove(position.board, position.match, position.opponent, position.level,
                             random, position.humanX, position.humanY, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    try {
        vorn::Position position = vorn::readPosition(file);
        runComputerMove(position);
    } catch (const vorn::PositionError& error) {
        if (error.lineNumber() < 1) {
            std::abort();
        }
    }
    return 0;
}
