// Vedez's complete moves on fixed positions: an opening, a middle game and a late game whose
// search window is the whole board, at each level.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Run: build/<dir>/bench/bench_opponent. Each case reports the median of ten repetitions;
// "lookAheadEntries" says how many short-listed cells the look-ahead examined (0: the best
// cell was taken directly), "stones" how many stones the board holds. The late game at
// level 4 is the slowest move the game makes: a quiet board, so the look-ahead re-ranks all
// 30 cells with both passes over 768 cells.
#include "opponent/Opponent.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace vorn {
namespace {

struct FixedPosition {
    std::string_view name;
    std::array<std::string_view, Board::rows> rows;  // row 1 first, column 1 first
    int32_t humanX, humanY;                          // the human's new stone, already on the board
    int32_t turnNumber;
    int32_t fourBonusHold;
    int32_t threatGrowthSeen;
    std::array<int32_t, 4> window;  // minX, maxX, minY, maxY before the human's stone widens it
};

// The human's third stone, (17, 11), against the two random replies (17, 12) and (16, 13).
constexpr FixedPosition opening{
    "opening",
    {"00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000001000000000000000", "00000000000000012000000000000000",
     "00000000000000120000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000"},
    17,
    11,
    3,
    0,
    0,
    {13, 20, 9, 16}};

// Turn 21 of a match played out by the opponent against itself; the human's stone is (18, 9).
constexpr FixedPosition middleGame{
    "middleGame",
    {"00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000010100200000000000000",
     "00000000000000000100000000000000", "00000000000122221200000000000000",
     "00000000000221021200000000000000", "00000000000121110200000000000000",
     "00000000000211112100000000000000", "00000000000002111120000000000000",
     "00000000000000221200000000000000", "00000000000000000200000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000",
     "00000000000000000000000000000000", "00000000000000000000000000000000"},
    18,
    9,
    21,
    -8,
    1,
    {9, 22, 5, 19}};

// 250 stones spread over the whole board with every line blocked: no cell is strong, so the
// look-ahead examines 30 cells. The human's stone is (4, 23).
constexpr FixedPosition lateGame{
    "lateGame",
    {"20100020010022102100001000020112", "10020000102010000102000020010022",
     "10000102001200010200010000002112", "20012000100000200000000200100211",
     "01000010200001000000000002000120", "02000000000102101021000001000021",
     "21000201020000120100001020010000", "10200000000020112200120000200002",
     "20001020000000200112000100002011", "00100000010000000200012000100002",
     "10020000000200000000210012021002", "02000100000001000020000201000001",
     "21000001200100001000021000200002", "01201200000000020001000000000210",
     "01000010000020010000010002010000", "02000000002010002010002100002000",
     "10002100001002000000200000001000", "01000002000000100200001020000020",
     "02001000002001200001020010202101", "01020000211120001020010000100002",
     "22100200002010020010002102000002", "12000010000200012020102021020011",
     "21012000002112000102021020001202", "22011021000020121200002011200001"},
    4,
    23,
    126,
    0,
    1,
    {1, 32, 1, 24}};

// 698 stones in a pattern that never lines up three: runs of two along the rows and
// diagonals, alternating down the columns, with 70 cells left free; the search window is the
// whole board. The human's stone is (3, 1). Nearly the busiest board a match can reach.
const FixedPosition& nearFullGame() {
    static const std::array<std::string, Board::rows> rows = [] {
        std::array<std::string, Board::rows> pattern;
        for (int y = 1; y <= Board::rows; ++y) {
            for (int x = 1; x <= Board::columns; ++x) {
                const bool free = (7 * x + 13 * y) % 11 == 0;
                pattern[static_cast<size_t>(y - 1)] += free ? '0' : (x + 2 * y) % 4 < 2 ? '1' : '2';
            }
        }
        return pattern;
    }();
    static const FixedPosition position = [] {
        FixedPosition p{"nearFullGame", {}, 3, 1, 349, 0, 1, {1, 32, 1, 24}};
        for (size_t y = 0; y < rows.size(); ++y) {
            p.rows[y] = rows[y];
        }
        return p;
    }();
    return position;
}

struct MoveInput {
    Board board;
    MatchState match;
    OpponentState opponent;
};

MoveInput inputFor(const FixedPosition& position) {
    MoveInput input;
    for (int y = 1; y <= Board::rows; ++y) {
        for (int x = 1; x <= Board::columns; ++x) {
            input.board.set(x, y,
                            position.rows[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)]);
        }
    }
    input.match.turnNumber = position.turnNumber;
    input.match.fourBonusHold = position.fourBonusHold;
    input.match.searchMinX = position.window[0];
    input.match.searchMaxX = position.window[1];
    input.match.searchMinY = position.window[2];
    input.match.searchMaxY = position.window[3];
    input.opponent.threatGrowthSeen = position.threatGrowthSeen;
    return input;
}

int stoneCount(const FixedPosition& position) {
    int stones = 0;
    for (const std::string_view row : position.rows) {
        stones += static_cast<int>(
            std::count_if(row.begin(), row.end(), [](char c) { return c != '0'; }));
    }
    return stones;
}

// The number of short-listed cells the look-ahead examined in this move.
int lookAheadEntries(const MoveInput& before, const FixedPosition& position, int32_t level,
                     const std::function<double()>& random) {
    MoveInput move = before;
    MoveReport report;
    chooseComputerMove(move.board, move.match, move.opponent, level, random, position.humanX,
                       position.humanY, {.report = &report});
    const CandidateEntry& best = report.candidates.slot(1);
    const bool direct = best.score > 999'999 || best.candidateFlags > 0 || level < 3;
    return direct ? 0 : move.opponent.shortListCount;
}

void computerMove(benchmark::State& state, const FixedPosition& position, int32_t level,
                  LookAheadMethod method) {
    const MoveInput input = inputFor(position);
    // A constant draw keeps every iteration the same move; the early-game terms still run.
    const std::function<double()> random = [] { return 0.5; };
    for (auto _ : state) {
        MoveInput move = input;
        const ComputerMoveResult result =
            chooseComputerMove(move.board, move.match, move.opponent, level, random,
                               position.humanX, position.humanY, {.lookAhead = method});
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(move.board);
    }
    state.counters["lookAheadEntries"] = lookAheadEntries(input, position, level, random);
    state.counters["stones"] = stoneCount(position);
}

void registerMove(const std::string& kind, const FixedPosition& position, int32_t level,
                  LookAheadMethod method) {
    const std::string name =
        kind + "/" + std::string(position.name) + "/level" + std::to_string(level);
    benchmark::RegisterBenchmark(name.c_str(), computerMove, position, level, method)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(10)
        ->ReportAggregatesOnly(true);
}

void registerMoves() {
    for (const FixedPosition* position : {&opening, &middleGame, &lateGame, &nearFullGame()}) {
        for (int32_t level : {2, 3, 4}) {
            registerMove("ComputerMove", *position, level, LookAheadMethod::incremental);
        }
        // The direct rescan, for the size of the incremental path's gain where there is a
        // look-ahead.
        for (int32_t level : {3, 4}) {
            registerMove("ComputerMoveDirectLookAhead", *position, level, LookAheadMethod::direct);
        }
    }
}

}  // namespace
}  // namespace vorn

int main(int argc, char** argv) {
    vorn::registerMoves();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
