// Idling changes nothing the game sees: whole runs give the same trace with and without busy
// polling, to the millisecond and to the last FM write.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/Phase.h"
#include "scores/HighScoreFile.h"
#include "support/MatchRehearsal.h"
#include "support/ScriptedGame.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t lostMatchSeed = 1;

struct TracedRun {
    int status = -1;
    std::string failure;
    std::vector<std::string> trace;  // "SECONDS LINE", as --trace writes it
};

// One run from start-up in a folder of its own, its vorn.hsc written from `table` first.
TracedRun runFromStart(const HighScoreTable& table, const std::string& script, bool busyPolling) {
    ScriptedGame scripted;
    scripted.storeTable(table);
    Game& game = scripted.start(script);
    scripted.platform().setBusyPolling(busyPolling);
    game.platform.random().inject(MatchByMatchRandom(game, {lostMatchSeed}));
    TracedRun run;
    run.status = scripted.runPhaseLoop(Phase::start);
    run.failure = scripted.failure();
    for (const TraceLine& line : scripted.lines()) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.3f ", line.seconds);
        run.trace.push_back(stamp + line.text);
    }
    return run;
}

HighScoreTable storedPlayer(int32_t soundSetting) {
    HighScoreTable table;
    table.soundSetting = soundSetting;
    table.storedMonth = "05";  // the scripts run on 05-15-2026
    table.row(1).name = "ANN";
    table.row(1).savedLevel = 2;
    table.row(1).bestScore = 900;
    return table;
}

constexpr int32_t soundOff = 1;
constexpr int32_t soundOn = 2;

// The clicks of a match that Vedez wins against a human who builds nothing.
std::string lostMatchMoves() {
    const RehearsedMatch match = rehearseMatch(
        [](Game& game) {
            game.settings.level = 2;
            game.settings.playerName = "ANN";
        },
        lostMatchSeed, scatteredMove);
    EXPECT_EQ(match.ending, MatchEnding::computerFive);
    return humanMoves(match.humanMoves);
}

struct IdleCase {
    const char* name;
    int32_t soundSetting;
    std::string (*script)();  // built when the case runs: the match needs a rehearsal
    const char* shownBy;      // a trace line that shows the run got where it should
};

void PrintTo(const IdleCase& c, std::ostream* out) {
    *out << c.name;
}

// Held buttons and a quick click on the level field, after Escape ends the tune.
std::string menuWithHeldButtons() {
    return "until Menu\nkey ESC\nwait 1\ntype abc\nwait 0.5\nmove 542 160\ndown\nwait 1.0\nup\n"
           "wait 0.3\ndown right\nwait 0.4\ndown\nwait 0.3\nup\nup right\nwait 0.2\ndown\nup\n"
           "wait 0.5\nclick 95 420\nwait 1\n";
}

std::string titleTune() {
    return "until Menu\nwait 12\nclick 95 420\nwait 1\n";
}

// The lost match, `endOfBlink` after its end, then the result screen and its quit spot.
std::string lostMatchEndedBy(const std::string& endOfBlink) {
    return "until Menu\nkey ESC\nwait 1\nkey ENTER\n" + lostMatchMoves() + "until MatchEnd\n" +
           endOfBlink + "until NextChoice\nwait 0.5\nmove 580 370\ndown\nup\nwait 1\n";
}

// The move sound after every computer stone, the win sound and the blink until a click.
std::string lostMatch() {
    return lostMatchEndedBy("wait 1.7\nmove 400 300\ndown\nuntil Scoring\nup\n");
}

// The table field, the result screen's way back to the title, and quitting there.
std::string resultScreen() {
    return "until Menu\nwait 0.5\nclick 95 95\nuntil NextChoice\nwait 0.7\nclick 580 145\n"
           "until Menu\nwait 0.5\nclick 95 420\nwait 1\n";
}

// Quick clicks (press and release between two reads) on a board that waits only for input,
// long waits in between, and a screenshot key.
std::string quickClicksOnTheBoard() {
    return "until Menu\nkey ESC\nwait 1\nkey ENTER\nuntil HumanInput\nwait 1.3\nmove 310 230\n"
           "down\nup\nuntil HumanInput\nwait 2.1\nkey F12\nwait 0.7\nmove 350 270\ndown\n"
           "wait 0.01\nup\nuntil HumanInput\nwait 1.9\n";
}

// A quick click that ends the winning line's blink, a timed wait that names its end.
std::string quickClickEndsTheBlink() {
    return lostMatchEndedBy("wait 2.3\nmove 400 300\ndown\nup\nuntil Scoring\n");
}

// Screenshots while the title tune's notes wait for their ends, and in the computer's pause
// after a quick click on the board.
std::string screenshotsInTimedWaits() {
    return "until Menu\nwait 1.3\nkey F12\nwait 0.61\nkey F12\nkey ESC\nwait 1\nkey ENTER\n"
           "until HumanInput\nwait 0.4\nmove 310 230\ndown\nup\nwait 0.1\nkey F12\n"
           "until HumanInput\nwait 0.5\n";
}

std::string lastLines(const std::vector<std::string>& trace) {
    std::string text;
    for (std::size_t i = trace.size() > 12 ? trace.size() - 12 : 0; i < trace.size(); ++i) {
        text += trace[i] + "\n";
    }
    return text;
}

class IdleRun : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleRun, TracesTheSameAsBusyPolling) {
    const IdleCase& c = GetParam();
    const std::string script = c.script();
    const TracedRun idling = runFromStart(storedPlayer(c.soundSetting), script, false);
    const TracedRun busy = runFromStart(storedPlayer(c.soundSetting), script, true);
    ASSERT_EQ(idling.status, 0) << idling.failure << "\n" << lastLines(idling.trace);
    ASSERT_EQ(busy.status, 0) << busy.failure;
    EXPECT_TRUE(std::any_of(idling.trace.begin(), idling.trace.end(), [&](const std::string& line) {
        return line.ends_with(std::string(" ") + c.shownBy);
    })) << lastLines(idling.trace);
    const auto [differsIdling, differsBusy] = std::mismatch(
        idling.trace.begin(), idling.trace.end(), busy.trace.begin(), busy.trace.end());
    EXPECT_TRUE(differsIdling == idling.trace.end() && differsBusy == busy.trace.end())
        << "first difference at line " << (differsIdling - idling.trace.begin()) << ": idling \""
        << (differsIdling == idling.trace.end() ? "(end)" : *differsIdling) << "\", busy \""
        << (differsBusy == busy.trace.end() ? "(end)" : *differsBusy) << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, IdleRun,
    ::testing::Values(
        IdleCase{"MenuWithHeldButtons", soundOn, menuWithHeldButtons, "load"},
        IdleCase{"TitleTune", soundOn, titleTune, "menu ready"},
        IdleCase{"LostMatch", soundOn, lostMatch, "end computerFive"},
        IdleCase{"ResultScreen", soundOff, resultScreen, "phase ResultTable"},
        IdleCase{"QuickClicksOnTheBoard", soundOff, quickClicksOnTheBoard, "human 18 14"},
        IdleCase{"QuickClickEndsTheBlink", soundOn, quickClickEndsTheBlink, "phase Scoring"},
        IdleCase{"ScreenshotsInTimedWaits", soundOn, screenshotsInTimedWaits,
                 "screenshot vorn-0003.png"}),
    [](const ::testing::TestParamInfo<IdleCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vorn::test
