// The phase table: which routine does each phase's work, and the loop that runs them.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <array>

#include "game/Game.h"
#include "game/Match.h"
#include "game/Menu.h"
#include "game/Phase.h"
#include "game/Picture.h"
#include "game/Scores.h"
#include "game/StartUp.h"

namespace vorn {

namespace {
constexpr std::array<std::string_view, 21> phaseNames = {
    "Start",       "LoadTables", "Title",      "Menu",         "MatchSetup",   "BoardScreen",
    "Opening",     "TurnStart",  "HumanInput", "ComputerTurn", "MoveShown",    "WinnerShown",
    "LostMessage", "Draw",       "MatchEnd",   "Scoring",      "ResultScreen", "ResultTable",
    "NextChoice",  "Quit",       "End",
};
}  // namespace

std::string_view phaseName(Phase phase) {
    return phaseNames.at(static_cast<std::size_t>(phase));
}

Phase runPhase(Game& game, Phase phase) {
    switch (phase) {
        case Phase::start:
            return startProgram(game);
        case Phase::loadTables:
            return loadAndResetTables(game);
        case Phase::title:
            showPicture(game, Picture::titlePicture);
            return Phase::menu;
        case Phase::menu:
            return enterMenu(game);
        case Phase::matchSetup:
            return startMatch(game);
        case Phase::boardScreen:
            showPicture(game, Picture::boardPicture);
            return Phase::opening;
        case Phase::opening:
            return openMatch(game);
        case Phase::turnStart:
            return startTurn(game);
        case Phase::humanInput:
            return readHumanMove(game);
        case Phase::computerTurn:
            return computerTurn(game);
        case Phase::moveShown:
            return showComputerMove(game);
        case Phase::winnerShown:
            return showWinner(game);
        case Phase::lostMessage:
            return showLostMessage(game);
        case Phase::draw:
            return announceDraw(game);
        case Phase::matchEnd:
            return endMatch(game);
        case Phase::scoring:
            return scoreMatch(game);
        case Phase::resultScreen:
            return showResultScreen(game);
        case Phase::resultTable:
            return showResultTables(game);
        case Phase::nextChoice:
            return waitForNextChoice(game);
        case Phase::quit:
            return quitProgram(game);
        case Phase::end:
            return Phase::end;
    }
    return Phase::end;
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
