// A headless game for running the score phases, and reading text back from the screen.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScoresTestSupport.h"
#include "app/Game.h"
#include "app/Phase.h"
#include "platform/Font.h"
#include "platform/headless/HeadlessPlatform.h"

namespace vorn::testing {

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
        platform->setTraceSink([this](double seconds, std::string_view line) {
            traces.emplace_back(line);
            traceSeconds.push_back(seconds);
        });
        game = std::make_unique<Game>(*platform);
        game->currentMonth = "05";
    }

    // A human win for "ABC" at playing level 3 in turn 20, as the end of the match leaves it.
    void finishMatchWonByHuman() {
        game->settings.playerName = "ABC";
        game->settings.level = 2;
        game->match.turnNumber = 20;
        game->match.humanWon = 1;
        game->match.computerWinFound = 0;
        game->match.computerWon = 0;
    }

    // Runs phases as the phase loop does, from `first` until the score phases hand over to
    // Title, MatchSetup or Quit (F4 leads to Quit). Returns the headless run's status.
    int runScorePhases(Phase first) {
        return platform->run([&] {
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
            return 0;
        });
    }

    std::filesystem::path scoreFile() const { return folder / "vorn.hsc"; }
    const Screen& screen() const { return platform->screen(); }

    TemporaryFolder folder;
    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Game> game;
    std::vector<std::string> traces;
    std::vector<double> traceSeconds;
    Phase reached = Phase::Start;
};

}  // namespace vorn::testing
