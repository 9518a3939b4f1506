// The top-level phases of the program.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vorn {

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

}  // namespace vorn
