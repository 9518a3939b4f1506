// A headless run through all three pictures leaves a 640 x 480 PNG of each, with a few
// players in the rankings.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// These are the screenshots of the README: to refresh them, run this test with
// VORN_SCREENSHOT_DIR set to docs/screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "scores/HighScoreFile.h"
#include "support/MatchHarness.h"
#include "support/MatchRehearsal.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Five players of this month (the headless date is in May) and of all time, sound on.
HighScoreTable sampleTable() {
    HighScoreTable table;
    table.soundSetting = 2;
    table.storedMonth = "05";
    const struct {
        const char* name;
        int32_t level;
        int32_t best;
        int32_t month;
    } players[] = {{"MIRA", 4, 64318, 41275},
                   {"JONAS", 3, 40726, 28093},
                   {"TEODORA", 3, 33159, 17342},
                   {"BEN", 2, 19084, 9561},
                   {"ALEXANDER", 2, 8433, 3207}};
    int row = 1;
    for (const auto& player : players) {
        HighScoreEntry& entry = table.row(row++);
        entry.name = player.name;
        entry.savedLevel = player.level;
        entry.bestScore = player.best;
        entry.monthName = player.name;
        entry.monthScore = player.month;
    }
    return table;
}

constexpr const char* shotNames[] = {"title.png", "result.png", "board.png"};
constexpr std::size_t movesBeforeTheBoardShot = 5;

class ScreenshotScript : public MatchHarness {
protected:
    void keepShots() const {
        const char* keep = std::getenv("VORN_SCREENSHOT_DIR");
        if (keep == nullptr || *keep == '\0') {
            return;
        }
        for (const char* name : shotNames) {
            fs::copy_file(dir() / name, fs::path(keep) / name,
                          fs::copy_options::overwrite_existing);
        }
    }
};

// The title once its tune is over, the tables through the menu's table field, back to the
// menu through the result screen's menu spot, a new player and five moves of a match.
// The moves come from a rehearsal, so they stay on empty cells whatever Vedez replies.
TEST_F(ScreenshotScript, WritesAShotOfEachPicture) {
    seedTable(sampleTable());
    VedezForHuman human(4, 101);  // plays in the middle, where a match looks like one
    const std::vector<BoardCell> moves = rehearseMatch(
                                             [](Game& game) {
                                                 game.settings.level = 2;
                                                 game.settings.playerName = "ABC";
                                             },
                                             1, [&](const Game& game) { return human(game); })
                                             .humanMoves;
    ASSERT_GT(moves.size(), movesBeforeTheBoardShot);

    const std::string script =
        "until Menu\nwait 11\n" + shotCommand("title.png") +
        "\nclick 95 95\nuntil NextChoice\nwait 0.5\n" + shotCommand("result.png") +
        "\nclick 580 145\nuntil Menu\nwait 0.5\ntype ABC\nwait 0.3\nkey enter\n" +
        humanMoves({moves.begin(), moves.begin() + movesBeforeTheBoardShot}) +
        "until HumanInput\nwait 0.5\n" + shotCommand("board.png") + "\nkey F4\n";
    ASSERT_EQ(run(script, Phase::start, [](Game&) {}), 0) << failure();

    EXPECT_EQ(tracedWith("human ").size(), movesBeforeTheBoardShot);
    const ShownFrame board = shot("board.png");
    // The pointer still rests on the last stone placed.
    for (std::size_t i = 0; i + 1 < movesBeforeTheBoardShot; ++i) {
        EXPECT_EQ(stoneCentreIn(board, moves[i]), boardColour(11)) << i;
    }
    for (const char* name : shotNames) {
        EXPECT_TRUE(fs::exists(dir() / name)) << name;
    }
    keepShots();
}

}  // namespace
}  // namespace vorn::test
