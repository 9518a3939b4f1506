// A headless game for running the score phases, and reading text back from the screen.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "game/PhaseTable.h"
#include "scores/ScoresTestSupport.h"
#include "support/ScreenText.h"
#include "support/ScriptedGame.h"

namespace vorn::test {

using test::cellAt;
using test::colourAt;
using test::pressLeftAt;
using test::textAt;
using test::TraceLine;

class ScoresPhaseTest : public ::testing::Test {
protected:
    // A fresh headless game saving into its own folder, in month 05, with a random source
    // that always gives `randomValue`.
    void start(const std::string& script, double randomValue = 0.55) {
        game = &scripted.start(script,
                               {.random = [randomValue] { return randomValue; }, .sound = true});
        platform = &scripted.platform();
        game->currentMonth = "05";
    }

    // A human win for "ABC" at playing level 3 in turn 20, as the end of the match leaves it.
    void finishMatchWonByHuman() {
        game->settings.playerName = "ABC";
        game->settings.level = 3;
        game->match.turnNumber = 20;
        game->match.humanWon = 1;
        game->match.computerWinFound = 0;
        game->match.computerWon = 0;
    }

    // A computer win over "ABC" at playing level 2 in turn 20, as the end of the match
    // leaves it.
    void finishMatchWonByComputer() {
        finishMatchWonByHuman();
        game->settings.level = 2;
        game->match.humanWon = 0;
        game->match.computerWinFound = 1;
        game->match.computerWon = 1;
    }

    // Runs `body` as the game of one headless run; returns the run's status.
    template <class Body>
    int runGame(Body&& body) {
        return platform->run([&] {
            body();
            return 0;
        });
    }

    // Runs phases as the phase loop does, from `first` until the score phases hand over to
    // Title, MatchSetup or Quit (F4 leads to Quit), and notes where they went. Call it
    // inside `runGame`.
    void runPhasesUntilHandOver(Phase first) {
        reached = runPhasesUntil(*game, first, [](Phase next) {
            return next == Phase::title || next == Phase::matchSetup || next == Phase::quit;
        });
    }

    // One headless run of the score phases from `first`.
    int runScorePhases(Phase first) {
        return runGame([&] { runPhasesUntilHandOver(first); });
    }

    // The loads and saves of the score file, in order.
    std::vector<TraceLine> fileTraces() const {
        std::vector<TraceLine> found;
        for (const TraceLine& line : traces) {
            if (line.text == "load" || line.text == "save") {
                found.push_back(line);
            }
        }
        return found;
    }

    // The FM register writes made while `phase` ran.
    int fmWritesIn(std::string_view phase) const {
        const std::string entered = "phase " + std::string(phase);
        int writes = 0;
        bool inside = false;
        for (const TraceLine& line : traces) {
            if (line.text.starts_with("phase ")) {
                inside = line.text == entered;
            } else if (inside && line.text.starts_with("fm ")) {
                ++writes;
            }
        }
        return writes;
    }

    std::filesystem::path scoreFile() const { return scripted.scoreFile(); }
    const Screen& screen() const { return platform->screen(); }

    test::ScriptedGame scripted;
    const test::TempDir& folder = scripted.folder();
    HeadlessPlatform* platform = nullptr;
    Game* game = nullptr;
    const std::vector<TraceLine>& traces = scripted.lines();
    Phase reached = Phase::start;
};

}  // namespace vorn::test
