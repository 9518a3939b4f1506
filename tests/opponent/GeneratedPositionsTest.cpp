// Generated positions: the incremental look-ahead agrees with the direct rescan, the bordered
// grid gives the board's rays, the board survives the look-ahead, and the candidate list
// keeps its order.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "opponent/LookAhead.h"
#include "opponent/Opponent.h"
#include "opponent/TestPositions.h"

namespace vorn::test {
namespace {

// Builds random but repeatable board positions and uses them to compare two ways of reaching the
// same answer. The direct and the incremental look-ahead must leave equal state, RayGrid must give
// the rays of buildRays, and the candidate list must match a stable sort of the scored cells. A
// Position keeps board, match and opponent state together, so that a copy gives the second run the
// same start. The engines have fixed seeds, so changing the number or order of draws alters the
// positions that follow.
struct Position {
    Board board;
    MatchState match;
    OpponentState opponent;
    int32_t level = 3;
    int32_t humanX = 0;
    int32_t humanY = 0;
};

// Stones grow in clusters from the middle, alternating sides, the human's last; the window
// is widened for every stone as in a match.
Position generatePosition(std::mt19937_64& engine) {
    Position p;
    p.board.clear();
    std::uniform_int_distribution<int> stoneCount(6, 160);
    std::uniform_int_distribution<int> step(-3, 3);
    // Setting the lowest bit makes the count odd, from 7 to 161, so with the human on even indexes
    // both the first and the last stone are the human's.
    const int stones = stoneCount(engine) | 1;
    int x = 16;
    int y = 12;
    for (int placed = 0; placed < stones;) {
        x = std::clamp(x + step(engine), 1, Board::columns);
        y = std::clamp(y + step(engine), 1, Board::rows);
        // An occupied cell does not count as placed, but x and y stay on it and the next step
        // starts from there, so the walk can cross a cluster.
        if (p.board.at(x, y) != CellEmpty) {
            continue;
        }
        const bool human = placed % 2 == 0;
        p.board.set(x, y, human ? CellHuman : CellComputer);
        widenSearchWindow(p.match, x, y);
        p.humanX = x;
        p.humanY = y;
        ++placed;
    }
    // With 7 stones this gives 3 + 1 + 2 = 6, the lowest turn number the generator makes.
    p.match.turnNumber = stones / 2 + 1 + 2;
    p.match.fourBonusHold = std::uniform_int_distribution<int>(-3, 2)(engine);
    p.opponent.threatGrowthSeen = std::uniform_int_distribution<int>(0, 1)(engine);
    p.opponent.singleThreatSeen = std::uniform_int_distribution<int>(0, 1)(engine);
    p.level = std::uniform_int_distribution<int>(3, 4)(engine);
    return p;
}

std::function<double()> seededRandom(uint64_t seed) {
    // Copies of the returned function share this engine through the pointer, so together they
    // carry on one sequence; a new call with the same seed starts that sequence again.
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

// The checks use EXPECT, so one failing position reports all the fields that differ and not just
// the first.
void expectSameState(const Position& a, const Position& b) {
    EXPECT_EQ(a.board, b.board);
    EXPECT_EQ(a.match.lastX, b.match.lastX);
    EXPECT_EQ(a.match.lastY, b.match.lastY);
    EXPECT_EQ(a.match.fourBonusHold, b.match.fourBonusHold);
    EXPECT_EQ(a.match.computerWon, b.match.computerWon);
    EXPECT_EQ(a.opponent.bestIndex, b.opponent.bestIndex);
    EXPECT_EQ(a.opponent.threatGrowthSeen, b.opponent.threatGrowthSeen);
    EXPECT_EQ(a.opponent.singleThreatSeen, b.opponent.singleThreatSeen);
    for (int i = 1; i <= 30; ++i) {
        EXPECT_EQ(a.opponent.shortList[i].lookAheadTotal, b.opponent.shortList[i].lookAheadTotal)
            << "entry " << i;
    }
}

// The first 30 empty window cells with made-up scores around the scaling threshold, so that
// every position runs the whole look-ahead.
void fillShortListFromWindow(Position& p, std::mt19937_64& engine) {
    std::uniform_int_distribution<int32_t> score(90'000, 110'000);
    int count = 0;
    for (int x = p.match.searchMinX; x <= p.match.searchMaxX && count < 30; ++x) {
        for (int y = p.match.searchMinY; y <= p.match.searchMaxY && count < 30; ++y) {
            if (p.board.at(x, y) == CellEmpty) {
                // The count is raised before use, so entries start at 1, the numbering that
                // expectSameState reads.
                p.opponent.shortList[static_cast<size_t>(++count)] = {x, y, score(engine), 0};
            }
        }
    }
    p.opponent.shortListCount = count;
    p.opponent.firstPassThreatTotal = std::uniform_int_distribution<int32_t>(0, 80)(engine);
}

TEST(GeneratedPositions, IncrementalLookAheadAgreesWithTheDirectRescan) {
    std::mt19937_64 engine(20240601);
    for (int n = 0; n < 300; ++n) {
        Position direct = generatePosition(engine);
        fillShortListFromWindow(direct, engine);
        // Copied after the short list is filled, so both methods get the same entries and scores.
        Position incremental = direct;
        const Board before = direct.board;
        runLookAhead(direct.board, direct.match, direct.opponent, direct.level,
                     LookAheadMethod::direct);
        runLookAhead(incremental.board, incremental.match, incremental.opponent, incremental.level,
                     LookAheadMethod::incremental);
        SCOPED_TRACE("position " + std::to_string(n));
        EXPECT_EQ(direct.board, before);
        expectSameState(direct, incremental);
    }
}

TEST(GeneratedPositions, WholeMovesAgreeBetweenTheTwoLookAheads) {
    std::mt19937_64 engine(77);
    int lookAheadMoves = 0;
    for (int n = 0; n < 300; ++n) {
        Position direct = generatePosition(engine);
        Position incremental = direct;
        Board before = direct.board;
        // One seed builds two separate random functions, so both moves see the same numbers; a
        // shared function would give the second move the numbers after those the first had used.
        const uint64_t seed = engine();
        const ComputerMoveResult a = chooseComputerMove(
            direct.board, direct.match, direct.opponent, direct.level, seededRandom(seed),
            direct.humanX, direct.humanY, {.lookAhead = LookAheadMethod::direct});
        const ComputerMoveResult b = chooseComputerMove(
            incremental.board, incremental.match, incremental.opponent, incremental.level,
            seededRandom(seed), incremental.humanX, incremental.humanY, {});
        SCOPED_TRACE("position " + std::to_string(n));
        EXPECT_EQ(a, b);
        expectSameState(direct, incremental);
        // The trial stones of the direct look-ahead are all gone: only the move is new.
        if (a == ComputerMoveResult::stonePlaced) {
            before.set(direct.match.lastX, direct.match.lastY, CellComputer);
        }
        // With a result other than stonePlaced nothing was added to the copy, so the board must be
        // exactly as it was.
        EXPECT_EQ(direct.board, before);
        lookAheadMoves += direct.opponent.shortList[1].lookAheadTotal != 0 ? 1 : 0;
    }
    EXPECT_GT(lookAheadMoves, 30);  // the generator must reach the look-ahead often
}

TEST(GeneratedPositions, BorderedGridGivesTheRaysOfTheBoard) {
    std::mt19937_64 engine(31);
    for (int n = 0; n < 100; ++n) {
        const Position p = generatePosition(engine);
        const RayGrid grid(p.board);
        for (int x = 1; x <= Board::columns; ++x) {
            for (int y = 1; y <= Board::rows; ++y) {
                ASSERT_EQ(grid.rays(x, y), buildRays(p.board, x, y))
                    << "position " << n << ", cell (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(GeneratedPositions, CandidatesAreTheBestThirtyInScanOrderOfTies) {
    std::mt19937_64 engine(5);
    for (int n = 0; n < 200; ++n) {
        Position p = generatePosition(engine);
        MoveReport report;
        chooseComputerMove(p.board, p.match, p.opponent, p.level, seededRandom(n), p.humanX,
                           p.humanY, {.report = &report});
        std::vector<CandidateEntry> expected;
        std::copy_if(report.cells.begin(), report.cells.end(), std::back_inserter(expected),
                     [](const CandidateEntry& e) { return e.score >= 0; });
        // Stability matters for ties: scores 5, 9, 5 in scan order become 9, the first 5, then the
        // second 5.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& l, const auto& r) { return l.score > r.score; });
        // The minimum keeps resize from padding a shorter list with default entries.
        expected.resize(std::min<size_t>(expected.size(), 30));
        SCOPED_TRACE("position " + std::to_string(n));
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(report.candidates.slot(static_cast<int>(i) + 1), expected[i]);
        }
        // The loop looks at the expected slots alone; the count catches entries beyond them.
        EXPECT_EQ(report.candidates.filledCount(), static_cast<int>(expected.size()));
    }
}

}  // namespace
}  // namespace vorn::test
