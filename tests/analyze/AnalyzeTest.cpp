// vorn-analyze as a user runs it: the JSON of a move, malformed files and an endless opening.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Runs the vorn-analyze program as a child process and judges it only by its exit status, its JSON
// on stdout and its message on stderr. Positions come either from stored files or from text that a
// test builds or edits, which `analyzeText` writes to a temporary folder first. Both routes end in
// `analyze`, whose `Outcome` the tests then inspect. The statuses told apart are 0 for an answer,
// 2 for malformed input or an unknown option and 3 for an opening reply that can't be found. Each
// run starts a new process, so no test depends on another.
struct Outcome {
    // Starts at a value that no test here accepts, so an `Outcome` nobody filled in can't pass for
    // a finished run.
    int exitStatus = -1;
    std::string out;
    std::string err;
};

// The path is handed over as the one argument, unchecked, which lets the command line tests pass
// an option such as "--help" through here as well.
Outcome analyze(const fs::path& positionFile) {
    const test::ChildRun run =
        test::runChild(VORN_ANALYZE_BINARY, {.arguments = {positionFile.string()}});
    return {run.exitStatus, run.output, run.errors};
}

fs::path positionPath(const std::string& name) {
    return fs::path(VORN_TEST_SOURCE_DIR) / "analyze" / "positions" / name;
}

// `folder` has to outlive the child process. It does, because the returned `Outcome` is complete
// before the locals are destroyed.
Outcome analyzeText(const std::string& text) {
    const test::TempDir folder;
    test::writeText(folder / "position.pos", text);
    return analyze(folder / "position.pos");
}

// A straight run of `count` cells that starts at (x, y), counted from 1, and moves by (dx, dy).
// `code` is the board character: '1' for a human stone, '2' for a computer stone.
struct Stones {
    int x, y, dx, dy, count;
    char code;
};

// A late-game position with the whole board as its window and every draw 0.5.
std::string latePosition(int humanX, int humanY, int fullScanPending,
                         std::initializer_list<Stones> lines) {
    // The board is 24 rows of 32 columns, and '0' marks an empty cell.
    std::vector<std::string> rows(24, std::string(32, '0'));
    for (const Stones& line : lines) {
        for (int k = 0; k < line.count; ++k) {
            // Board coordinates count from 1 and strings from 0. {6, 10, 1, 0, 4, '2'} therefore
            // fills columns 5 to 8 of rows[9]. A line that leaves the board throws from `at`, and
            // where lines cross the later one wins.
            rows.at(line.y + k * line.dy - 1).at(line.x + k * line.dx - 1) = line.code;
        }
    }
    std::ostringstream text;
    // The human's cell must hold a '1' on the board below, so callers also have to place that
    // stone through `lines`; the program refuses the file otherwise, as the HumanCellNotHuman case
    // shows.
    text << "level 4\nturnNumber 30\ncomputerStarts 0\nfourBonusHold 0\nfullScanPending "
         << fullScanPending << "\nthreatGrowthSeen 0\nsingleThreatSeen 0\nwindow 1 32 1 24\nhuman "
         << humanX << " " << humanY << "\nrandom 0.5\nboard\n";
    for (const std::string& row : rows) {
        text << row << "\n";
    }
    return text.str();
}

TEST(Analyze, ReportsTheMoveAndTheStateHandedOn) {
    const Outcome run = analyze(positionPath("win-lost-to-block.pos"));
    // An assertion rather than an expectation: after a failed run, parsing stdout would throw and
    // hide the program's own message.
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    // (10, 10) would complete the computer's five, but its score was replaced by a block.
    EXPECT_EQ(json["computerWinFound"], 1);
    EXPECT_EQ(json["computerWon"], 0);
    EXPECT_EQ(json["end"], "none");
    // Pairs that start with a string make this initializer a JSON object; the plain numbers given
    // for the window make an array.
    EXPECT_EQ(json["move"], (nlohmann::json{{"x", 24}, {"y", 9}}));
    EXPECT_EQ(json["candidates"].size(), 30u);
    EXPECT_EQ(json["shortList"].size(), 3u);
    EXPECT_EQ(json["fullScanPending"], 1);
    EXPECT_EQ(json["window"], (nlohmann::json{1, 32, 1, 24}));
    // The window is the whole board, 32 * 24 = 768 cells, and the list is expected to leave out 14
    // of them.
    EXPECT_EQ(json["cells"].size(), 768u - 14u);
}

TEST(Analyze, PrintsEveryKeyInItsOrder) {
    const Outcome run = analyze(positionPath("middle-game.pos"));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // The ordinary `json` type sorts its keys by name, which would lose the order under test;
    // `ordered_json` keeps them as they were printed.
    const auto json = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "cells", "candidates", "shortList", "bestIndex", "move", "end", "humanWon",
                        "computerWon", "computerWinFound", "fourBonusHold", "fullScanPending",
                        "threatGrowthSeen", "singleThreatSeen", "firstPassThreatTotal", "window"}));
    // Only the first entry of each list is looked at, as a sample of the fields.
    for (const char* key : {"x", "y", "score", "flags"}) {
        EXPECT_TRUE(json["cells"][0].contains(key)) << key;
        EXPECT_TRUE(json["candidates"][0].contains(key)) << key;
    }
    EXPECT_TRUE(json["shortList"][0].contains("lookAheadTotal"));
    // The human's stone at (9, 12) widened the window given as 7 16 7 15.
    EXPECT_EQ(json["window"], (nlohmann::json{6, 16, 7, 15}));
}

// `end` is the text expected under the JSON key of that name. `stonePlaced` is false where the
// human has already won, and "move" must then be null.
struct EndingCase {
    const char* name;
    std::string position;
    const char* end;
    int humanWon;
    int computerWon;
    bool stonePlaced;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside `EndingCase`.
void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name << ", ends with " << c.end;
}

class AnalyzeEndings : public testing::TestWithParam<EndingCase> {};

TEST_P(AnalyzeEndings, NamesTheEndingAndPlacesAStoneOnlyWhenPlayed) {
    const EndingCase& c = GetParam();
    const Outcome run = analyzeText(c.position);
    // A game that has ended is still a successful analysis, so all the endings expect status 0.
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["end"], c.end);
    EXPECT_EQ(json["humanWon"], c.humanWon);
    EXPECT_EQ(json["computerWon"], c.computerWon);
    EXPECT_EQ(!json["move"].is_null(), c.stonePlaced);
}

// In the first case the computer holds x = 6 to 9 on row 10 and a human stone blocks x = 5, so
// only (10, 10) completes the five. In the second the human's five covers x = 10 to 14 with 9 and
// 15 free, and it must be found without a pending scan.
INSTANTIATE_TEST_SUITE_P(
    Moves, AnalyzeEndings,
    testing::Values(
        EndingCase{
            "ComputerCompletesFive",
            latePosition(30, 20, 0,
                         {{6, 10, 1, 0, 4, '2'}, {5, 10, 1, 0, 1, '1'}, {30, 20, 1, 0, 1, '1'}}),
            "computerFive", 0, 1, true},
        EndingCase{"HumanFiveBesideAnEmptyCell", latePosition(14, 10, 0, {{10, 10, 1, 0, 5, '1'}}),
                   "humanFiveEvaluation", 1, 0, false},
        // Both ends taken: no empty cell borders the five, only the pending scan sees it.
        EndingCase{
            "HumanFiveWithBothEndsTaken",
            latePosition(14, 10, 1,
                         {{10, 10, 1, 0, 5, '1'}, {9, 10, 1, 0, 1, '2'}, {15, 10, 1, 0, 1, '2'}}),
            "humanFiveScan", 1, 0, false}),
    [](const testing::TestParamInfo<EndingCase>& caseInfo) { return caseInfo.param.name; });

TEST(Analyze, LookAheadTotalsAppearForAQuietPosition) {
    const Outcome run = analyze(positionPath("middle-game.pos"));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json["shortList"].size(), 30u);
    // `bestIndex` counts from 1, hence the subtraction when it picks the entry from the list.
    const int best = json["bestIndex"];
    const auto& chosen = json["shortList"][best - 1];
    EXPECT_EQ(json["move"]["x"], chosen["x"]);
    EXPECT_EQ(json["move"]["y"], chosen["y"]);
    // The chosen entry must have the highest total; others may equal it, so the test doesn't fix
    // how ties are broken.
    for (const auto& entry : json["shortList"]) {
        EXPECT_LE(entry["lookAheadTotal"].get<int>(), chosen["lookAheadTotal"].get<int>());
    }
}

TEST(Analyze, SeededOpeningReplyLandsNearTheHumanStone) {
    const Outcome run = analyze(positionPath("opening.pos"));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    // The opening reply is drawn at random rather than scored, so no cells are reported.
    EXPECT_TRUE(json["cells"].empty());
    const int x = json["move"]["x"];
    const int y = json["move"]["y"];
    // The bounds are measured from (17, 12) and are not symmetric: x may be 15 to 19, but y only
    // 10 to 13.
    EXPECT_LE(std::abs(x - 17), 2);
    EXPECT_GE(y - 12, -2);
    EXPECT_LE(y - 12, 1);
}

// With every draw 0.5 the reply aims at the human's own stone; with a seed but a reachable
// block that is full, no draw can land on a free cell.
TEST(Analyze, EndlessOpeningReplyIsRefused) {
    for (const char* file : {"opening-stuck.pos", "opening-blocked.pos"}) {
        const Outcome run = analyze(positionPath(file));
        // Status 3 keeps a well-formed position that has no reachable reply apart from a malformed
        // file, which gives 2.
        EXPECT_EQ(run.exitStatus, 3) << file;
        EXPECT_TRUE(run.out.empty()) << file;
        EXPECT_NE(run.err.find("for ever"), std::string::npos) << run.err;
    }
}

struct MalformedCase {
    const char* name;
    const char* find;     // a line of the good file...
    const char* replace;  // ...and what replaces it
    int lineNumber;
};

// Test listings name the case instead of dumping its bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name << ", reported on line " << c.lineNumber;
}

class AnalyzeMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(AnalyzeMalformed, OneLineWithTheLineNumberAndStatusTwo) {
    const MalformedCase& c = GetParam();
    std::string text = test::readText(positionPath("middle-game.pos"));
    // Only the first match is replaced. The row cases begin and end their search text with a line
    // break so that it matches a whole row.
    const size_t at = text.find(c.find);
    // Stops here if middle-game.pos no longer holds the searched text; `replace` would throw at
    // that position.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.find).size(), c.replace);
    const Outcome run = analyzeText(text);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    const std::string number = std::to_string(c.lineNumber);  // named: see HighScoreFile.cpp
    EXPECT_NE(run.err.find(":" + number + ":"), std::string::npos) << run.err;
}

// middle-game.pos: line 1 a comment, items on lines 2..11, "board" on 12, rows on 13..36.
INSTANTIATE_TEST_SUITE_P(
    Files, AnalyzeMalformed,
    testing::Values(MalformedCase{"UnknownKey", "level 4", "levle 4", 2},
                    MalformedCase{"LevelOutOfRange", "level 4", "level 5", 2},
                    MalformedCase{"RandomOutOfRange", "seed 12345", "random 1.0", 11},
                    MalformedCase{"MissingItem", "fourBonusHold 0\n", "", 36},
                    MalformedCase{"GivenTwice", "turnNumber 4", "turnNumber 4\nlevel 3", 4},
                    MalformedCase{"RowTooShort", "\n00000000000000000000000000000000\n",
                                  "\n0000000000000000000000000000000\n", 13},
                    MalformedCase{"BadCellCode", "\n00000000000000000000000000000000\n",
                                  "\n00000000000000000000000000000003\n", 13},
                    MalformedCase{"HumanCellNotHuman", "human 9 12", "human 9 13", 10},
                    MalformedCase{"NotANumber", "window 7 16 7 15", "window 7 16 7 x", 9},
                    MalformedCase{"WindowOutOfOrder", "window 7 16 7 15", "window 17 16 7 15", 9},
                    MalformedCase{"FourBonusHoldAboveTwo", "fourBonusHold 0", "fourBonusHold 3", 5},
                    MalformedCase{"TwentyFiveRows", "board\n",
                                  "board\n00000000000000000000000000000000\n", 37}),
    [](const testing::TestParamInfo<MalformedCase>& caseInfo) { return caseInfo.param.name; });

// The command line follows vorn's: --help and --version answer on stdout, anything else that
// looks like an option is refused with status 2 instead of being read as a file name.
struct CommandLineCase {
    const char* name;
    const char* argument;
    int exitStatus;
    const char* out;  // what stdout starts with
    const char* err;  // what stderr holds
};

class AnalyzeCommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(AnalyzeCommandLine, AnswersAsVornDoes) {
    const CommandLineCase& c = GetParam();
    // The argument turns into a path and back into the same text, so the program receives the
    // option just as it is written in the case.
    const Outcome run = analyze(c.argument);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
    // `rfind` with position 0 can match only at the very start, which makes this a prefix test;
    // usage text after the first line is free to change.
    EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
}

// The version line is joined at compile time from the build's own `VORN_VERSION`, so a new version
// needs no edit here.
INSTANTIATE_TEST_SUITE_P(
    Options, AnalyzeCommandLine,
    testing::Values(CommandLineCase{"Help", "--help", 0, "usage: vorn-analyze FILE\n", ""},
                    CommandLineCase{"Version", "--version", 0, "vorn-analyze " VORN_VERSION "\n",
                                    ""},
                    CommandLineCase{"UnknownOption", "--verbose", 2, "",
                                    "vorn-analyze: unknown option '--verbose' (see --help)\n"}),
    [](const testing::TestParamInfo<CommandLineCase>& caseInfo) { return caseInfo.param.name; });

}  // namespace
}  // namespace vorn::test
