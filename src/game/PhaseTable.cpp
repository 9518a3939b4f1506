// The phase table: which routine does each phase's work, and the loop that runs them.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/PhaseTable.h"

#include <array>

#include "game/Game.h"
#include "game/match/ComputerTurn.h"
#include "game/match/HumanMove.h"
#include "game/match/MatchEnd.h"
#include "game/match/MatchSetup.h"
#include "game/results/ResultScreen.h"
#include "game/results/Scoring.h"
#include "game/startup/LoadTables.h"
#include "game/startup/StartUp.h"
#include "game/title/TitleMenu.h"
#include "pictures/Picture.h"

namespace vorn {

namespace {

Phase showTitle(Game& game) {
    showPicture(game.platform, Picture::titlePicture);
    return Phase::menu;
}

Phase showBoard(Game& game) {
    showPicture(game.platform, Picture::boardPicture);
    return Phase::opening;
}

// `end` is no phase of its own; the loop stops before it, a direct call stays there.
Phase stayEnded(Game&) {
    return Phase::end;
}

struct PhaseRow {
    Phase phase;
    std::string_view name;  // as traces and headless scripts write it
    Phase (*run)(Game&);
};

constexpr std::array phaseTable = {
    PhaseRow{Phase::start, "Start", startProgram},
    PhaseRow{Phase::loadTables, "LoadTables", loadAndResetTables},
    PhaseRow{Phase::title, "Title", showTitle},
    PhaseRow{Phase::menu, "Menu", enterMenu},
    PhaseRow{Phase::matchSetup, "MatchSetup", startMatch},
    PhaseRow{Phase::boardScreen, "BoardScreen", showBoard},
    PhaseRow{Phase::opening, "Opening", openMatch},
    PhaseRow{Phase::turnStart, "TurnStart", startTurn},
    PhaseRow{Phase::humanInput, "HumanInput", readHumanMove},
    PhaseRow{Phase::computerTurn, "ComputerTurn", computerTurn},
    PhaseRow{Phase::moveShown, "MoveShown", showComputerMove},
    PhaseRow{Phase::winnerShown, "WinnerShown", showWinner},
    PhaseRow{Phase::lostMessage, "LostMessage", showLostMessage},
    PhaseRow{Phase::draw, "Draw", announceDraw},
    PhaseRow{Phase::matchEnd, "MatchEnd", endMatch},
    PhaseRow{Phase::scoring, "Scoring", scoreMatch},
    PhaseRow{Phase::resultScreen, "ResultScreen", showResultScreen},
    PhaseRow{Phase::resultTable, "ResultTable", showResultTables},
    PhaseRow{Phase::nextChoice, "NextChoice", waitForNextChoice},
    PhaseRow{Phase::quit, "Quit", quitProgram},
    PhaseRow{Phase::end, "End", stayEnded},
};

// The table is indexed by the phase: one row for each, in the enum's order.
constexpr bool rowsFollowTheEnum() {
    for (std::size_t i = 0; i < phaseTable.size(); ++i) {
        if (static_cast<std::size_t>(phaseTable[i].phase) != i) {
            return false;
        }
    }
    return phaseTable.size() == static_cast<std::size_t>(Phase::end) + 1;
}
static_assert(rowsFollowTheEnum(), "phaseTable needs one row per Phase, in the enum's order");

const PhaseRow& rowOf(Phase phase) {
    return phaseTable.at(static_cast<std::size_t>(phase));
}

}  // namespace

std::string_view phaseName(Phase phase) {
    return rowOf(phase).name;
}

Phase runPhase(Game& game, Phase phase) {
    return rowOf(phase).run(game);
}

Phase runPhasesUntil(Game& game, Phase first, const std::function<bool(Phase)>& stopBefore) {
    Phase phase = first;
    while (phase != Phase::end && !(stopBefore && stopBefore(phase))) {
        game.platform.notePhase(phaseName(phase));
        try {
            phase = runPhase(game, phase);
        } catch (const QuitRequest&) {
            phase = Phase::quit;
        }
    }
    return phase;
}

namespace {

void traceExit(Game& game, int status) {
    game.platform.trace("exit " + std::to_string(status));
}

}  // namespace

// Whatever ends the run, its trace ends with the exit status; a failure leaves the loop as
// an exception, which main (or the headless runner) turns into that status.
int runPhaseLoop(Game& game, Phase first) {
    try {
        runPhasesUntil(game, first, nullptr);
    } catch (...) {
        traceExit(game, fatalErrorStatus);
        throw;
    }
    traceExit(game, game.exitCode);
    return game.exitCode;
}

}  // namespace vorn
