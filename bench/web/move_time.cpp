// Times Vedez's move on a position file, for comparing the WebAssembly build with native.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node vorn-move-time.js FILE [REPETITIONS]   (default 200)
// Prints the median and the fastest time of one complete computer move, in milliseconds.
// Built with the page's own flags (Asyncify included), so it runs the page's code.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "analyze/PositionFile.h"

int main(int argc, char** argv) {
    using namespace vorn;
    if (argc < 2) {
        std::cerr << "usage: vorn-move-time FILE [REPETITIONS]\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    const Position position = readPosition(in);
    const int repetitions = argc > 2 ? std::max(1, std::stoi(argv[2])) : 200;
    const double value = position.constantRandom.value_or(0.5);
    const std::function<double()> random = [value] { return value; };
    std::vector<double> timesMs;
    int placed = 0;
    for (int i = 0; i < repetitions; ++i) {
        Position move = position;
        const auto start = std::chrono::steady_clock::now();
        const ComputerMoveResult result =
            chooseComputerMove(move.board, move.match, move.opponent, move.level, random,
                               move.humanX, move.humanY, {});
        const auto end = std::chrono::steady_clock::now();
        placed += result == ComputerMoveResult::stonePlaced ? 1 : 0;
        timesMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(timesMs.begin(), timesMs.end());
    std::printf("median %.3f ms, fastest %.3f ms over %d moves (%d placed)\n",
                timesMs[timesMs.size() / 2], timesMs.front(), repetitions, placed);
    return 0;
}
