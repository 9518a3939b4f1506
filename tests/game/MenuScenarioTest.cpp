// Scripted runs of the title menu and the name entry: the trace, the file and the screen.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/Phase.h"
#include "platform/Frame.h"
#include "scores/HighScoreFile.h"
#include "support/ScreenText.h"
#include "support/ScriptedGame.h"

namespace vorn::test {
namespace {

// The fields of the title picture, at a point well inside each.
constexpr const char* clickName = "click 315 215";
constexpr const char* clickSound = "click 320 420";
constexpr const char* clickTable = "click 95 95";
// A quit click is followed by a pause: the end of a script closes the window.
constexpr const char* clickQuit = "click 95 420\nwait 1";
constexpr const char* clickLevel = "click 540 160";
constexpr const char* clickStart = "click 320 300";
// Somewhere in no field, so that the cursor does not cover the name row in a shot.
constexpr const char* moveAway = "move 630 470";
// The title tune's 9.875 s of notes last about 10.7 s on the tick clock, each note rounded up
// to whole ticks; the menu reads input 0.2 s after that. Input before then is lost.
constexpr const char* afterTitleTune = "wait 11.5";

using test::readShot;
using test::ShownFrame;
using test::textAt;

uint32_t shownColour(PaletteEntry entry) {
    return shownArgb(entry);
}

HighScoreTable tableWithSound(int32_t soundSetting) {
    HighScoreTable table;
    table.soundSetting = soundSetting;
    table.storedMonth = "05";  // the scripts run on 05-15-2026
    return table;
}

HighScoreTable namedRows(const std::vector<std::pair<std::string, int32_t>>& players,
                         int32_t soundSetting = 1) {
    HighScoreTable table = tableWithSound(soundSetting);
    for (std::size_t i = 0; i < players.size(); ++i) {
        HighScoreEntry& entry = table.row(static_cast<int>(i) + 1);
        entry.name = players[i].first;
        entry.savedLevel = players[i].second;
        entry.bestScore = 1000 - static_cast<int32_t>(i) * 100;
    }
    return table;
}

class MenuScenario : public ::testing::Test {
protected:
    void seed(const HighScoreTable& table) { scripted_.storeTable(table); }

    std::string shotCommand(const std::string& name) const { return scripted_.shotCommand(name); }
    ShownFrame shot(const std::string& name) const { return scripted_.shot(name); }

    // Runs the game from its start through `script` and keeps the game for inspection.
    int run(const std::string& script) {
        game_ = &scripted_.start(script);
        const int status = scripted_.runPhaseLoop();
        EXPECT_EQ(scripted_.failure(), "");
        for (const test::TraceLine& line : scripted_.lines()) {
            trace_.push_back(line.text);
            traceSeconds_.push_back(line.seconds);
        }
        return status;
    }

    HighScoreTable file() const { return scripted_.storedTable(); }
    const Screen& screen() const { return scripted_.screen(); }
    std::string nameRow(const ShownFrame& frame) const { return textAt(frame, 14, 30, 21); }

    std::vector<std::string> phases() const { return scripted_.phases(); }
    // Trace lines after the last entry into `phase`.
    std::vector<std::string> traceAfterLast(const std::string& phase) const {
        const auto last = std::find(trace_.rbegin(), trace_.rend(), "phase " + phase);
        return {last.base(), trace_.end()};
    }
    static int countStarting(const std::vector<std::string>& lines, const std::string& prefix) {
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&](const auto& l) { return l.starts_with(prefix); }));
    }

    test::ScriptedGame scripted_;
    Game* game_ = nullptr;
    std::vector<std::string> trace_;  // every line, the FM writes among them
    std::vector<double> traceSeconds_;
};

// Keys pressed while the menu handles the previous one are lost, so scripted keys leave it
// time, as typing does.
std::string keys(std::initializer_list<std::string> names) {
    std::string text;
    for (const std::string& name : names) {
        text += "key " + name + "\nwait 0.1\n";
    }
    return text;
}

std::string lines(std::initializer_list<std::string> steps) {
    std::string text;
    for (const std::string& step : steps) {
        text += step + "\n";
    }
    return text;
}

TEST_F(MenuScenario, FirstRunPlaysTheTitleTuneWithItsBarAndShowsDefaults) {
    const int status = run(lines({"until Menu", moveAway, "wait 3", shotCommand("tune.png"),
                                  afterTitleTune, shotCommand("menu.png"), clickQuit}));
    EXPECT_EQ(status, 0);

    // Three seconds in, the eleventh note is playing (the clock's ticks make the first
    // notes last 0.165 s and the halves 0.55 s): eleven of the 25 cells are eaten.
    const ShownFrame during = shot("tune.png");
    const uint32_t bar = shownColour(screen().paletteEntry(5));
    EXPECT_NE(during.at(216 + 10 * 8 + 4, 215), bar);
    EXPECT_EQ(during.at(216 + 11 * 8 + 4, 215), bar);
    EXPECT_EQ(during.at(410, 215), bar);
    const ShownFrame after = shot("menu.png");
    for (int x : {220, 300, 410}) {
        EXPECT_NE(after.at(x, 215), bar) << x;
    }
    EXPECT_EQ(nameRow(after), std::string(21, ' '));

    // While the tune plays, neither sound mark is lit: the menu lights one only after it.
    const uint32_t unlit = shownColour({15, 36, 27});
    EXPECT_EQ(during.at(308, 436), unlit) << "on";
    EXPECT_EQ(during.at(355, 430), unlit) << "off";

    // Level 2 and sound on.
    EXPECT_EQ(screen().paletteEntry(8), (PaletteEntry{63, 0, 33}));
    EXPECT_EQ(screen().paletteEntry(7), (PaletteEntry{63, 0, 30}));
    EXPECT_EQ(screen().paletteEntry(11), (PaletteEntry{63, 63, 0}));
    EXPECT_EQ(screen().paletteEntry(12), (PaletteEntry{15, 36, 27}));
    EXPECT_EQ(file().soundSetting, 2);
    EXPECT_EQ(game_->sound.tuneProgressBarDone, 1);

    // The quit field saves and ends without silencing the voices.
    const std::vector<std::string> tail = traceAfterLast("Menu");
    EXPECT_EQ(tail.back(), "exit 0");
    EXPECT_EQ(tail.at(tail.size() - 2), "save");
    EXPECT_EQ(countStarting(tail, "fm 176 0"), 25);  // the tune's key-offs of voice 0 only
    EXPECT_EQ(phases().back(), "Menu");
}

// The line under the name field asks for Escape only while the title tune plays: with the
// sound off there is no tune, and an Escape typed then would go into the name.
struct TuneHintCase {
    const char* name;
    int32_t soundSetting;
    std::string shownAtFirst;  // a second into the menu; once the tune is over, no line shows
};

void PrintTo(const TuneHintCase& c, std::ostream* out) {
    *out << c.name;
}

class TuneHint : public MenuScenario, public ::testing::WithParamInterface<TuneHintCase> {};

TEST_P(TuneHint, ShowsOnlyWhileTheTitleTunePlays) {
    seed(tableWithSound(GetParam().soundSetting));
    const int status = run(lines({"until Menu", moveAway, "wait 1", shotCommand("first.png"),
                                  afterTitleTune, shotCommand("later.png")}));
    ASSERT_EQ(status, 0);

    const uint32_t grey = shownColour({33, 33, 33});
    const uint32_t paper = shownColour({63, 63, 63});
    const auto hintRow = [&](const std::string& name) {
        return test::textInShot(shot(name), grey, paper, 16, 25, 31);
    };
    EXPECT_EQ(hintRow("first.png"), GetParam().shownAtFirst);
    EXPECT_EQ(hintRow("later.png"), std::string(31, ' '));
}

INSTANTIATE_TEST_SUITE_P(
    Menu, TuneHint,
    ::testing::Values(TuneHintCase{"SoundOn", 2, "Escape ends the tune, then type"},
                      TuneHintCase{"SoundOff", 1, std::string(31, ' ')}),
    [](const ::testing::TestParamInfo<TuneHintCase>& testCase) { return testCase.param.name; });

// The title tune blocks the menu: it takes one waiting key per note and drops it, and the
// menu empties the key buffer before it reads, so typing only counts once the menu is ready.
TEST_F(MenuScenario, KeysTypedDuringTheTitleTuneAreLost) {
    // The tune eats abc and Enter; x and y come during its last note, after its last key
    // check, and stay waiting until the menu empties the buffer.
    const int status =
        run(lines({"until Menu", moveAway, "wait 1", "type abc", "wait 0.1", "key ENTER",
                   "wait 8.5", "type xy", afterTitleTune, shotCommand("after.png"), "type abc",
                   "wait 0.1", "key ENTER", "until MatchSetup"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nameRow(shot("after.png")), std::string(21, ' '));
    const std::vector<std::string> seen = phases();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "MatchSetup"), 1);
    EXPECT_EQ(game_->settings.playerName, "ABC");
    // The menu is ready once, after the tune and before the name is looked up three times.
    const std::vector<std::string> menu = traceAfterLast("Menu");
    const auto ready = std::find(menu.begin(), menu.end(), "menu ready");
    ASSERT_NE(ready, menu.end());
    EXPECT_EQ(countStarting({menu.begin(), ready}, "load"), 0);
    EXPECT_EQ(countStarting({ready, menu.end()}, "load"), 3);
    EXPECT_EQ(file().row(1).name, "");
}

// Escape ends the tune before its first note when it is waiting as the menu begins, and the
// menu takes typing 0.2 s later.
TEST_F(MenuScenario, EscapeSkipsTheTitleTuneAndTheMenuTakesTypingAtOnce) {
    const int status =
        run(lines({"until Menu", "key ESC", moveAway, "wait 0.5", shotCommand("skipped.png"),
                   "type abc", "wait 0.1", "key ENTER", "until MatchSetup"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(game_->settings.playerName, "ABC");
    EXPECT_EQ(game_->sound.tuneProgressBarDone, 1);
    const uint32_t bar = shownColour(screen().paletteEntry(5));
    EXPECT_NE(shot("skipped.png").at(300, 215), bar);
    // Only the clearing at start-up writes a note's low byte; the tune played none.
    EXPECT_EQ(countStarting(trace_, "fm 160 "), 1);
}

TEST_F(MenuScenario, TypedNameIsShownUpperCaseAndEnterStartsTheMatch) {
    seed(tableWithSound(1));
    const int status = run(lines({"until Menu", moveAway, "wait 0.5", "type abc", "wait 0.5",
                                  shotCommand("abc.png"), "key ENTER", "until MatchSetup"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nameRow(shot("abc.png")), "          ABC        ");  // from column 40
    EXPECT_EQ(game_->settings.playerName, "ABC");
    EXPECT_EQ(game_->settings.level, 2);
    const std::vector<std::string> seen = phases();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "MatchSetup"), seen.end());
}

TEST_F(MenuScenario, ShortNameIsRefusedUntilAPrintableKeyBeginsANewOne) {
    seed(tableWithSound(1));
    const int status = run(
        lines({"until Menu", moveAway, "wait 0.5", "type ab", "wait 0.1", "key ENTER", "wait 0.5",
               shotCommand("refused.png"), keys({"ENTER", "ESC", "BACKSPACE", "TAB"}),
               shotCommand("again.png"), "type x", "wait 0.5", shotCommand("x.png"), clickQuit}));
    EXPECT_EQ(status, 0);
    const std::string message = "3 characters please!";
    EXPECT_EQ(textAt(shot("refused.png"), 14, 31, 20), message);
    EXPECT_EQ(textAt(shot("again.png"), 14, 31, 20), message);
    EXPECT_EQ(nameRow(shot("x.png")), "          X          ");
    EXPECT_EQ(game_->settings.playerName, "X");
    const std::vector<std::string> seen = phases();
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "MatchSetup"), seen.end());
}

TEST_F(MenuScenario, BlanksAroundANameAreShownButNotPartOfIt) {
    seed(namedRows({{"ABC", 4}}));
    const int status =
        run(lines({"until Menu", moveAway, "wait 0.5", keys({"SPACE", "SPACE"}), "type abc",
                   "wait 0.5", shotCommand("blanks.png"), "key ENTER", "until MatchSetup"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nameRow(shot("blanks.png")), "          ABC        ");  // "  ABC" from column 38
    // Looked up as ABC, so the stored level is taken over.
    EXPECT_EQ(game_->settings.playerName, "ABC");
    EXPECT_EQ(game_->settings.level, 4);
}

TEST_F(MenuScenario, BackspaceThatLeavesTwoCharactersIsRefused) {
    seed(tableWithSound(1));
    const int status =
        run(lines({"until Menu", moveAway, "wait 0.5", keys({"SPACE", "SPACE"}), "type abc",
                   "wait 0.1", keys({"BACKSPACE"}), shotCommand("ab.png"), keys({"ENTER"}),
                   "wait 0.5", shotCommand("refused.png"), clickQuit}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nameRow(shot("ab.png")), "           AB        ");  // "  AB" from column 39
    EXPECT_EQ(textAt(shot("refused.png"), 14, 31, 20), "3 characters please!");
    const std::vector<std::string> seen = phases();
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "MatchSetup"), seen.end());
}

TEST_F(MenuScenario, BackspaceOnAnEmptyTextWipesTheShownName) {
    seed(namedRows({{"ANN", 3}}));
    const int status = run(
        lines({"until Menu", moveAway, "wait 0.5", keys({"BACKSPACE"}), shotCommand("wiped.png"),
               keys({"ENTER"}), "wait 0.5", shotCommand("refused.png")}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nameRow(shot("wiped.png")), std::string(21, ' '));
    EXPECT_EQ(textAt(shot("refused.png"), 14, 31, 20), "3 characters please!");
    // The empty name was looked up; ANN's row is untouched.
    EXPECT_EQ(countStarting(traceAfterLast("Menu"), "load"), 1);
    EXPECT_EQ(file().row(1).name, "ANN");
    EXPECT_EQ(file().row(1).savedLevel, 3);
}

TEST_F(MenuScenario, TwentyOneLettersKeepTheFirstNineteenAndTheLast) {
    seed(tableWithSound(1));
    const int status =
        run(lines({"until Menu", moveAway, "wait 0.5", "type abcdefghijklmnopqrstu", "wait 0.5",
                   shotCommand("long.png"), "key ENTER", "until MatchSetup"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nameRow(shot("long.png")), " ABCDEFGHIJKLMNOPQRSU");  // from column 31
    EXPECT_EQ(game_->settings.playerName, "ABCDEFGHIJKLMNOPQRSU");
}

TEST_F(MenuScenario, CodePage437LettersAreUpperCasedAndControlKeysKept) {
    seed(tableWithSound(1));
    const int status =
        run(lines({"until Menu", moveAway, "wait 0.5", "type äöü", "wait 0.1", keys({"ESC", "TAB"}),
                   "type é", "wait 0.5", shotCommand("letters.png"), clickQuit}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(game_->settings.playerName, "\x8E\x99\x9A\x1B\x09\x90");
    // Escape and Tab are drawn with their glyphs, like any other character.
    EXPECT_EQ(nameRow(shot("letters.png")), "        \x8E\x99\x9A\x1B\x09\x90       ");
}

TEST_F(MenuScenario, NameFieldCyclesTheStoredPlayers) {
    seed(namedRows({{"ANN", 3}, {"BOB", 4}, {"CID", 2}}));
    std::string script = lines({"until Menu", moveAway, "wait 0.5", shotCommand("shown0.png")});
    for (int click = 1; click <= 4; ++click) {
        script += lines({clickName, "wait 0.6", moveAway, "wait 0.1",
                         shotCommand("shown" + std::to_string(click) + ".png")});
    }
    const int status = run(script + lines({clickQuit}));
    EXPECT_EQ(status, 0);
    const std::vector<std::string> shown = {"ANN", "BOB", "CID", "ANN", "BOB"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(nameRow(shot("shown" + std::to_string(i) + ".png")),
                  "          " + shown[i] + "        ")
            << i;
    }
    EXPECT_EQ(game_->settings.playerName, "BOB");
    EXPECT_EQ(game_->settings.level, 4);
    EXPECT_EQ(game_->menu.playerRow, 2);
    // Each click reloads the file first, since row 1 has a name.
    EXPECT_EQ(countStarting(traceAfterLast("Menu"), "load"), 5);
}

TEST_F(MenuScenario, NameFieldSkipsANameBeginningWithABlank) {
    seed(namedRows({{"ANN", 3}, {" BO", 4}}));
    const int status = run(lines({"until Menu", "wait 0.5", clickName, "wait 0.6", moveAway,
                                  "wait 0.1", shotCommand("shown.png"), clickQuit}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nameRow(shot("shown.png")), "          ANN        ");
    EXPECT_EQ(game_->menu.playerRow, 1);
}

struct LevelCase {
    int clicks;
    int32_t level;
    PaletteEntry high;  // attribute 8
    PaletteEntry low;   // attribute 7
};

void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << c.clicks << " clicks, level " << c.level;
}

class LevelField : public MenuScenario, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelField, CyclesAndIsStoredInThePlayersRow) {
    const LevelCase c = GetParam();
    seed(namedRows({{"ANN", 2}, {"BOB", 4}}));
    std::string script = lines({"until Menu", "wait 0.5"});
    for (int i = 0; i < c.clicks; ++i) {
        script += lines({clickLevel, "wait 0.3"});
    }
    EXPECT_EQ(run(script + lines({moveAway, "wait 0.1", shotCommand("marks.png"), clickQuit})), 0);
    EXPECT_EQ(game_->settings.level, c.level);
    EXPECT_EQ(file().row(1).savedLevel, c.level);
    EXPECT_EQ(file().row(2).savedLevel, 4);
    EXPECT_EQ(screen().paletteEntry(8), c.high);
    EXPECT_EQ(screen().paletteEntry(7), c.low);
    // The bars of levels 3 and 4 are the two marks.
    const ShownFrame marks = shot("marks.png");
    EXPECT_EQ(marks.at(540, 180), shownColour(c.high));
    EXPECT_EQ(marks.at(585, 180), shownColour(c.low));
}

constexpr PaletteEntry yellow{63, 63, 0};
INSTANTIATE_TEST_SUITE_P(Clicks, LevelField,
                         ::testing::Values(LevelCase{0, 2, {63, 0, 33}, {63, 0, 30}},
                                           LevelCase{1, 3, yellow, {63, 0, 30}},
                                           LevelCase{2, 4, yellow, yellow},
                                           LevelCase{3, 2, {63, 0, 33}, {63, 0, 30}}),
                         [](const ::testing::TestParamInfo<LevelCase>& param) {
                             return std::to_string(param.param.clicks) + "ClicksGiveLevel" +
                                    std::to_string(param.param.level);
                         });

TEST_F(MenuScenario, OnlyTheLeftButtonStrictlyInsideAFieldActs) {
    seed(namedRows({{"ANN", 2}}));
    const int status = run(
        lines({"until Menu", "wait 0.5", "move 540 160", "down right", "wait 0.1", "up right",
               "wait 0.3", "click 445 160", "wait 0.3", "click 540 250", "wait 0.3", clickQuit}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(game_->settings.level, 2);
    // Every pass with a button down reloads the file, acting or not.
    EXPECT_GE(countStarting(traceAfterLast("Menu"), "load"), 4);
}

// Each pass waits more than 0.2 s from its own first clock reading, four ticks (0.2197 s)
// when that reading is taken in the tick the pass began in: held for about 1.1 s, the field
// steps four ticks after the press and every four ticks after that, with the menu redrawn in
// between, and takes the level 2, 3, 4, 2, 3, 4.
TEST_F(MenuScenario, HoldingTheLevelFieldStepsEveryFourTicks) {
    seed(namedRows({{"ANN", 2}}));
    const int status = run(lines({"until Menu", "wait 0.5", "move 540 160", "down", "wait 1.1",
                                  "up", "wait 0.3", clickQuit}));
    EXPECT_EQ(status, 0);
    const std::vector<std::string> tail = traceAfterLast("Menu");
    const int steps = countStarting(tail, "save") - 2;  // less the quit's and the last load's
    EXPECT_GE(steps, 4);
    EXPECT_LE(steps, 6);

    const auto menu = std::find(trace_.begin(), trace_.end(), "phase Menu");
    ASSERT_NE(menu, trace_.end());
    const double pressSeconds = traceSeconds_[menu - trace_.begin()] + 0.5;
    std::vector<double> stepSeconds;
    for (std::size_t i = 0; i < trace_.size(); ++i) {
        if (trace_[i] == "save" && traceSeconds_[i] > pressSeconds &&
            traceSeconds_[i] < pressSeconds + 1.0) {
            stepSeconds.push_back(traceSeconds_[i]);
        }
    }
    const double fourTicks = 4 * 65536.0 / 1193182.0;
    ASSERT_GE(stepSeconds.size(), 4u);
    EXPECT_LE(stepSeconds[0] - pressSeconds, fourTicks + 0.001) << "the press was read a tick late";
    EXPECT_GT(stepSeconds[0] - pressSeconds, fourTicks - 0.055);
    for (std::size_t i = 1; i < stepSeconds.size(); ++i) {
        EXPECT_NEAR(stepSeconds[i] - stepSeconds[i - 1], fourTicks, 0.001)
            << "between steps " << i << " and " << i + 1;
    }
}

// Press and release come before the game reads the mouse, and the pointer moves on at once:
// the click counts where it was made, on the level field, the table field and the result
// screen's quit spot alike.
TEST_F(MenuScenario, AQuickClickCountsWhereItWasMade) {
    seed(namedRows({{"ANN", 2}}));
    const std::string quickClickThenAway = "down\nup\n" + std::string(moveAway) + "\n";
    const int status = run(lines({"until Menu", "wait 0.5", "move 540 160", quickClickThenAway,
                                  "wait 0.5", "move 95 95", quickClickThenAway, "until NextChoice",
                                  "wait 1", "move 580 370", quickClickThenAway, "until Quit 5"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(file().row(1).savedLevel, 3);
    const std::vector<std::string> seen = phases();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "ResultTable"), seen.end());
    EXPECT_EQ(seen.back(), "Quit");
}

TEST_F(MenuScenario, SoundFieldTogglesAndSavesAtOnce) {
    seed(namedRows({{"ANN", 2}}, 1));
    const int status = run(lines({"until Menu", "wait 0.5", clickSound, "wait 0.5",
                                  shotCommand("on.png"), clickSound, "wait 0.5", "wait 0.1"}));
    EXPECT_EQ(status, 0);
    // Switching on writes the 24 instrument registers and no note; switching off writes
    // nothing. The end of the script then quits, which silences the voices.
    std::vector<std::string> fm;
    for (const std::string& line : traceAfterLast("Menu")) {
        if (line.starts_with("fm ")) {
            fm.push_back(line);
        }
    }
    ASSERT_EQ(fm.size(), 27u);
    EXPECT_EQ(fm.front(), "fm 32 194");
    EXPECT_EQ(fm.at(23), "fm 133 243");
    EXPECT_EQ(fm.at(24), "fm 176 0");
    EXPECT_EQ(file().soundSetting, 1);
    EXPECT_EQ(screen().paletteEntry(12), yellow);
    EXPECT_EQ(screen().paletteEntry(11), (PaletteEntry{15, 36, 27}));
    // In between, the "on" mark was the lit one.
    const ShownFrame on = shot("on.png");
    EXPECT_EQ(on.at(308, 436), shownColour(yellow));
    EXPECT_EQ(on.at(355, 430), shownColour({15, 36, 27}));
}

TEST_F(MenuScenario, SwitchedOnSoundIsSavedAndTheTuneWaitsForTheNextVisit) {
    seed(namedRows({{"ANN", 2}}, 1));
    const int status = run(lines({"until Menu", "wait 0.5", clickSound, "wait 0.5", clickQuit}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(file().soundSetting, 2);
    EXPECT_EQ(screen().paletteEntry(11), yellow);
    EXPECT_EQ(game_->menu.titleTunePlayed, 0);
}

TEST_F(MenuScenario, TableViewShowsTheTablesAndGoesBackToTheTitle) {
    seed(namedRows({{"ANN", 3}, {"BOB", 4}}, 2));
    const int status = run(lines({"until Menu", afterTitleTune, clickTable, "until NextChoice",
                                  "wait 3", shotCommand("table.png"), "click 580 140", "until Menu",
                                  "wait 3", shotCommand("back.png"), clickQuit}));
    EXPECT_EQ(status, 0);
    const std::vector<std::string> seen = phases();
    const std::vector<std::string> expected = {"Menu",       "ResultScreen", "ResultTable",
                                               "NextChoice", "Title",        "Menu"};
    EXPECT_TRUE(std::search(seen.begin(), seen.end(), expected.begin(), expected.end()) !=
                seen.end());
    EXPECT_EQ(game_->score.tableViewOnly, 0);
    EXPECT_EQ(game_->score.highlightRow, 11);
    EXPECT_EQ(nameRow(shot("back.png")), "          ANN        ");
    const ShownFrame table = shot("table.png");
    EXPECT_EQ(textAt(table, 10, 39, 3), "ANN");
    EXPECT_EQ(textAt(table, 11, 39, 3), "BOB");
    // Nothing was ranked: no monthly entry, the best scores as they were.
    EXPECT_EQ(file().row(1).monthName, "");
    EXPECT_EQ(file().row(1).bestScore, 1000);
    EXPECT_EQ(file().row(2).bestScore, 900);
    // The title tune is not played again: the second visit writes no note.
    EXPECT_EQ(countStarting(traceAfterLast("Menu"), "fm 160 "), 0);
}

TEST_F(MenuScenario, StartFieldActsAsEnter) {
    seed(namedRows({{"ANN", 4}}));
    const int status = run(lines({"until Menu", "wait 0.5", clickStart, "until MatchSetup"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(game_->settings.playerName, "ANN");
    EXPECT_EQ(game_->settings.level, 4);
}

TEST_F(MenuScenario, LookUpWhileTypingTakesAStoredPrefixThenTheChosenLevel) {
    seed(namedRows({{"ABC", 4}}));
    const int status =
        run(lines({"until Menu", "wait 0.5", clickLevel, "wait 0.5", "type abc", "wait 0.5",
                   shotCommand("abc.png"), "type d", "wait 0.5", clickQuit}));
    EXPECT_EQ(status, 0);
    // The level click made ABC's level 2 (row 1, shown at entry, was 4, stepped to 2); typed
    // ABC takes its stored 2, and ABCD is new and takes the level of a new name, 2.
    EXPECT_EQ(game_->settings.playerName, "ABCD");
    EXPECT_EQ(game_->settings.level, 2);
    EXPECT_EQ(file().row(1).name, "ABC");
    EXPECT_EQ(file().row(1).savedLevel, 2);
}

}  // namespace
}  // namespace vorn::test
