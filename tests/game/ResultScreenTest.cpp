// A finished match through scoring, both rankings and the result screen, headless.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ScoresPhaseFixture.h"
#include "game/HighScoreSave.h"
#include "game/results/ResultScreen.h"
#include "game/startup/LoadTables.h"
#include "scores/HighScoreCodec.h"
#include "scores/HighScoreFile.h"
#include "scores/ScoreRules.h"

namespace vorn::test {
namespace {

using test::colourAt;
using test::readBytes;
using test::ScoresPhaseTest;
using test::textAt;
using test::TraceLine;
using ::testing::ElementsAre;

constexpr int normal = 15;
constexpr int highlight = 8;

// Level 3, turn 20: 281 x 4 + 3000 = 4124 points, the random digit 5 gives 4129, and the
// check digit (4 + 1 + 2 + 9, + 5 characters, + 6 x 9 = 75) makes 41259.
constexpr int32_t expectedRunning = 4129;
constexpr int32_t expectedFinal = 41259;

TEST_F(ScoresPhaseTest, AWonMatchIsScoredRankedShownAndAKeyStartsTheNext) {
    const std::filesystem::path shot = folder / "result.png";
    start(
        "key SPACE\n"  // acknowledges the win
        "until NextChoice\n"
        "shot " +
        shot.string() +
        "\n"
        "key SPACE\n");
    const int status = runGame([&] {
        loadAndResetTables(*game);               // a first start: the file is new, sound goes on
        game->sound.tuneProgressBarDone = true;  // as after the title tune
        finishMatchWonByHuman();
        runPhasesUntilHandOver(Phase::scoring);
    });
    ASSERT_EQ(status, 0) << platform->failure();

    EXPECT_EQ(reached, Phase::matchSetup);
    EXPECT_EQ(game->score.runningScore, expectedRunning);
    EXPECT_EQ(game->score.finalScore, expectedFinal);
    EXPECT_EQ(game->settings.level, 3);
    EXPECT_EQ(game->score.highlightRow, 1);
    // Start-up loads and saves; the scoring loads, stores the counter and saves; the result
    // screen saves the monthly ranking, reloads for the player ranking and saves again.
    std::vector<std::string> fileSteps;
    for (const TraceLine& line : fileTraces()) {
        fileSteps.push_back(line.text);
    }
    EXPECT_THAT(fileSteps, ElementsAre("load", "save", "load", "save", "save", "load", "save"));
    // Both tunes, with the sound on.
    EXPECT_GT(fmWritesIn("ResultTable"), 0);
    EXPECT_GT(fmWritesIn("NextChoice"), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));

    // The monthly table: row numbers end in column 36, names and scores of the new row in
    // the highlight colour, the row number and its "." not. Only printed cells are read.
    EXPECT_EQ(textAt(screen(), 10, 15, 3), "ABC");
    EXPECT_EQ(colourAt(screen(), 10, 15, 3), highlight);
    EXPECT_EQ(textAt(screen(), 10, 27, 7), " 41259 ");
    EXPECT_EQ(colourAt(screen(), 10, 27, 7), highlight);
    EXPECT_EQ(textAt(screen(), 10, 35, 3), " 1.");
    EXPECT_EQ(colourAt(screen(), 10, 35, 3), normal);
    EXPECT_EQ(textAt(screen(), 19, 31, 7), " 0  10.");
    EXPECT_EQ(colourAt(screen(), 19, 31, 7), normal);
    // The result line, centred for a three-letter name from column 26.
    EXPECT_EQ(textAt(screen(), 22, 26, 25), "ABC  your result:  41259 ");
    EXPECT_EQ(colourAt(screen(), 22, 26, 3), highlight);
    EXPECT_EQ(colourAt(screen(), 22, 29, 15), normal);
    EXPECT_EQ(colourAt(screen(), 22, 44, 7), highlight);
    // The player table: the new player in row 1, empty rows show 0 ending in column 61.
    EXPECT_EQ(textAt(screen(), 10, 39, 3), "ABC");
    EXPECT_EQ(textAt(screen(), 10, 56, 7), " 41259 ");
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
    // Every value's bytes as expected: writing the expected table over the file changes
    // nothing. (The bytes after a value in its record are left from earlier saves.)
    EXPECT_EQ(encodeHighScoreTable(expected, bytes), bytes);
    EXPECT_THAT(std::vector<uint8_t>(bytes.begin() + 50, bytes.begin() + 55),
                ElementsAre(3, 0, 'A', 'B', 'C'));
    EXPECT_THAT(std::vector<uint8_t>(bytes.begin() + 150, bytes.begin() + 154),
                ElementsAre(0x21, 0x10, 0, 0));  // record 7: savedRunningScore 4129
    EXPECT_THAT(std::vector<uint8_t>(bytes.begin() + 175, bytes.begin() + 179),
                ElementsAre(0x2B, 0xA1, 0, 0));  // record 8: bestScore 41259
    EXPECT_EQ(readHighScoreFile(scoreFile()), expected);
}

// A match ends with the cursor hidden once (counter -1); without both shows at the wait the
// cursor would stay hidden on this screen and in every menu after it.
TEST_F(ScoresPhaseTest, TheCursorIsShownWhileWaitingAndLeftAsTheMatchLeftIt) {
    start(
        "key SPACE\n"
        "until NextChoice\n"
        "wait 0.5\n"
        "key SPACE\n");
    int counterAtMatchEnd = 0;
    const int status = runGame([&] {
        loadAndResetTables(*game);
        game->sound.tuneProgressBarDone = true;
        finishMatchWonByHuman();
        counterAtMatchEnd = platform->mouseVisibilityCounter();
        runPhasesUntilHandOver(Phase::scoring);
    });
    ASSERT_EQ(status, 0) << platform->failure();
    EXPECT_EQ(counterAtMatchEnd, -1);
    EXPECT_EQ(platform->mouseVisibilityCounter(), -1);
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
    // The scoring starts with a load: the file as a start-up leaves it, with the sound off.
    HighScoreTable stored;
    stored.soundSetting = soundSettingOff;
    stored.storedMonth = "05";
    writeHighScoreFile(scoreFile(), stored);
    finishMatchWonByHuman();
    ASSERT_EQ(runScorePhases(Phase::scoring), 0) << platform->failure();
    // load, save (the counter), then the result screen's save after the acknowledgment:
    // the right button, and both buttons together, did not end the wait; the key did.
    const std::vector<TraceLine> steps = fileTraces();
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[1].text, "save");
    EXPECT_EQ(steps[1].seconds, steps[0].seconds);
    EXPECT_EQ(steps[2].text, "save");
    EXPECT_GT(steps[2].seconds - steps[0].seconds, 1.3);
}

TEST_F(ScoresPhaseTest, ABestBelowTenIsShownAndKeptAsZeroInItsOwnColumn) {
    HighScoreTable stored;
    stored.soundSetting = 1;
    stored.storedMonth = "05";
    stored.row(1).name = "negative";
    stored.row(1).bestScore = -1234;
    stored.row(2).name = "small";
    stored.row(2).bestScore = 7;
    stored.row(3).name = "nine";
    stored.row(3).bestScore = 9;
    stored.row(4).name = "ten";
    stored.row(4).bestScore = 10;
    writeHighScoreFile(scoreFile(), stored);
    start("until NextChoice\nkey SPACE\n");
    loadHighScoreTable(*game);
    game->score.tableViewOnly = true;  // the menu's table view
    game->score.highlightRow = noHighlightRow;
    ASSERT_EQ(runScorePhases(Phase::resultScreen), 0) << platform->failure();

    // "-1234" has five characters, so the 0 starts at column 57 and ends in column 58.
    EXPECT_EQ(textAt(screen(), 10, 39, 8), "negative");
    EXPECT_EQ(textAt(screen(), 10, 57, 3), " 0 ");
    EXPECT_EQ(textAt(screen(), 11, 60, 3), " 0 ");
    EXPECT_EQ(textAt(screen(), 12, 60, 3), " 0 ");
    EXPECT_EQ(textAt(screen(), 13, 60, 3), "10 ");
    EXPECT_EQ(game->table.row(1).bestScore, 0);
    EXPECT_EQ(game->table.row(2).bestScore, 0);
    EXPECT_EQ(game->table.row(3).bestScore, 0);
    EXPECT_EQ(game->table.row(4).bestScore, 10);
    EXPECT_EQ(readHighScoreFile(scoreFile()).row(1).bestScore, -1234);  // until the next save
    EXPECT_EQ(reached, Phase::title);                                   // no player name yet
}

TEST_F(ScoresPhaseTest, TheTableViewRanksNothingCutsLongNamesAndIsSilentWithSoundOff) {
    // Names as long as the file holds: 12 characters fit the monthly table, 20 the other.
    const std::string longName = "abcdefghijklmnopqrstXYZ";
    HighScoreTable stored;
    stored.soundSetting = 1;
    stored.storedMonth = "05";
    stored.row(1).name = longName;
    stored.row(1).monthName = longName;
    stored.row(1).monthScore = 4321;
    writeHighScoreFile(scoreFile(), stored);
    start("until NextChoice\nkey SPACE\n");
    loadHighScoreTable(*game);
    game->settings.playerName = "abcde";
    game->score.finalScore = 41289;
    game->score.tableViewOnly = true;
    game->score.highlightRow = noHighlightRow;
    ASSERT_EQ(runScorePhases(Phase::resultScreen), 0) << platform->failure();

    // The 13th and the 21st character would fall on cells that nothing else prints.
    EXPECT_EQ(textAt(screen(), 10, 15, 12), "abcdefghijkl");
    EXPECT_NE(test::cellAt(screen(), 10, 27).character, 'm');
    EXPECT_EQ(textAt(screen(), 10, 28, 6), " 4321 ");
    EXPECT_EQ(textAt(screen(), 10, 39, 20), "abcdefghijklmnopqrst");
    EXPECT_NE(test::cellAt(screen(), 10, 59).character, 'X');
    EXPECT_EQ(textAt(screen(), 10, 60, 3), " 0 ");
    // Nothing entered a ranking, so nothing is highlighted; the result line is drawn all the
    // same, centred for five letters from column 24.
    EXPECT_EQ(colourAt(screen(), 10, 15, 12), normal);
    EXPECT_EQ(colourAt(screen(), 10, 28, 6), normal);
    EXPECT_EQ(colourAt(screen(), 10, 39, 20), normal);
    for (int textRow = 10; textRow <= 19; ++textRow) {
        EXPECT_EQ(colourAt(screen(), textRow, 31, 3), normal) << "text row " << textRow;
        EXPECT_EQ(colourAt(screen(), textRow, 35, 3), normal) << "text row " << textRow;
        EXPECT_EQ(colourAt(screen(), textRow, 60, 3), normal) << "text row " << textRow;
    }
    EXPECT_EQ(textAt(screen(), 22, 24, 27), "abcde  your result:  41289 ");
    EXPECT_EQ(game->table, readHighScoreFile(scoreFile()));  // the tables as stored
    EXPECT_EQ(fmWritesIn("ResultTable") + fmWritesIn("NextChoice"), 0);
    EXPECT_EQ(reached, Phase::matchSetup);
}

struct ChoiceCase {
    const char* what;
    std::string input;
    const char* playerName;
    int32_t humanWon;
    Phase next;
    int32_t runningScoreAfter;
};
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.what;
}

class NextChoiceTest : public ScoresPhaseTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(NextChoiceTest, FollowsTheSpotsTheNameAndTheLastOutcome) {
    const ChoiceCase& c = GetParam();
    start(c.input);
    game->settings.playerName = c.playerName;
    game->match.humanWon = c.humanWon;
    game->score.runningScore = 500;
    game->score.tableViewOnly = true;
    game->table.soundSetting = 2;
    game->sound.tuneProgressBarDone = true;
    const int status = runGame([&] { reached = waitForNextChoice(*game); });

    ASSERT_EQ(status, 0) << platform->failure();
    EXPECT_EQ(reached, c.next);
    EXPECT_EQ(game->score.runningScore, c.runningScoreAfter);
    EXPECT_EQ(game->score.tableViewOnly, c.next == Phase::matchSetup ? 0 : 1);
    EXPECT_EQ(platform->mouseVisibilityCounter(), c.next == Phase::quit ? 0 : -1);
    // Leaving plays the tune, except through the quit spot.
    const bool tunePlayed = std::any_of(traces.begin(), traces.end(), [](const TraceLine& line) {
        return line.text.starts_with("fm ");
    });
    EXPECT_EQ(tunePlayed, c.next != Phase::quit);
}

INSTANTIATE_TEST_SUITE_P(
    ResultScreen, NextChoiceTest,
    ::testing::Values(
        ChoiceCase{"QuitSpot", test::pressLeftAt(600, 370), "ABC", 1, Phase::quit, 500},
        ChoiceCase{"MenuSpot", test::pressLeftAt(600, 150), "ABC", 1, Phase::title, 500},
        ChoiceCase{"OnTheLeftBound", test::pressLeftAt(525, 370), "ABC", 1, Phase::matchSetup, 500},
        ChoiceCase{"JustInsideTheMenuSpot", test::pressLeftAt(526, 111), "ABC", 1, Phase::title,
                   500},
        ChoiceCase{"OnTheLowerBoundOfTheQuitSpot", test::pressLeftAt(600, 405), "ABC", 1,
                   Phase::matchSetup, 500},
        ChoiceCase{"OnAYBoundAfterALoss", test::pressLeftAt(600, 335), "ABC", 0, Phase::matchSetup,
                   0},
        ChoiceCase{"AKey", "key q\n", "ABC", 1, Phase::matchSetup, 500},
        ChoiceCase{"AKeyAfterALoss", "key q\n", "ABC", 0, Phase::matchSetup, 0},
        ChoiceCase{"ARightClickOnTheQuitSpotThenAKey",
                   "move 600 370\ndown right\nwait 0.2\nup right\nkey a\n", "ABC", 1,
                   Phase::matchSetup, 500},
        ChoiceCase{"BothButtonsOnTheQuitSpotThenAKey",
                   "move 600 370\ndown right\ndown left\nwait 0.2\nup left\nup right\n"
                   "key a\n",
                   "ABC", 1, Phase::matchSetup, 500},
        ChoiceCase{"AShortName", "key a\n", "AB", 1, Phase::title, 500},
        ChoiceCase{"AShortNameAfterALoss", test::pressLeftAt(10, 10), "AB", 0, Phase::title, 500}),
    test::caseName<ChoiceCase>);

}  // namespace
}  // namespace vorn::test
