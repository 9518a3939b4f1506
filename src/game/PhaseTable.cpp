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
        case Phase::Start:
            return startProgram(game);
        case Phase::LoadTables:
            return loadAndResetTables(game);
        case Phase::Title:
            showPicture(game.platform, Picture::titlePicture);
            return Phase::Menu;
        case Phase::Menu:
            return enterMenu(game);
        case Phase::MatchSetup:
            return startMatch(game);
        case Phase::BoardScreen:
            showPicture(game.platform, Picture::boardPicture);
            return Phase::Opening;
        case Phase::Opening:
            return openMatch(game);
        case Phase::TurnStart:
            return startTurn(game);
        case Phase::HumanInput:
            return readHumanMove(game);
        case Phase::ComputerTurn:
            return computerTurn(game);
        case Phase::MoveShown:
            return showComputerMove(game);
        case Phase::WinnerShown:
            return showWinner(game);
        case Phase::LostMessage:
            return showLostMessage(game);
        case Phase::Draw:
            return announceDraw(game);
        case Phase::MatchEnd:
            return endMatch(game);
        case Phase::Scoring:
            return scoreMatch(game);
        case Phase::ResultScreen:
            return showResultScreen(game);
        case Phase::ResultTable:
            return showResultTables(game);
        case Phase::NextChoice:
            return waitForNextChoice(game);
        case Phase::Quit:
            return quitProgram(game);
        case Phase::End:
            return Phase::End;
    }
    return Phase::End;
}

Phase runPhasesUntil(Game& game, Phase first, const std::function<bool(Phase)>& stopBefore) {
    Phase phase = first;
    while (phase != Phase::End && !(stopBefore && stopBefore(phase))) {
        game.platform.notePhase(phaseName(phase));
        try {
            phase = runPhase(game, phase);
        } catch (const QuitRequest&) {
            phase = Phase::Quit;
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
