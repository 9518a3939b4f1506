// The program's start and its end: the start-up steps in their order, and F4 in any phase.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/MatchHarness.h"

namespace vorn::test {
namespace {

using StartUp = MatchHarness;

// The first run, without a score file: the FM registers are cleared before the table is
// loaded; the new table is saved before the title shows.
TEST_F(StartUp, ClearsTheChipThenLoadsAndSavesTheTableBeforeTheTitle) {
    std::filesystem::remove(dir() / "vorn.hsc");
    EXPECT_EQ(run("until Title\nwait 0.1\n", Phase::start, [](Game&) {}), 0) << failure();

    std::vector<std::string> clears;
    for (int reg = 0; reg <= 224; ++reg) {
        clears.push_back("fm " + std::to_string(reg) + " 0");
    }
    ASSERT_GE(fmWrites().size(), clears.size());
    EXPECT_EQ(std::vector<std::string>(fmWrites().begin(), fmWrites().begin() + 225), clears);
    const std::vector<std::string> expected = {"phase Start", "phase LoadTables", "load", "save",
                                               "phase Title"};
    EXPECT_EQ(std::vector<std::string>(trace().begin(), trace().begin() + 5), expected);
    EXPECT_LE(fmSeconds()[224], secondsOf("load"));
    const HighScoreTable stored = storedTable();
    EXPECT_EQ(stored.storedMonth, "05");
    EXPECT_EQ(stored.soundSetting, 2);  // a first run switches the sound on
}

struct QuitCase {
    const char* name;
    int32_t soundSetting;
    std::string script;  // ends with F4 and a long wait that the game must not sit out
    std::string phaseBefore;
    double pressedAfterSeconds;  // how long after that phase began F4 was pressed
    std::string phaseNotReached;
};

void PrintTo(const QuitCase& c, std::ostream* out) {
    *out << c.name;
}

class QuitKey : public MatchHarness, public ::testing::WithParamInterface<QuitCase> {};

// F4 abandons the phase at once: the FM voices fall silent, the table is saved as it stands
// in memory, and the program ends with status 0.
TEST_P(QuitKey, EndsTheProgramAtOnceWithTheVoicesSilencedAndTheTableSaved) {
    const QuitCase& c = GetParam();
    HighScoreTable table;
    table.soundSetting = c.soundSetting;
    table.storedMonth = "05";
    table.row(4).name = "Dora";
    seedTable(table);
    EXPECT_EQ(run(c.script, Phase::start, [](Game&) {}), 0) << failure();

    const double pressed = secondsOf("phase " + c.phaseBefore) + c.pressedAfterSeconds;
    ASSERT_GT(pressed, 0.0);
    EXPECT_LT(secondsOf("exit 0") - pressed, 0.5);
    EXPECT_FALSE(traced("phase " + c.phaseNotReached));
    ASSERT_GE(fmWrites().size(), 3u);
    EXPECT_EQ(std::vector<std::string>(fmWrites().end() - 3, fmWrites().end()),
              (std::vector<std::string>{"fm 176 0", "fm 177 0", "fm 178 0"}));
    // The quit's own save comes after the silencing.
    ASSERT_GE(trace().size(), 3u);
    EXPECT_EQ(std::vector<std::string>(trace().end() - 3, trace().end()),
              (std::vector<std::string>{"phase Quit", "save", "exit 0"}));
    EXPECT_GT(secondsOf("exit 0"), fmSeconds().back() - 1e-9);
    EXPECT_EQ(storedTable().row(4).name, "Dora");
}

INSTANTIATE_TEST_SUITE_P(
    Phases, QuitKey,
    ::testing::Values(
        QuitCase{"DuringTheTitlePicture", 1, "until Title\nkey F4\nwait 30\n", "Title", 0.0,
                 "Menu"},
        QuitCase{"DuringTheTitleTune", 2, "until Menu\nwait 2\nkey F4\nwait 30\n", "Menu", 2.0,
                 "MatchSetup"},
        QuitCase{"WaitingForTheHumansMove", 1,
                 "until Menu\nwait 1\ntype Alice\nwait 0.1\nkey ENTER\nuntil HumanInput\nwait "
                 "1\nkey F4\nwait 30\n",
                 "HumanInput", 1.0, "ComputerTurn"}),
    [](const ::testing::TestParamInfo<QuitCase>& testCase) { return testCase.param.name; });

// A fatal error ends the trace with the exit status as any other end does.
TEST(FatalEnd, TracesExit1) {
    HeadlessOptions options;
    options.script = "wait 5\n";
    options.files.dataDirOverride = std::filesystem::temp_directory_path() / "vorn-no-such-folder";
    HeadlessPlatform platform(options);
    std::vector<std::string> trace;
    platform.setTraceSink([&](double, std::string_view line) { trace.emplace_back(line); });
    Game game(platform);
    game.soundOptions.noSound = true;
    EXPECT_EQ(platform.run([&] { return runPhaseLoop(game, Phase::start); }), 1);
    EXPECT_NE(platform.failure().find("cannot find vorn_11.dat"), std::string::npos)
        << platform.failure();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "exit 1");
}

}  // namespace
}  // namespace vorn::test
