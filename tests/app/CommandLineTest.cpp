// The command line: what each option sets, the messages for bad ones, and the help text.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace vorn::test {
namespace {

// Checks parseCommandLine and the help text. Accepted lines are parsed and their options read
// back, while refused lines come from a table of BadLine cases whose exact message must appear in
// the error field. An empty error means the line was accepted, so it is checked before the options
// are trusted. The last test takes the option names out of helpText() and compares them with
// optionNames().
TEST(CommandLineOptions, SetWhatTheyName) {
    const ParsedCommandLine none = parseCommandLine({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.options.headless);
    EXPECT_EQ(none.options.scale, 0) << "the largest scale that fits";
    EXPECT_FALSE(none.options.saveDir);

    // Mixes the two spellings, "--name value" and "--name=value", so that both are covered.
    // --headless and --script appear together because each is refused without the other.
    const ParsedCommandLine headless =
        parseCommandLine({"--headless", "--script", "run.txt", "--trace=trace.txt", "--data-dir",
                          "d", "--save-dir=s"});
    ASSERT_EQ(headless.error, "");
    EXPECT_TRUE(headless.options.headless);
    EXPECT_EQ(headless.options.scriptPath, "run.txt");
    EXPECT_EQ(headless.options.tracePath, "trace.txt");
    EXPECT_EQ(headless.options.dataDir, "d");
    EXPECT_EQ(headless.options.saveDir, "s");

    const ParsedCommandLine desktop =
        parseCommandLine({"--scale", "3", "--fullscreen", "--nosound", "--opl", "mame"});
    ASSERT_EQ(desktop.error, "");
    EXPECT_EQ(desktop.options.scale, 3);
    EXPECT_TRUE(desktop.options.fullscreen);
    EXPECT_TRUE(desktop.options.sound.noSound);
    EXPECT_EQ(desktop.options.sound.oplCore, "mame");
}

struct BadLine {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

// Test listings show the case by its name.
void PrintTo(const BadLine& c, std::ostream* out) {
    *out << c.name;
}

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

// GoogleTest builds the test's name from this, so case names must be unique and hold only letters,
// digits and underscores.
std::string badLineName(const ::testing::TestParamInfo<BadLine>& param) {
    return param.param.name;
}

TEST_P(BadCommandLine, IsRefusedWithAMessage) {
    EXPECT_EQ(parseCommandLine(GetParam().arguments).error, GetParam().message);
}

// The scale cases stand one step outside the range at each end, 0 and 17, and "2x" shows that a
// leading digit is not enough. The messages are compared whole, so a change of wording, or of the
// list of emulators, must be made here too.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadCommandLine,
    ::testing::Values(
        BadLine{"UnknownOption", {"--bogus"}, "unknown option '--bogus' (see --help)"},
        BadLine{"ShortOption", {"-x"}, "unknown option '-x' (see --help)"},
        BadLine{"StrayArgument", {"game.dat"}, "unexpected argument 'game.dat' (see --help)"},
        BadLine{"MissingValue", {"--scale"}, "--scale needs a value (see --help)"},
        BadLine{
            "ScaleZero", {"--scale", "0"}, "--scale wants a whole number from 1 to 16, not '0'"},
        BadLine{
            "ScaleTooLarge", {"--scale=17"}, "--scale wants a whole number from 1 to 16, not '17'"},
        BadLine{"ScaleNotANumber",
                {"--scale", "2x"},
                "--scale wants a whole number from 1 to 16, not '2x'"},
        BadLine{"ValueForAFlag", {"--fullscreen=yes"}, "--fullscreen takes no value"},
        BadLine{"UnknownFmEmulator",
                {"--opl", "best"},
                "unknown FM emulator 'best' for --opl (choose one of nuked, mame)"},
        BadLine{"HeadlessWithoutScript", {"--headless"}, "--headless needs --script FILE"},
        BadLine{"ScriptWithoutHeadless", {"--script", "s"}, "--script works only with --headless"}),
    badLineName);

// Every option the parser accepts has exactly one line in the help, and nothing else does.
TEST(CommandLineHelp, ListsEveryOptionOnOneLine) {
    std::vector<std::string> listed;
    std::istringstream help(helpText());
    for (std::string line; std::getline(help, line);) {
        if (line.starts_with("  --")) {
            // The search starts at 2 to skip the indent. In "  --scale N" the next space is at 9,
            // so 9 - 2 = 7 characters give "--scale". With no space after the name, the count is
            // huge and substr takes the rest of the line.
            listed.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    // Sorting frees the help to list options in its own order, but optionNames() must return them
    // sorted. Duplicates are kept, so an option listed twice fails.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, optionNames());
}

}  // namespace
}  // namespace vorn::test
