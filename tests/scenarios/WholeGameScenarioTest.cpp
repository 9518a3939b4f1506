// A whole first run of the program: title, menu, two matches with their results, back to
// the title and out through the menu's quit field.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "menu/MenuRules.h"
#include "pictures/PictureLayout.h"
#include "scores/ResultLayout.h"
#include "support/MatchHarness.h"
#include "support/MatchRehearsal.h"

namespace vorn::test {
namespace {

const std::string player = "ALICE";

std::function<void(Game&)> matchForPlayer() {
    return [](Game& game) {
        game.settings.level = 2;  // a new player's level
        game.settings.playerName = player;
    };
}

// The first seed whose match Vedez's own play wins for the human.
std::optional<std::pair<uint64_t, RehearsedMatch>> findHumanWin() {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        VedezForHuman human(4, seed + 100);
        RehearsedMatch match =
            rehearseMatch(matchForPlayer(), seed, [&](const Game& g) { return human(g); });
        if (match.ending == MatchEnding::humanFiveEvaluation) {
            return std::make_pair(seed, match);
        }
    }
    return std::nullopt;
}

uint32_t colourOn(const PictureLayout& layout, int attribute) {
    PaletteEntry entry{};
    for (const PaletteStep& step : layout.palette) {
        if (step.attribute == attribute) {
            entry = step.colour;
        }
    }
    return shownColour(entry);
}

// "score POINTS RUNNING FINAL" as the scoring traces it.
struct TracedScore {
    int points = 0, running = 0, final = 0;
};

TracedScore scoreOf(const std::string& line) {
    TracedScore score;
    std::sscanf(line.c_str(), "score %d %d %d", &score.points, &score.running, &score.final);
    return score;
}

// The phases between the menu and the end of a match, without the turns' own.
std::vector<std::string> phasesOutsideTurns(const std::vector<std::string>& trace) {
    const std::vector<std::string> turnPhases = {"phase TurnStart", "phase HumanInput",
                                                 "phase ComputerTurn", "phase MoveShown"};
    std::vector<std::string> phases;
    for (const std::string& line : trace) {
        if (line.starts_with("phase ") &&
            std::find(turnPhases.begin(), turnPhases.end(), line) == turnPhases.end()) {
            phases.push_back(line);
        }
    }
    return phases;
}

const HighScoreEntry* playerRow(const HighScoreTable& table) {
    for (int i = 1; i <= 10; ++i) {
        if (table.rows[i].name == player) {
            return &table.rows[i];
        }
    }
    return nullptr;
}

const HighScoreEntry* monthRow(const HighScoreTable& table) {
    for (int i = 1; i <= 10; ++i) {
        if (table.rows[i].monthName == player) {
            return &table.rows[i];
        }
    }
    return nullptr;
}

using WholeGame = MatchHarness;

// A win through the rehearsal, then a loss in the match that a key after the tables
// starts; both are scored into the file, the win's running score carried into the second.
TEST_F(WholeGame, FirstRunPlaysTwoMatchesAndQuitsFromTheMenu) {
    std::filesystem::remove(dir() / "vorn.hsc");
    const auto win = findHumanWin();
    ASSERT_TRUE(win) << "no seed gave the human a win";
    const auto& [winSeed, first] = *win;
    const uint64_t lossSeed = 1;
    const RehearsedMatch second = rehearseMatch(matchForPlayer(), lossSeed, scatteredMove);
    ASSERT_EQ(second.ending, MatchEnding::computerFive);

    // Escape ends the title tune, so the menu takes the name at once.
    std::string script =
        "until Menu\nwait 1\nkey ESC\nwait 1\ntype " + player + "\nwait 0.3\nkey ENTER\n";
    // A key acknowledges the win, another one after the tables starts the next match.
    script += humanMoves(first.humanMoves) +
              "until Scoring\nwait 0.5\nkey SPACE\nuntil NextChoice\nwait 0.5\nkey SPACE\n";
    // The blink of the computer's five goes on until a click.
    script += humanMoves(second.humanMoves) +
              "until MatchEnd\nwait 1\nmove 400 300\ndown\nuntil Scoring\nup\n" +
              "until NextChoice\nwait 0.5\n" + shotCommand("tables.png") + "\nclick 580 145\n";
    // This time the tune plays out: an Escape after it would be typed into the name.
    script += "until Menu\nwait 12\nmove 100 100\nwait 0.1\n" + shotCommand("menu.png") +
              "\nclick 95 420\nwait 30\n";
    const int status = run(script, Phase::start, [&](Game& game) {
        game.platform.random().inject(MatchByMatchRandom(game, {winSeed, lossSeed}));
    });
    ASSERT_EQ(status, 0) << failure();

    std::vector<std::string> stones = first.stones;
    stones.insert(stones.end(), second.stones.begin(), second.stones.end());
    std::vector<std::string> tracedStones;
    std::copy_if(trace().begin(), trace().end(), std::back_inserter(tracedStones),
                 [](const std::string& line) {
                     return line.starts_with("human ") || line.starts_with("computer ");
                 });
    EXPECT_EQ(tracedStones, stones);

    const std::vector<std::string> match = {"phase MatchSetup", "phase BoardScreen",
                                            "phase Opening"};
    std::vector<std::string> expected = {"phase Start", "phase LoadTables", "phase Title",
                                         "phase Menu"};
    const auto append = [&](std::vector<std::string> more) {
        expected.insert(expected.end(), more.begin(), more.end());
    };
    append(match);
    append({"phase WinnerShown", "phase MatchEnd", "phase Scoring", "phase ResultScreen",
            "phase ResultTable", "phase NextChoice"});
    append(match);
    append({"phase WinnerShown", "phase MatchEnd", "phase Scoring", "phase ResultScreen",
            "phase ResultTable", "phase NextChoice", "phase Title", "phase Menu"});
    EXPECT_EQ(phasesOutsideTurns(trace()), expected);
    EXPECT_EQ(trace().back(), "exit 0");
    // Escape cut the first title tune short: the menu took input soon after.
    EXPECT_LT(secondsOf("menu ready") - secondsOf("phase Menu"), 2.5);

    const std::vector<std::string> scores = tracedWith("score ");
    ASSERT_EQ(scores.size(), 2u);
    const TracedScore won = scoreOf(scores[0]);
    const TracedScore lost = scoreOf(scores[1]);
    EXPECT_GT(won.points, 0);
    EXPECT_GE(won.running, won.points);
    // The loss ends the series: its running score starts again from nothing.
    EXPECT_LT(lost.running, won.running);

    const HighScoreTable stored = storedTable();
    const HighScoreEntry* ranked = playerRow(stored);
    ASSERT_NE(ranked, nullptr);
    EXPECT_EQ(ranked->bestScore, std::max(won.final, lost.final));
    EXPECT_EQ(ranked->savedRunningScore, lost.running);
    EXPECT_EQ(ranked->savedLevel, 2);
    const HighScoreEntry* monthly = monthRow(stored);
    ASSERT_NE(monthly, nullptr);
    EXPECT_EQ(monthly->monthScore, std::max(won.final, lost.final));

    // The tables end with the last result, the score printed in the highlight colour.
    const ShownFrame tables = shot("tables.png");
    const std::string lastScore = " " + std::to_string(lost.final) + " ";
    const int scoreColumn = resultLineColumn(player.size()) + static_cast<int>(player.size()) +
                            static_cast<int>(std::string("  your result: ").size());
    EXPECT_EQ(textInShot(tables, colourOn(resultLayout, 8), colourOn(resultLayout, 0), 22,
                         scoreColumn, static_cast<int>(lastScore.size())),
              lastScore);

    // Back on the title, the menu shows the player who just played.
    const ShownFrame menu = shot("menu.png");
    EXPECT_EQ(textInShot(menu, colourOn(titleLayout, 15), colourOn(titleLayout, 0), nameTextRow,
                         centringColumn(player.size()), static_cast<int>(player.size())),
              player);
}

}  // namespace
}  // namespace vorn::test
