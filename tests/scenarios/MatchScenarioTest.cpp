// Whole matches played through the mouse: the trace, the screen at a few pixels, the file.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/FiveScan.h"
#include "board/MatchEnding.h"
#include "pictures/Picture.h"
#include "support/MatchHarness.h"
#include "support/MatchRehearsal.h"

namespace vorn::test {
namespace {

// Where the pointer rests when it must not cover anything a test looks at.
constexpr const char* moveAway = "move 100 100";

std::vector<std::string> stonesOf(const std::vector<std::string>& trace) {
    std::vector<std::string> stones;
    std::copy_if(trace.begin(), trace.end(), std::back_inserter(stones),
                 [](const std::string& line) {
                     return line.starts_with("human ") || line.starts_with("computer ");
                 });
    return stones;
}

std::function<void(Game&)> matchAt(int32_t level) {
    return [level](Game& game) {
        game.settings.level = level;
        game.settings.playerName = "Alice";
    };
}

BoardCell cellOf(const std::string& stoneLine) {
    BoardCell cell;
    const auto blank = stoneLine.find(' ');
    std::sscanf(stoneLine.c_str() + blank, "%d %d", &cell.x, &cell.y);
    return cell;
}

// The five computer stones in line with `stone` (the first run of five or more found).
std::vector<BoardCell> computerFiveThrough(const Board& board, BoardCell stone) {
    constexpr int lines[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& line : lines) {
        std::vector<BoardCell> run{stone};
        for (int sign : {-1, 1}) {
            for (int k = 1;; ++k) {
                const BoardCell cell{stone.x + sign * k * line[0], stone.y + sign * k * line[1]};
                if (!Board::onBoard(cell.x, cell.y) || board.at(cell.x, cell.y) != CellComputer) {
                    break;
                }
                run.push_back(cell);
            }
        }
        if (run.size() >= 5) {
            run.resize(5);
            return run;
        }
    }
    return {};
}

bool someRowHoldsMonthlyEntry(const HighScoreTable& table, const std::string& name) {
    for (int i = 1; i <= 10; ++i) {
        if (table.row(i).monthName == name) {
            return true;
        }
    }
    return false;
}

class MatchScenario : public MatchHarness {
protected:
    // The first random seed up to 30 whose match, played by `human`, ends as `wanted`.
    std::optional<std::pair<uint64_t, RehearsedMatch>> findMatch(int32_t level,
                                                                 MatchEnding wanted) {
        for (uint64_t seed = 1; seed <= 30; ++seed) {
            VedezForHuman human(4, seed + 100);
            RehearsedMatch match =
                rehearseMatch(matchAt(level), seed, [&](const Game& g) { return human(g); });
            if (match.ending == wanted) {
                return std::make_pair(seed, match);
            }
        }
        return std::nullopt;
    }

    void expectSameStonesAs(const RehearsedMatch& rehearsed) {
        EXPECT_EQ(stonesOf(trace()), rehearsed.stones) << failure();
    }
};

// The two boxes of a human's five, and the winner line's cut of a long name.
struct HumanFiveCase {
    const char* name;
    MatchEnding ending;
    std::string playerName;
    int frameLeft, frameTop, frameRight, frameBottom;  // the outer box, attribute 14
    int textRow, textColumn;
    std::string text;
};

void PrintTo(const HumanFiveCase& c, std::ostream* out) {
    *out << c.name;
}

class HumanFive : public MatchScenario, public ::testing::WithParamInterface<HumanFiveCase> {};

TEST_P(HumanFive, MatchAtLevelTwoEndsWithItsBoxAndIsScored) {
    const HumanFiveCase& c = GetParam();
    const auto found = findMatch(2, c.ending);
    ASSERT_TRUE(found) << "no seed gave the ending " << endingName(c.ending);
    const auto& [seed, rehearsed] = *found;

    const std::string script = humanMoves(rehearsed.humanMoves) + "until Scoring\nwait 0.5\n" +
                               shotCommand("end.png") + "\nkey SPACE\nuntil NextChoice\nwait 1\n";
    EXPECT_EQ(runMatch(script, 2, c.playerName, seed), 0) << failure();

    expectSameStonesAs(rehearsed);
    EXPECT_TRUE(traced("end " + std::string(endingName(c.ending))));
    const ShownFrame end = shot("end.png");
    EXPECT_EQ(end.at(c.frameLeft, c.frameTop), boardColour(14));
    EXPECT_EQ(end.at(c.frameRight, c.frameBottom), boardColour(14));
    EXPECT_EQ(end.at(c.frameLeft + 5, c.frameTop + 5), boardColour(0));  // inside the frame
    EXPECT_EQ(textInShot(end, boardColour(15), boardColour(0), c.textRow, c.textColumn,
                         static_cast<int>(c.text.size())),
              c.text);
    EXPECT_EQ(stoneCentreIn(end, rehearsed.humanMoves.back()), boardColour(11));
    // The win was scored, entered in the monthly ranking and saved.
    EXPECT_TRUE(someRowHoldsMonthlyEntry(storedTable(), c.playerName));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, HumanFive,
    ::testing::Values(HumanFiveCase{"SeenByTheEvaluation", MatchEnding::humanFiveEvaluation,
                                    "Alice", 24, 20, 285, 60, 3, 6, "winner is: Alice"},
                      HumanFiveCase{"LongNameCutToSeventeen", MatchEnding::humanFiveEvaluation,
                                    "Maximilian Longname", 24, 20, 285, 60, 3, 6,
                                    "winner is: Maximilian Longna "},
                      HumanFiveCase{"FoundOnlyByTheFullScan", MatchEnding::humanFiveScan, "Alice",
                                    19, 15, 320, 65, 3, 5, "well, not one of my best days..."}),
    [](const ::testing::TestParamInfo<HumanFiveCase>& testCase) { return testCase.param.name; });

TEST_F(MatchScenario, ComputersFiveBlinksDarkAndRedUntilAClick) {
    const RehearsedMatch rehearsed = rehearseMatch(matchAt(2), 1, scatteredMove);
    ASSERT_EQ(rehearsed.ending, MatchEnding::computerFive);
    const BoardCell winning = cellOf(rehearsed.stones.back());
    const std::vector<BoardCell> five = computerFiveThrough(rehearsed.board, winning);
    ASSERT_EQ(five.size(), 5u);

    // Dark from about 0.11 s to 0.33 s after the match end begins, then red to 0.88 s.
    const std::string script = humanMoves(rehearsed.humanMoves) + "until MatchEnd\nwait 0.25\n" +
                               shotCommand("dark.png") + "\nwait 0.4\n" + shotCommand("red.png") +
                               "\nwait 8\nmove 400 300\ndown\nuntil Scoring 1\nup\n" +
                               "until NextChoice\nwait 1\n";
    EXPECT_EQ(runMatch(script, 2), 0) << failure();

    expectSameStonesAs(rehearsed);
    EXPECT_TRUE(traced("end computerFive"));
    const ShownFrame dark = shot("dark.png");
    const ShownFrame red = shot("red.png");
    for (const BoardCell cell : five) {
        EXPECT_EQ(stoneCentreIn(dark, cell), boardColour(0)) << cell.x << " " << cell.y;
        EXPECT_EQ(stoneCentreIn(red, cell), boardColour(4)) << cell.x << " " << cell.y;
        EXPECT_EQ(red.at(cellCentreX(cell.x) - 3, cellCentreY(cell.y) - 2), boardColour(15));
    }
    EXPECT_EQ(textInShot(dark, boardColour(15), boardColour(0), 3, 6, 19), "winner is:  Vedez  ");
    // Eight seconds of blinking: only the click let the scoring begin.
    EXPECT_GT(secondsOf("phase Scoring"), secondsOf("phase MatchEnd") + 8.0);
}

// Input from before Vedez's five is not the player's answer to it: a key typed during the
// match, or the last move's button still held, leaves the blink running until a key or a
// click that comes during it, even a press made while the win sound plays.
struct InputBeforeTheFiveCase {
    const char* name;
    std::string duringTheMatch;  // before the last move
    bool lastMoveHeld;           // the last move's button stays down into the blink
    int32_t soundSetting;
    std::string afterTheFive;  // from the match end; it ends with the press that ends the blink
    double blinkAtLeastSeconds;
    double blinkAtMostSeconds;
};

void PrintTo(const InputBeforeTheFiveCase& c, std::ostream* out) {
    *out << c.name;
}

class InputBeforeTheFive : public MatchScenario,
                           public ::testing::WithParamInterface<InputBeforeTheFiveCase> {};

TEST_P(InputBeforeTheFive, DoesNotEndTheLosingBlink) {
    const InputBeforeTheFiveCase& c = GetParam();
    const RehearsedMatch rehearsed = rehearseMatch(matchAt(2), 1, scatteredMove);
    ASSERT_EQ(rehearsed.ending, MatchEnding::computerFive);
    const BoardCell last = rehearsed.humanMoves.back();
    HighScoreTable table = soundOffInScriptMonth();
    table.soundSetting = c.soundSetting;
    seedTable(table);

    std::string script =
        humanMoves({rehearsed.humanMoves.begin(), rehearsed.humanMoves.end() - 1}) +
        c.duringTheMatch + "until HumanInput\nwait 0.4\n";
    script += c.lastMoveHeld ? "move " + std::to_string(cellCentreX(last.x)) + " " +
                                   std::to_string(cellCentreY(last.y)) + "\ndown\n"
                             : pressOn(last);
    script +=
        "until MatchEnd\n" + c.afterTheFive + "\nuntil Scoring 5\nup\nuntil NextChoice\nwait 1\n";
    EXPECT_EQ(runMatch(script, 2), 0) << failure();

    expectSameStonesAs(rehearsed);
    const double blinkSeconds = secondsOf("phase Scoring") - secondsOf("phase MatchEnd");
    EXPECT_GT(blinkSeconds, c.blinkAtLeastSeconds) << "the blink ended before the press in it";
    EXPECT_LT(blinkSeconds, c.blinkAtMostSeconds) << "the press in the blink did not end it";
}

// With the sound on, the blink reads the mouse only after the two seconds of the win sound.
INSTANTIATE_TEST_SUITE_P(
    Blink, InputBeforeTheFive,
    ::testing::Values(InputBeforeTheFiveCase{"AKeyTypedDuringTheMatch", "key A\nkey SPACE\n", false,
                                             soundSettingOff, "wait 4\nmove 400 300\ndown", 4.0,
                                             4.5},
                      InputBeforeTheFiveCase{"TheLastMoveStillHeld", "", true, soundSettingOff,
                                             "wait 3\nup\nwait 1\nmove 400 300\ndown", 4.0, 4.5},
                      InputBeforeTheFiveCase{
                          "TheLastMoveLetGoAndPressedAgainDuringTheWinSound", "", true,
                          soundSettingOn, "wait 0.5\nup\nwait 0.5\nmove 400 300\ndown", 1.8, 2.5}),
    [](const ::testing::TestParamInfo<InputBeforeTheFiveCase>& testCase) {
        return testCase.param.name;
    });

TEST_F(MatchScenario, AtLevelThreeTheComputerOpensEveryOtherMatch) {
    const RehearsedMatch rehearsed = rehearseMatch(matchAt(3), 1, scatteredMove);
    ASSERT_EQ(rehearsed.ending, MatchEnding::computerFive);
    ASSERT_EQ(rehearsed.stones.front(), "computer 16 11");

    const BoardCell opening{16, 11};
    std::string script = "until Opening\n" + shotCommand("empty.png") +
                         "\nuntil HumanInput\nwait 0.4\n" + shotCommand("opened.png") + "\n" +
                         pressOn(rehearsed.humanMoves.front());
    script += humanMoves({rehearsed.humanMoves.begin() + 1, rehearsed.humanMoves.end()});
    // The blink ends on a click; a key after the tables starts the next match at once.
    script += "until MatchEnd\nwait 1\nclick 400 300\nuntil NextChoice\nwait 0.5\nkey SPACE\n";
    script += "until HumanInput\nwait 0.4\n" + std::string(moveAway) + "\nwait 0.1\n" +
              shotCommand("second.png") + "\n" + clickOn({1, 1}) + "\nuntil TurnStart\nwait 1\n";
    EXPECT_EQ(runMatch(script, 3), 0) << failure();

    // The first match opens with the computer's stone, drawn red when the first turn begins.
    const std::vector<std::string> stones = stonesOf(trace());
    ASSERT_GE(stones.size(), rehearsed.stones.size() + 1);
    EXPECT_EQ(std::vector<std::string>(stones.begin(), stones.begin() + rehearsed.stones.size()),
              rehearsed.stones);
    const ShownFrame opened = shot("opened.png");
    EXPECT_EQ(stoneCentreIn(opened, opening), boardColour(4));
    EXPECT_EQ(opened.at(cellCentreX(16) - 3, cellCentreY(11) - 2), boardColour(15));

    // The next match starts on an empty board with the human to move.
    EXPECT_EQ(stones[rehearsed.stones.size()], "human 1 1");
    const ShownFrame empty = shot("empty.png");
    const ShownFrame second = shot("second.png");
    for (int y = cellCentreY(11) - 10; y <= cellCentreY(11) + 10; ++y) {
        for (int x = cellCentreX(16) - 10; x <= cellCentreX(16) + 10; ++x) {
            ASSERT_EQ(second.at(x, y), empty.at(x, y)) << x << " " << y;
        }
    }
    EXPECT_EQ(game().match.computerStarts, 0);
    // The end of the match lowered the level for the scoring, which raised it again.
    EXPECT_EQ(game().settings.level, 3);
}

// A click on the human's own stone in turn `turn`: from turn 3 on the computer's last stone
// goes dark for 0.3 s and comes back red for 0.3 s; in turn 2 it is redrawn red both times.
// Either way the wait goes on and the next click on an empty cell is taken.
struct RejectedClickCase {
    const char* name;
    std::size_t turn;
    int flashAttribute;
};

void PrintTo(const RejectedClickCase& c, std::ostream* out) {
    *out << c.name;
}

class RejectedClick : public MatchScenario,
                      public ::testing::WithParamInterface<RejectedClickCase> {};

TEST_P(RejectedClick, FlashesTheComputersLastStoneAndChangesNothing) {
    const RejectedClickCase& c = GetParam();
    const RehearsedMatch rehearsed = rehearseMatch(matchAt(2), 1, scatteredMove);
    ASSERT_GT(rehearsed.humanMoves.size(), c.turn);
    const BoardCell own = rehearsed.humanMoves[0];
    const BoardCell lastComputer =
        cellOf(rehearsed.stones[2 * c.turn - 3]);  // its reply in the turn before

    std::string script =
        humanMoves({rehearsed.humanMoves.begin(), rehearsed.humanMoves.begin() + c.turn - 1});
    script += "until HumanInput\nwait 0.4\n" + clickOn(own) + "\n" + moveAway + "\nwait 0.05\n" +
              shotCommand("flash.png") + "\nwait 0.35\n" + shotCommand("red.png") + "\nwait 0.4\n" +
              clickOn(rehearsed.humanMoves[c.turn - 1]) + "\nuntil TurnStart\nwait 1\n";
    EXPECT_EQ(runMatch(script, 2), 0) << failure();

    const std::vector<std::string> stones = stonesOf(trace());
    EXPECT_EQ(stones, std::vector<std::string>(rehearsed.stones.begin(),
                                               rehearsed.stones.begin() + 2 * c.turn));
    const ShownFrame flash = shot("flash.png");
    const ShownFrame red = shot("red.png");
    EXPECT_EQ(stoneCentreIn(flash, lastComputer), boardColour(c.flashAttribute));
    EXPECT_EQ(stoneCentreIn(red, lastComputer), boardColour(4));
    EXPECT_EQ(stoneCentreIn(flash, own), boardColour(11));
    EXPECT_EQ(stoneCentreIn(red, own), boardColour(11));
}

INSTANTIATE_TEST_SUITE_P(Turns, RejectedClick,
                         ::testing::Values(RejectedClickCase{"InTurnTwoTheStoneStaysRed", 2, 4},
                                           RejectedClickCase{"FromTurnThreeTheStoneGoesDark", 3,
                                                             0}),
                         [](const ::testing::TestParamInfo<RejectedClickCase>& testCase) {
                             return testCase.param.name;
                         });

// Every cell by the rule (x + 2y) mod 4: runs of at most two in every direction, 384
// stones each, so no five anywhere.
void fillBoardWithoutFives(Game& game, const std::vector<BoardCell>& gaps) {
    Board& board = game.board;
    for (int x = 1; x <= Board::columns; ++x) {
        for (int y = 1; y <= Board::rows; ++y) {
            board.set(x, y, (x + 2 * y) % 4 < 2 ? CellHuman : CellComputer);
        }
    }
    for (const BoardCell gap : gaps) {
        board.set(gap.x, gap.y, CellEmpty);
    }
}

// The 384th turn of a full board: the human fills (2, 1); when the human moved first the
// computer still has (3, 2), when it opened the match it has nothing left.
struct FullBoardCase {
    const char* name;
    int32_t computerStarts;
    std::vector<BoardCell> gaps;
    std::vector<std::string> stones;
};

void PrintTo(const FullBoardCase& c, std::ostream* out) {
    *out << c.name;
}

class FullBoard : public MatchScenario, public ::testing::WithParamInterface<FullBoardCase> {};

TEST_P(FullBoard, TurnThreeHundredEightyFiveAnnouncesADrawScoredAsAHumanWin) {
    const FullBoardCase& c = GetParam();
    std::string script = "until HumanInput\nwait 0.4\n" + pressOn({2, 1}) +
                         "until Scoring\nwait 0.5\n" + shotCommand("draw.png") +
                         "\nkey SPACE\nuntil NextChoice\nwait 1\n";
    const int status = run(script, Phase::turnStart, [&](Game& game) {
        game.settings.level = 2;
        game.settings.playerName = "Alice";
        showPicture(game.platform, Picture::boardPicture);
        fillBoardWithoutFives(game, c.gaps);
        MatchState& match = game.match;
        match.searchMinX = 1;
        match.searchMaxX = Board::columns;
        match.searchMinY = 1;
        match.searchMaxY = Board::rows;
        match.turnNumber = 383;  // the next turn is the 384th: the human's last stone
        match.computerStarts = c.computerStarts;
        match.lastX = 4;  // a computer stone of the pattern: (4 + 2) % 4 == 2
        match.lastY = 1;
    });
    EXPECT_EQ(status, 0) << failure();

    EXPECT_EQ(stonesOf(trace()), c.stones);
    EXPECT_TRUE(traced("end draw"));
    // Turn 385 asks for no move.
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "phase HumanInput"), 1);
    // A computer turn without a free cell shows no move: no MoveShown phase, no pause.
    const auto computerStones = std::count_if(
        c.stones.begin(), c.stones.end(), [](const auto& s) { return s.starts_with("computer "); });
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "phase MoveShown"), computerStones);
    const ShownFrame draw = shot("draw.png");
    EXPECT_EQ(textInShot(draw, boardColour(15), boardColour(0), 3, 3, 36),
              "I never thought this would happen...");
    // Nothing was drawn for a computer turn without a stone.
    EXPECT_EQ(stoneCentreIn(draw, {2, 1}), boardColour(11));
    EXPECT_TRUE(someRowHoldsMonthlyEntry(storedTable(), "Alice"));
}

INSTANTIATE_TEST_SUITE_P(
    Draws, FullBoard,
    ::testing::Values(
        FullBoardCase{"HumanMovedFirst", 0, {{2, 1}, {3, 2}}, {"human 2 1", "computer 3 2"}},
        FullBoardCase{"ComputerOpened", 1, {{2, 1}}, {"human 2 1"}}),
    [](const ::testing::TestParamInfo<FullBoardCase>& testCase) { return testCase.param.name; });

// F4 ends the program at once, silencing the voices and saving the table as it stands in
// memory (the renamed row 5 shows that it is this save, not an earlier one).
class QuitDuringMatch : public MatchScenario {
protected:
    int runWithRenamedRow(const std::string& script) {
        return run(script, Phase::matchSetup, [](Game& game) {
            matchAt(2)(game);
            game.table.row(5).name = "Zed";
        });
    }

    // F4 was pressed at `pressedSeconds`; the script would have run on for 30 s more.
    void expectQuitAtOnceAfter(double pressedSeconds) {
        ASSERT_GE(pressedSeconds, 0.0);
        EXPECT_LT(secondsOf("exit 0") - pressedSeconds, 0.5);
        EXPECT_TRUE(traced("phase Quit"));
        ASSERT_GE(fmWrites().size(), 3u);
        EXPECT_EQ(std::vector<std::string>(fmWrites().end() - 3, fmWrites().end()),
                  (std::vector<std::string>{"fm 176 0", "fm 177 0", "fm 178 0"}));
        EXPECT_EQ(storedTable().row(5).name, "Zed");
    }
};

TEST_F(QuitDuringMatch, F4DuringTheComputersTurn) {
    const RehearsedMatch rehearsed = rehearseMatch(matchAt(2), 1, scatteredMove);
    ASSERT_GE(rehearsed.humanMoves.size(), 3u);
    const BoardCell third = rehearsed.humanMoves[2];
    const std::string script =
        humanMoves({rehearsed.humanMoves.begin(), rehearsed.humanMoves.begin() + 2}) +
        "until HumanInput\nwait 0.4\nmove " + std::to_string(cellCentreX(third.x)) + " " +
        std::to_string(cellCentreY(third.y)) + "\ndown\nuntil ComputerTurn\nup\nkey F4\nwait 30\n";
    EXPECT_EQ(runWithRenamedRow(script), 0) << failure();

    expectQuitAtOnceAfter(
        secondsOf("human " + std::to_string(third.x) + " " + std::to_string(third.y)));
    EXPECT_FALSE(traced("phase Scoring"));
    EXPECT_EQ(stonesOf(trace()).size(), 6u);
}

TEST_F(QuitDuringMatch, F4DuringTheWinningLineBlink) {
    const RehearsedMatch rehearsed = rehearseMatch(matchAt(2), 1, scatteredMove);
    ASSERT_EQ(rehearsed.ending, MatchEnding::computerFive);
    const std::string script =
        humanMoves(rehearsed.humanMoves) + "until MatchEnd\nwait 2\nkey F4\nwait 30\n";
    EXPECT_EQ(runWithRenamedRow(script), 0) << failure();

    expectQuitAtOnceAfter(secondsOf("phase MatchEnd") + 2.0);
    EXPECT_FALSE(traced("phase Scoring"));
}

}  // namespace
}  // namespace vorn::test
