// A finished match through scoring, both rankings and the result screen, headless.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScoresPhaseFixture.h"
#include "app/StartUp.h"
#include "scores/HighScoreCodec.h"
#include "scores/HighScoreFile.h"
#include "scores/ScoreRules.h"
#include "scores/Scores.h"

namespace vorn {
namespace {

using ::testing::ElementsAre;
using testing::colourAt;
using testing::readBytes;
using testing::ScoresPhaseTest;
using testing::textAt;

constexpr int normal = 15;
constexpr int highlight = 8;

// Level 3, turn 20: 281 x 4 + 3000 = 4124 points, the random digit 5 gives 4129, and the
// check digit (4 + 1 + 2 + 9, + 5 characters, + 3 x 9 = 48) makes 41289.
constexpr int32_t expectedRunning = 4129;
constexpr int32_t expectedFinal = 41289;

TEST_F(ScoresPhaseTest, AWonMatchIsScoredRankedShownAndAKeyStartsTheNext) {
    start(
        "key SPACE\n"  // acknowledges the win
        "until NextChoice\n"
        "shot result.png\n"
        "key SPACE\n");
    game->table.soundSetting = 2;
    const int status = platform->run([&] {
        loadAndResetTables(*game);  // a first start: the file is new
        return 0;
    });
    ASSERT_EQ(status, 0) << platform->failure();
    finishMatchWonByHuman();
    ASSERT_EQ(runScorePhases(Phase::Scoring), 0) << platform->failure();

    EXPECT_EQ(reached, Phase::MatchSetup);
    EXPECT_EQ(game->score.runningScore, expectedRunning);
    EXPECT_EQ(game->score.finalScore, expectedFinal);
    EXPECT_EQ(game->settings.level, 3);
    EXPECT_EQ(game->score.highlightRow, 1);
    EXPECT_EQ(std::vector<std::string>(traces.begin(), traces.begin() + 2),
              (std::vector<std::string>{"load", "save"}));

    // The monthly table: row numbers end in column 36, names and scores of the new row in
    // the highlight colour, the row number and its "." not. Only printed cells are read.
    EXPECT_EQ(textAt(screen(), 10, 15, 3), "ABC");
    EXPECT_EQ(colourAt(screen(), 10, 15, 3), highlight);
    EXPECT_EQ(textAt(screen(), 10, 27, 7), " 41289 ");
    EXPECT_EQ(colourAt(screen(), 10, 27, 7), highlight);
    EXPECT_EQ(textAt(screen(), 10, 35, 3), " 1.");
    EXPECT_EQ(colourAt(screen(), 10, 35, 3), normal);
    EXPECT_EQ(textAt(screen(), 19, 31, 7), " 0  10.");
    EXPECT_EQ(colourAt(screen(), 19, 31, 7), normal);
    // The result line, centred for a three-letter name from column 26.
    EXPECT_EQ(textAt(screen(), 22, 26, 25), "ABC  your result:  41289 ");
    EXPECT_EQ(colourAt(screen(), 22, 26, 3), highlight);
    EXPECT_EQ(colourAt(screen(), 22, 29, 15), normal);
    EXPECT_EQ(colourAt(screen(), 22, 44, 7), highlight);
    // The player table: the new player in row 1, empty rows show 0 ending in column 61.
    EXPECT_EQ(textAt(screen(), 10, 39, 3), "ABC");
    EXPECT_EQ(textAt(screen(), 10, 56, 7), " 41289 ");
    EXPECT_EQ(colourAt(screen(), 10, 39, 3), highlight);
    EXPECT_EQ(colourAt(screen(), 10, 56, 7), highlight);
    EXPECT_EQ(textAt(screen(), 11, 60, 3), " 0 ");
    EXPECT_EQ(colourAt(screen(), 11, 60, 3), normal);

    // The file: row 1 of both rankings, the counter at 1 and every decoy drawn as 1.
    HighScoreTable expected;
    expected.soundSetting = 2;
    expected.storedMonth = "05";
    HighScoreEntry& row = expected.row(1);
    row.name = "ABC";
    row.savedLevel = 3;
    row.savedRunningScore = expectedRunning;
    row.bestScore = expectedFinal;
    row.monthName = "ABC";
    row.monthScore = expectedFinal;
    for (int position = 0; position < 20; ++position) {
        checkFlag(expected, position) = isCounterFlag(position) ? 0 : 1;
    }
    storeCounter(expected, 1);
    const std::vector<uint8_t> bytes = readBytes(scoreFile());
    EXPECT_EQ(bytes.size(), 1579u);  // 64 records: two strings of row 1 set, 18 empty
    EXPECT_EQ(bytes, encodeHighScoreTable(expected));
    EXPECT_THAT(std::vector<uint8_t>(bytes.begin() + 50, bytes.begin() + 55),
                ElementsAre(3, 0, 'A', 'B', 'C'));
    EXPECT_THAT(std::vector<uint8_t>(bytes.begin() + 125, bytes.begin() + 129),
                ElementsAre(0x29, 0x10, 0, 0));  // savedRunningScore 4129
    EXPECT_EQ(readHighScoreFile(scoreFile()), expected);
}

TEST_F(ScoresPhaseTest, AcknowledgingAWinTakesTheLeftButtonAloneOrAKey) {
    start(
        "move 300 300\n"
        "down right\nwait 0.2\nup right\n"
        "down left\ndown right\nwait 0.2\nup right\nup left\n"
        "wait 1\n"
        "key x\n"
        "until NextChoice\n"
        "key SPACE\n");
    game->table.soundSetting = 1;
    finishMatchWonByHuman();
    ASSERT_EQ(runScorePhases(Phase::Scoring), 0) << platform->failure();
    // load, save (the counter), then the result screen's save after the acknowledgment.
    ASSERT_GE(traces.size(), 3u);
    EXPECT_EQ(traces[2], "save");
    EXPECT_GT(traceSeconds[2] - traceSeconds[0], 1.3);
}

TEST_F(ScoresPhaseTest, ABestBelowTenIsShownAndKeptAsZeroInItsOwnColumn) {
    HighScoreTable stored;
    stored.soundSetting = 1;
    stored.storedMonth = "05";
    stored.row(1).name = "negative";
    stored.row(1).bestScore = -1234;
    stored.row(2).name = "small";
    stored.row(2).bestScore = 7;
    writeHighScoreFile(scoreFile(), stored);
    start("until NextChoice\nkey SPACE\n");
    loadHighScoreTable(*game);
    game->score.tableViewOnly = 1;  // the menu's table view
    game->score.highlightRow = 11;
    ASSERT_EQ(runScorePhases(Phase::ResultScreen), 0) << platform->failure();

    // "-1234" has five characters, so the 0 starts at column 57 and ends in column 58.
    EXPECT_EQ(textAt(screen(), 10, 39, 8), "negative");
    EXPECT_EQ(textAt(screen(), 10, 57, 3), " 0 ");
    EXPECT_EQ(textAt(screen(), 11, 60, 3), " 0 ");
    EXPECT_EQ(game->table.row(1).bestScore, 0);
    EXPECT_EQ(game->table.row(2).bestScore, 0);
    EXPECT_EQ(readHighScoreFile(scoreFile()).row(1).bestScore, -1234);  // until the next save
    EXPECT_EQ(reached, Phase::Title);  // no player name yet
}

struct ChoiceCase {
    const char* what;
    const char* input;
    const char* playerName;
    int32_t humanWon;
    Phase next;
    int32_t runningScoreAfter;
};

TEST_F(ScoresPhaseTest, TheChoiceAfterTheTablesFollowsTheSpotsAndTheName) {
    const ChoiceCase cases[] = {
        {"quit spot", "click 600 370", "ABC", 1, Phase::Quit, 500},
        {"menu spot", "click 600 150", "ABC", 1, Phase::Title, 500},
        {"on the left bound", "click 525 370", "ABC", 1, Phase::MatchSetup, 500},
        {"just inside the menu spot", "click 526 111", "ABC", 1, Phase::Title, 500},
        {"on a y bound", "click 600 335", "ABC", 0, Phase::MatchSetup, 0},
        {"a key", "key q", "ABC", 1, Phase::MatchSetup, 500},
        {"a right click, then a key", "move 600 370\ndown right\nwait 0.2\nup right\nkey a",
         "ABC", 1, Phase::MatchSetup, 500},
        {"a short name", "key a", "AB", 1, Phase::Title, 500},
        {"a short name at a lost match", "click 10 10", "AB", 0, Phase::Title, 500},
    };
    for (const auto& c : cases) {
        start(std::string(c.input) + "\n");
        game->settings.playerName = c.playerName;
        game->match.humanWon = c.humanWon;
        game->score.runningScore = 500;
        game->score.tableViewOnly = 1;
        game->table.soundSetting = 1;
        const int status = platform->run([&] {
            reached = waitForNextChoice(*game);
            return 0;
        });
        EXPECT_EQ(status, 0) << c.what << ": " << platform->failure();
        EXPECT_EQ(reached, c.next) << c.what;
        EXPECT_EQ(game->score.runningScore, c.runningScoreAfter) << c.what;
        EXPECT_EQ(game->score.tableViewOnly, c.next == Phase::MatchSetup ? 0 : 1) << c.what;
        EXPECT_EQ(platform->mouseVisibilityCounter(), c.next == Phase::Quit ? 0 : -1) << c.what;
    }
}

}  // namespace
}  // namespace vorn
