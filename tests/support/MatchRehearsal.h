// Plays a match ahead of a scripted run, so that the script knows where the human can click.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The computer's replies depend on the board and on its random draws, so a script cannot be
// written blind. A rehearsal runs the game's own phases on a headless platform with the same
// random sequence, asks a `MovePicker` for each human move and places it as a click on an
// empty cell does, and stops when the match ends. Replaying its moves as clicks must give the same
// match: the scenario tests compare the two traces.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "game/Game.h"
#include "game/PhaseTable.h"
#include "game/match/HumanMove.h"
#include "opponent/Opponent.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/MatchHarness.h"
#include "support/Scripts.h"

namespace vorn::test {

// Chooses the human's next cell on the board as it stands; it must be empty.
using MovePicker = std::function<BoardCell(const Game& game)>;

struct RehearsedMatch {
    std::vector<BoardCell> humanMoves;
    std::vector<std::string> stones;  // "human X Y" and "computer X Y" in the order placed
    MatchEnding ending = MatchEnding::none;
    Board board;  // as the match left it
    int32_t computerStarts = 0;
};

// Plays from MatchSetup (or `first`) up to the end of the match with the game set up by
// `prepare`, the computer drawing from `SequenceRandom(randomSeed)`.
inline RehearsedMatch rehearseMatch(const std::function<void(Game&)>& prepare, uint64_t randomSeed,
                                    const MovePicker& pickMove, Phase first = Phase::matchSetup) {
    // Time enough for the longest match; it saves nothing.
    HeadlessPlatform platform(gameOptions("wait 100000", std::filesystem::temp_directory_path()));
    RehearsedMatch rehearsed;
    platform.setTraceSink([&](double, std::string_view line) {
        if (line.starts_with("human ") || line.starts_with("computer ")) {
            rehearsed.stones.emplace_back(line);
        }
    });
    Game game(platform);
    game.platform.screen().setGraphicsMode();
    game.platform.random().inject(SequenceRandom(randomSeed));
    platform.run([&] {
        prepare(game);
        Phase phase = first;
        for (;;) {
            phase = runPhasesUntil(game, phase, [](Phase next) {
                return next == Phase::humanInput || next == Phase::matchEnd;
            });
            if (phase != Phase::humanInput) {
                return 0;
            }
            const BoardCell cell = pickMove(game);
            EXPECT_EQ(game.board.at(cell.x, cell.y), CellEmpty) << cell.x << " " << cell.y;
            placeHumanStone(game, cell);
            rehearsed.humanMoves.push_back(cell);
            phase = Phase::computerTurn;
        }
    });
    rehearsed.ending = game.progress.ending;
    rehearsed.board = game.board;
    rehearsed.computerStarts = game.match.computerStarts;
    return rehearsed;
}

// The game reseeds its generator at every match start; with an injected source that reseed
// has no effect, so this source restarts `SequenceRandom(seeds[k])` for the k-th match
// instead, each match drawing what a rehearsal with that seed draws. A new match shows as
// a board with fewer stones than at the draw before (the scoring draws on the full board).
class MatchByMatchRandom {
public:
    MatchByMatchRandom(const Game& game, std::vector<uint64_t> seeds)
        : game_(&game), seeds_(std::move(seeds)), random_(seeds_.at(0)) {}

    double operator()() {
        const int stones = stoneCount(game_->board);
        if (stones < stonesAtLastDraw_ && match_ + 1 < seeds_.size()) {
            random_ = SequenceRandom(seeds_[++match_]);
        }
        stonesAtLastDraw_ = stones;
        return random_();
    }

private:
    static int stoneCount(const Board& board) {
        int count = 0;
        for (int x = 1; x <= Board::columns; ++x) {
            for (int y = 1; y <= Board::rows; ++y) {
                count += board.at(x, y) != CellEmpty ? 1 : 0;
            }
        }
        return count;
    }

    const Game* game_;
    std::vector<uint64_t> seeds_;
    std::size_t match_ = 0;
    int stonesAtLastDraw_ = 0;
    SequenceRandom random_;
};

// A human who never builds anything: the first empty cell of a sparse grid (every third
// column and row) from the bottom right, so no two human stones ever stand side by side and
// the match stays clear of the boxes at the top left.
inline BoardCell scatteredMove(const Game& game) {
    for (int y = Board::rows; y >= 1; y -= 3) {
        for (int x = Board::columns; x >= 1; x -= 3) {
            if (game.board.at(x, y) == CellEmpty) {
                return {x, y};
            }
        }
    }
    for (int x = 1; x <= Board::columns; ++x) {
        for (int y = 1; y <= Board::rows; ++y) {
            if (game.board.at(x, y) == CellEmpty) {
                return {x, y};
            }
        }
    }
    return {1, 1};
}

// A human who plays as Vedez would in its place: the opponent's own move choice on the
// board with the colours swapped, at `level`, with random draws of its own.
class VedezForHuman {
public:
    VedezForHuman(int32_t level, uint64_t randomSeed) : level_(level), random_(randomSeed) {
        mine_.turnNumber = 10;  // past the opening replies
        mine_.computerStarts = 1;
    }

    BoardCell operator()(const Game& game) {
        Board swapped = game.board;
        bool anyStone = false;
        for (int x = 1; x <= Board::columns; ++x) {
            for (int y = 1; y <= Board::rows; ++y) {
                const char code = swapped.at(x, y);
                anyStone = anyStone || code != CellEmpty;
                swapped.set(x, y,
                            code == CellHuman      ? CellComputer
                            : code == CellComputer ? CellHuman
                                                   : code);
            }
        }
        if (!anyStone) {
            return {16, 12};
        }
        const BoardCell theirs = lastComputerStone(game);
        const ComputerMoveResult result = chooseComputerMove(
            swapped, mine_, state_, level_, [this] { return random_(); }, theirs.x, theirs.y);
        mine_.computerWon = 0;
        mine_.turnNumber = 10;
        if (result == ComputerMoveResult::stonePlaced &&
            game.board.at(mine_.lastX, mine_.lastY) == CellEmpty) {
            return {mine_.lastX, mine_.lastY};
        }
        return scatteredMove(game);
    }

private:
    static BoardCell lastComputerStone(const Game& game) {
        const MatchState& match = game.match;
        if (game.board.at(match.lastX, match.lastY) == CellComputer) {
            return {match.lastX, match.lastY};
        }
        return {16, 12};
    }

    int32_t level_;
    SequenceRandom random_;
    MatchState mine_;
    OpponentState state_;
};

}  // namespace vorn::test
