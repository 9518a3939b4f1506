// The top-level phases of the program.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vorn {

// Each phase is a function that does its work and returns the next phase. `End` is not a
// phase of its own: it means the program has finished (`Game::exitCode` says how).
enum class Phase {
    Start,
    LoadTables,
    Title,
    Menu,
    MatchSetup,
    BoardScreen,
    Opening,
    TurnStart,
    HumanInput,
    ComputerTurn,
    MoveShown,
    WinnerShown,
    LostMessage,
    Draw,
    MatchEnd,
    Scoring,
    ResultScreen,
    ResultTable,
    NextChoice,
    Quit,
    End,
};

}  // namespace vorn
