// The score file at start-up, and the game's load and save: the first run, a restart in the
// same or another month, the F4 binding during a save, and files that cannot be read.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ScoresPhaseFixture.h"
#include "game/HighScoreSave.h"
#include "game/startup/LoadTables.h"
#include "scores/HighScoreCodec.h"
#include "scores/HighScoreFile.h"
#include "support/ChildProcess.h"

namespace vorn::test {
namespace {

using test::readBytes;
using test::ScoresPhaseTest;
using test::writeBytes;

// Both rankings full, running scores and every check flag set, sound off.
HighScoreTable tableOfAnEarlierRun(const std::string& storedMonth) {
    HighScoreTable table;
    table.soundSetting = 1;
    table.storedMonth = storedMonth;
    for (int i = 1; i <= 10; ++i) {
        HighScoreEntry& row = table.row(i);
        row.name = "player" + std::to_string(i);
        row.savedLevel = 3;
        row.firstCheckFlag = 1;
        row.secondCheckFlag = 1;
        row.savedRunningScore = 100 * i;
        row.bestScore = 100000 - i;
        row.monthName = "month" + std::to_string(i);
        row.monthScore = 50000 - i;
    }
    return table;
}

std::vector<std::string> fileSteps(const std::vector<test::TraceLine>& lines) {
    std::vector<std::string> steps;
    for (const auto& line : lines) {
        steps.push_back(line.text);
    }
    return steps;
}

TEST_F(ScoresPhaseTest, TheFirstRunSwitchesTheSoundOnStartsTheMonthAndWritesTheFile) {
    start("");
    ASSERT_EQ(runGame([&] { loadAndResetTables(*game); }), 0) << platform->failure();

    EXPECT_EQ(game->table.soundSetting, 2);
    EXPECT_EQ(game->table.storedMonth, "05");
    EXPECT_EQ(game->settings.playerName, "");
    EXPECT_EQ(game->table.row(1).savedLevel, 2);  // in memory; its empty name stores it as 0
    EXPECT_EQ(game->sound.tuneProgressBarDone, 0);
    EXPECT_THAT(fileSteps(fileTraces()), ::testing::ElementsAre("load", "save"));
    EXPECT_EQ(readBytes(scoreFile()).size(), 1529u);
    EXPECT_EQ(readHighScoreFile(scoreFile()), storedForm(game->table));
}

struct RestartCase {
    const char* what;
    const char* storedMonth;
    bool monthlyKept;
};
void PrintTo(const RestartCase& c, std::ostream* out) {
    *out << c.what;
}

class RestartTest : public ScoresPhaseTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartTest, ClearsTheRunFieldsAndTheMonthlyRankingOfAnotherMonthAndSaves) {
    const RestartCase& c = GetParam();
    const HighScoreTable before = tableOfAnEarlierRun(c.storedMonth);
    writeHighScoreFile(scoreFile(), before);
    start("");
    game->settings.playerName = "kept";
    ASSERT_EQ(runGame([&] { loadAndResetTables(*game); }), 0) << platform->failure();

    HighScoreTable expected = before;
    expected.storedMonth = "05";
    for (int i = 1; i <= 10; ++i) {
        HighScoreEntry& row = expected.row(i);
        row.savedRunningScore = 0;
        row.firstCheckFlag = 0;
        row.secondCheckFlag = 0;
        if (!c.monthlyKept) {
            row.monthName.clear();
            row.monthScore = 0;
        }
    }
    EXPECT_EQ(game->table, expected);
    EXPECT_EQ(readHighScoreFile(scoreFile()), expected);  // saved on every start
    EXPECT_EQ(game->settings.playerName, "kept");         // not a first run
    EXPECT_EQ(game->sound.tuneProgressBarDone, 1);        // sound is off: no progress bar
}

// Months compare as the two digits alone, so the year of the stored month plays no part.
INSTANTIATE_TEST_SUITE_P(StartUp, RestartTest,
                         ::testing::Values(RestartCase{"SameMonth", "05", true},
                                           RestartCase{"AnotherMonth", "04", false}),
                         test::caseName<RestartCase>);

TEST_F(ScoresPhaseTest, TheQuitBindingIsOffForTheWholeOfASave) {
    start("");
    bool bindingDuringSave = true;
    setBeforeRenameHookForTesting([&] { bindingDuringSave = platform->quitBinding(); });
    platform->setQuitBinding(true);
    saveHighScoreTable(*game);
    setBeforeRenameHookForTesting({});
    EXPECT_FALSE(bindingDuringSave);
    EXPECT_TRUE(platform->quitBinding());
}

TEST_F(ScoresPhaseTest, AnUnreadableFileEndsTheRunWithTheTableAndTheFileUntouched) {
    std::vector<uint8_t> bytes = encodeHighScoreTable(tableOfAnEarlierRun("05"));
    bytes[2 * hscRecordBytes] = 40;  // row 1's name claims 40 characters
    writeBytes(scoreFile(), bytes);
    start("");
    game->table = tableOfAnEarlierRun("04");
    platform->setQuitBinding(true);

    std::string message;
    try {
        loadHighScoreTable(*game);
    } catch (const FatalError& error) {
        message = error.what();
    }
    EXPECT_THAT(message, ::testing::HasSubstr(scoreFile().string()));
    EXPECT_THAT(message, ::testing::HasSubstr("40"));
    EXPECT_EQ(game->table, tableOfAnEarlierRun("04"));
    EXPECT_EQ(readBytes(scoreFile()), bytes);
    EXPECT_TRUE(platform->quitBinding());
}

// The game itself, run headless from another folder with --save-dir.
struct GameRun {
    int exitStatus = -1;
    std::string errors;
};

// `options` are further command-line options.
GameRun runGameBinary(const test::TempDir& folder, const std::vector<std::string>& options,
                      const std::string& script) {
    const auto scriptPath = folder / "run.script";
    std::ofstream(scriptPath) << script;
    std::vector<std::string> arguments = {"--headless", "--data-dir", VORN_DATA_DIR, "--script",
                                          scriptPath.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const test::ChildRun child =
        test::runChild(VORN_BINARY, {.arguments = arguments, .workDir = folder.path()});
    return {child.exitStatus, child.errors};
}

TEST(SaveDir, KeepsTheScoreFileThereAndNotInTheCurrentFolder) {
    test::TempDir folder;
    const auto saveDir = folder / "saves";
    std::filesystem::create_directory(saveDir);
    const GameRun run = runGameBinary(folder, {"--save-dir", saveDir.string()}, "until Menu\n");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(readBytes(saveDir / "vorn.hsc").size(), 1529u);
    EXPECT_FALSE(std::filesystem::exists(folder / "vorn.hsc"));
}

// Files on both sides of the load's check: every file a save of the game (or of the DOS
// original, whose writer may fill a record to its 25 bytes) leaves loads as it always has;
// anything else is refused with the way out, and left byte for byte as it was.
struct FileCase {
    const char* what;
    std::vector<uint8_t> bytes;
    bool loads;
};
void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.what;
}

std::vector<uint8_t> corpusFile(const char* name) {
    return readBytes(std::filesystem::path(VORN_TEST_SOURCE_DIR) / "../fuzz/corpus/hsc" / name);
}

std::vector<uint8_t> cutTo(std::vector<uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> withByte(std::vector<uint8_t> bytes, std::size_t at, uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// Every string at the longest the format holds, each record filled to its end.
std::vector<uint8_t> longestStringsInWholeRecords() {
    HighScoreTable table = tableOfAnEarlierRun("12");
    for (int i = 1; i <= 10; ++i) {
        table.row(i).name = std::string(hscMaxStringLength, static_cast<char>(0x80 + i));
        table.row(i).monthName = std::string(hscMaxStringLength, 'z');
    }
    return encodeHighScoreTable(table, std::vector<uint8_t>(82 * hscRecordBytes, ' '));
}

HighScoreTable edited(HighScoreTable table, const std::function<void(HighScoreTable&)>& edit) {
    edit(table);
    return table;
}

std::vector<FileCase> fileCases() {
    const std::vector<uint8_t> tenPlayers = corpusFile("ten-players.hsc");
    const std::vector<uint8_t> earlier = encodeHighScoreTable(tableOfAnEarlierRun("01"));
    // Record 2 holds an empty month; the number that shares it has bytes in its upper half.
    std::vector<uint8_t> shiftedNumber = corpusFile("first-run.hsc");
    shiftedNumber.at(hscRecordBytes * 2 + 2) = 5;
    return {
        {"NewEmptyFile", {}, true},
        {"FirstRun", corpusFile("first-run.hsc"), true},
        {"FewPlayers", corpusFile("few-players.hsc"), true},
        {"TenPlayers", tenPlayers, true},
        {"EveryFlagSetSoundOffJanuary", earlier, true},
        {"LongestStringsInWholeRecords", longestStringsInWholeRecords(), true},
        {"AKeptTail",
         encodeHighScoreTable(tableOfAnEarlierRun("07"), std::vector<uint8_t>(3000, 0xAB)), true},
        {"NegativeScores",
         encodeHighScoreTable(edited(tableOfAnEarlierRun("05"),
                                     [](auto& t) {
                                         t.row(1).bestScore = -5;
                                         t.row(2).monthScore = INT32_MIN;
                                     })),
         true},
        {"Text", {'h', 'e', 'l', 'l', 'o'}, false},
        {"CutTo700Bytes", cutTo(tenPlayers, 700), false},
        {"OneByteShort", cutTo(tenPlayers, tenPlayers.size() - 1), false},
        {"LongText", std::vector<uint8_t>(3000, 'a'), false},
        {"Zeros", std::vector<uint8_t>(2029, 0), false},
        {"SoundSetting3", withByte(earlier, 0, 3), false},
        {"Month13", encodeHighScoreTable(tableOfAnEarlierRun("13")), false},
        {"MonthOfLetters", withByte(earlier, hscRecordBytes + 2, 'x'), false},
        {"CheckFlag2", withByte(earlier, hscRecordBytes * 4, 2), false},
        {"NumberAfterAnEmptyString", shiftedNumber, false},
        {"LengthAbove23", withByte(earlier, hscRecordBytes * 2, 40), false},
    };
}

class ScoreFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(ScoreFileTest, LoadsAsBeforeOrStopsTheGameWithOneLineAndLeavesTheFile) {
    const FileCase& c = GetParam();
    std::optional<HighScoreTable> loaded;
    try {
        loaded = decodeSavedHighScoreTable(c.bytes);
    } catch (const HighScoreFormatError&) {
    }
    ASSERT_EQ(loaded.has_value(), c.loads);
    if (c.loads) {
        EXPECT_EQ(*loaded, decodeHighScoreTable(c.bytes));  // as the load has always read it
    }
    test::TempDir folder;
    writeBytes(folder / "vorn.hsc", c.bytes);
    const GameRun run = runGameBinary(folder, {"--save-dir", folder.path().string()},
                                      c.loads ? "date 05-01-2026\nuntil Menu\n" : "");
    if (c.loads) {
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        return;
    }
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_THAT(run.errors, ::testing::HasSubstr((folder / "vorn.hsc").string()));
    // The way out, in the same line: what the file is not and how to start afresh.
    EXPECT_THAT(
        run.errors,
        ::testing::HasSubstr(": not a vorn score table; move it away to start with an empty one"));
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(readBytes(folder / "vorn.hsc"), c.bytes);  // nothing saved over it
}

INSTANTIATE_TEST_SUITE_P(SaveDir, ScoreFileTest, ::testing::ValuesIn(fileCases()),
                         test::caseName<FileCase>);

// A scripted run must leave the player's own rankings alone, wherever it is started: its
// date lies in another month, which would clear this month's ranking.
TEST(SaveDir, WithoutItAHeadlessRunSavesInAFolderOfItsOwnAndRemovesIt) {
    test::TempDir folder;
    const std::vector<uint8_t> players = encodeHighScoreTable(tableOfAnEarlierRun("05"));
    writeBytes(folder / "vorn.hsc", players);
    const auto temporaryRoot = folder / "tmp";
    std::filesystem::create_directory(temporaryRoot);
    ::setenv("TMPDIR", temporaryRoot.c_str(), 1);
    const GameRun run = runGameBinary(folder, {}, "date 03-01-2026\nuntil Menu\nkey F4\n");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(readBytes(folder / "vorn.hsc"), players);
    EXPECT_TRUE(std::filesystem::is_empty(temporaryRoot)) << "the run's folder is left behind";
}

}  // namespace
}  // namespace vorn::test
