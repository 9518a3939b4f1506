// The top-level phases of the program and the loop that runs them.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <string_view>

namespace vorn {

struct Game;

// Each phase is a function that does its work and returns the next phase. `end` is not a
// phase of its own: it means the program has finished (`Game::exitCode` says how).
enum class Phase {
    start,
    loadTables,
    title,
    menu,
    matchSetup,
    boardScreen,
    opening,
    turnStart,
    humanInput,
    computerTurn,
    moveShown,
    winnerShown,
    lostMessage,
    draw,
    matchEnd,
    scoring,
    resultScreen,
    resultTable,
    nextChoice,
    quit,
    end,
};

std::string_view phaseName(Phase phase);

// Runs one phase and returns the next.
Phase runPhase(Game& game, Phase phase);

// Runs phases from `first` until the program ends; F4 at any moment leads to `quit`. Returns
// the exit status.
int runPhaseLoop(Game& game, Phase first = Phase::start);

// Runs phases as the loop does, from `first` until the next phase is one that `stopBefore`
// accepts or the program ends, and returns that phase without running it. For tests and
// tools that play part of a run.
Phase runPhasesUntil(Game& game, Phase first, const std::function<bool(Phase)>& stopBefore);

}  // namespace vorn
