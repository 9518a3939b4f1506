// A fixture for matches: a scripted game entered at any phase, with the computer's random
// draws replayable, and readers for its trace and screenshots.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardGeometry.h"
#include "game/Game.h"
#include "game/Phase.h"
#include "pictures/Picture.h"
#include "pictures/PictureLayout.h"
#include "platform/Frame.h"
#include "support/ScreenText.h"
#include "support/ScriptedGame.h"
#include "support/Scripts.h"

namespace vorn::test {

inline uint32_t shownColour(PaletteEntry entry) {
    return shownArgb(entry);
}

// How an attribute looks on the board picture.
inline uint32_t boardColour(int attribute) {
    PaletteEntry entry{};
    for (const PaletteStep& step : boardLayout.palette) {
        if (step.attribute == attribute) {
            entry = step.colour;
        }
    }
    return shownColour(entry);
}

// The centre pixel of a stone at that cell.
inline uint32_t stoneCentreIn(const ShownFrame& frame, BoardCell cell) {
    return frame.at(cellCentreX(cell.x), cellCentreY(cell.y));
}

// A table with the sound off, stored in the month the scripts run in (05-15-2026).
inline const HighScoreTable& soundOffInScriptMonth() {
    static const HighScoreTable table = [] {
        HighScoreTable made;
        made.soundSetting = soundSettingOff;
        made.storedMonth = "05";
        return made;
    }();
    return table;
}

// A game on the headless backend in a directory of its own, entered at any phase.
class MatchHarness : public ::testing::Test {
protected:
    void SetUp() override { seedTable(soundOffInScriptMonth()); }

    void seedTable(const HighScoreTable& table) { scripted_.storeTable(table); }
    HighScoreTable storedTable() const { return scripted_.storedTable(); }

    std::string shotCommand(const std::string& name) const { return scripted_.shotCommand(name); }
    ShownFrame shot(const std::string& name) const { return scripted_.shot(name); }

    // Runs `script` from `first`. `prepare` sets the game up first (level, name, board...);
    // it runs on the platform, so it may draw and wait, and F4 there leads to Quit.
    // The computer's random numbers come from `SequenceRandom(randomSeed)`.
    int run(const std::string& script, Phase first, const std::function<void(Game&)>& prepare,
            uint64_t randomSeed = 1) {
        Game& game = scripted_.start(script, {.random = SequenceRandom(randomSeed)});
        if (std::filesystem::exists(scripted_.scoreFile())) {
            game.table = scripted_.storedTable();
        }
        game.platform.screen().setGraphicsMode();
        game.platform.setQuitBinding(true);  // as start-up leaves it
        return scripted_.runPhaseLoop(first, prepare);
    }

    // Runs `routine` alone on a game set up as for a match, after the board picture is shown.
    int runRoutine(const std::string& script, const std::function<void(Game&)>& routine) {
        return run(script, Phase::end, [&](Game& game) {
            game.settings.level = 2;
            game.settings.playerName = "Alice";
            game.board.clear();
            showPicture(game.platform, Picture::boardPicture);
            routine(game);
        });
    }

    // A match at `level` for `name`, entered at MatchSetup with the sound as the table has it.
    int runMatch(const std::string& script, int32_t level, const std::string& name = "Alice",
                 uint64_t randomSeed = 1) {
        return run(
            script, Phase::matchSetup,
            [&](Game& game) {
                game.settings.level = level;
                game.settings.playerName = name;
            },
            randomSeed);
    }

    bool traced(const std::string& line) const { return scripted_.traced(line); }
    std::vector<std::string> tracedWith(const std::string& prefix) const {
        return scripted_.tracedWith(prefix);
    }
    // The moment of the first trace line equal to `line`; negative when there is none.
    double secondsOf(const std::string& line) const { return scripted_.secondsOf(line); }

    Game& game() { return scripted_.game(); }
    const std::vector<std::string>& trace() const { return scripted_.trace(); }
    const std::vector<std::string>& fmWrites() const { return scripted_.fmWrites(); }
    const std::vector<double>& fmSeconds() const { return scripted_.fmSeconds(); }
    const std::string& failure() const { return scripted_.failure(); }
    const std::filesystem::path& dir() const { return scripted_.dir(); }

private:
    ScriptedGame scripted_;
};

}  // namespace vorn::test
