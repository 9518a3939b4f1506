// A headless game for running the score phases, and reading text back from the screen.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ScoresTestSupport.h"
#include "game/Game.h"
#include "game/Phase.h"
#include "platform/Font.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/TraceDump.h"

namespace vorn::test {

// One character cell of the screen: the character whose glyph its ink shows, and the ink's
// attribute (0 for a blank cell).
struct Cell {
    char character = ' ';
    int colour = 0;
};

inline Cell cellAt(const Screen& screen, int row, int column) {
    const int left = (column - 1) * Screen::cellWidth;
    const int top = (row - 1) * Screen::cellHeight;
    Cell cell;
    for (int y = 0; y < Screen::cellHeight; ++y) {
        for (int x = 0; x < Screen::cellWidth; ++x) {
            if (screen.pixel(left + x, top + y) != 0) {
                cell.colour = screen.pixel(left + x, top + y);
            }
        }
    }
    for (int i = 0; i < 256; ++i) {
        const int code = (i + 32) % 256;  // printable glyphs first
        bool same = true;
        for (int y = 0; y < Screen::cellHeight && same; ++y) {
            for (int x = 0; x < Screen::cellWidth && same; ++x) {
                const bool ink = (font437[code][y] >> (7 - x)) & 1;
                same = ink == (screen.pixel(left + x, top + y) != 0);
            }
        }
        if (same) {
            cell.character = static_cast<char>(code);
            return cell;
        }
    }
    cell.character = '?';
    return cell;
}

inline std::string textAt(const Screen& screen, int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) {
        text.push_back(cellAt(screen, row, c).character);
    }
    return text;
}

// The ink colour of the non-blank cells of a stretch; -1 when they differ.
inline int colourAt(const Screen& screen, int row, int column, int length) {
    int colour = 0;
    for (int c = column; c < column + length; ++c) {
        const Cell cell = cellAt(screen, row, c);
        if (cell.character == ' ') {
            continue;
        }
        if (colour != 0 && cell.colour != colour) {
            return -1;
        }
        colour = cell.colour;
    }
    return colour;
}

// One line of the run's trace and when it was written.
struct TraceLine {
    double seconds = 0.0;
    std::string text;
};

// A script that moves the mouse to (x, y) and presses the left button there. The button is
// not released: the waits for a click end on the press, and a release left in the script
// would never be reached.
inline std::string pressLeftAt(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left\n";
}

class ScoresPhaseTest : public ::testing::Test {
protected:
    // A fresh headless game saving into its own folder, in month 05, with a random source
    // that always gives `randomValue`.
    void start(const std::string& script, double randomValue = 0.55) {
        HeadlessOptions options;
        options.script = script;
        options.files.dataDirs = {VORN_DATA_DIR};
        options.files.saveDir = folder.path();
        platform = std::make_unique<HeadlessPlatform>(options);
        platform->random().inject([randomValue] { return randomValue; });
        traces.clear();
        dump = std::make_unique<test::TraceDump>();
        platform->setTraceSink([this](double seconds, std::string_view line) {
            dump->line(seconds, line);
            traces.push_back({seconds, std::string(line)});
        });
        game = std::make_unique<Game>(*platform);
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
        Phase phase = first;
        while (phase != Phase::Title && phase != Phase::MatchSetup && phase != Phase::Quit &&
               phase != Phase::End) {
            platform->notePhase(phaseName(phase));
            try {
                phase = runPhase(*game, phase);
            } catch (const QuitRequest&) {
                phase = Phase::Quit;
            }
        }
        reached = phase;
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

    std::filesystem::path scoreFile() const { return folder / "vorn.hsc"; }
    const Screen& screen() const { return platform->screen(); }

    TemporaryFolder folder;
    std::unique_ptr<test::TraceDump> dump;
    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Game> game;
    std::vector<TraceLine> traces;
    Phase reached = Phase::Start;
};

}  // namespace vorn::test
