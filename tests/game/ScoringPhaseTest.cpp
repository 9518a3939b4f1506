// The Scoring phase as the game runs it: the series, a lost match, and the stored counter
// that notices a score file changed between two matches.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ScoresPhaseFixture.h"
#include "game/results/Scoring.h"
#include "game/startup/LoadTables.h"
#include "scores/HighScoreFile.h"
#include "scores/ScoreRules.h"

namespace vorn::test {
namespace {

using test::ScoresPhaseTest;

// The random source gives 0.55 throughout, so the random digit is 5.
constexpr int32_t randomDigit = 5;

TEST_F(ScoresPhaseTest, AWonMatchAddsToTheSeries) {
    start("key SPACE\n");
    finishMatchWonByHuman();
    game->score.runningScore = 1000;
    ASSERT_EQ(runGame([&] { scoreMatch(*game); }), 0) << platform->failure();
    EXPECT_EQ(game->score.runningScore, 4124 + 1000 + randomDigit);
    EXPECT_EQ(game->score.finalScore, withCheckDigit(4124 + 1000 + randomDigit));
    EXPECT_EQ(game->settings.level, 3);
}

// The winning click may still be held when the wait starts (with sound off nothing comes
// between them): the wait is for the player's next press or key, not for that one.
struct HeldButtonCase {
    const char* what;
    const char* script;
    double endsAtSeconds;
};
void PrintTo(const HeldButtonCase& c, std::ostream* out) {
    *out << c.what;
}

class HeldButtonTest : public ScoresPhaseTest,
                       public ::testing::WithParamInterface<HeldButtonCase> {};

TEST_P(HeldButtonTest, DoesNotEndTheAcknowledgmentWait) {
    start(GetParam().script);
    finishMatchWonByHuman();
    ASSERT_EQ(runGame([&] { scoreMatch(*game); }), 0) << platform->failure();
    ASSERT_FALSE(traces.empty());
    EXPECT_THAT(traces.back().text, ::testing::StartsWith("score "));
    EXPECT_NEAR(traces.back().seconds, GetParam().endsAtSeconds, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Scoring, HeldButtonTest,
    ::testing::Values(HeldButtonCase{"ReleasedThenPressedAgain",
                                     "down left\nwait 2\nup left\nwait 1\ndown left\n", 3.0},
                      HeldButtonCase{"AKeyWhileStillHeld", "down left\nwait 2\nkey SPACE\n", 2.0},
                      HeldButtonCase{"ReleasedThenAKey",
                                     "down left\nwait 1\nup left\nwait 1\nkey A\n", 2.0},
                      HeldButtonCase{"RightThenLeftAloneAgain",
                                     "down right\nwait 1\nup right\nwait 1\ndown left\n", 2.0}),
    [](const ::testing::TestParamInfo<HeldButtonCase>& testCase) { return testCase.param.what; });

TEST_F(ScoresPhaseTest, ALostMatchEndsTheSeriesSilencesTheVoicesAndWaitsForNothing) {
    start("");  // no input at all: a wait for a click or key would never end
    finishMatchWonByComputer();
    game->score.runningScore = 50000;
    ASSERT_EQ(runGame([&] { scoreMatch(*game); }), 0) << platform->failure();

    EXPECT_EQ(game->score.runningScore, 376 + randomDigit);
    EXPECT_EQ(game->score.finalScore, withCheckDigit(376 + randomDigit));
    EXPECT_EQ(game->match.computerWon, 0);
    EXPECT_EQ(game->settings.level, 2);
    std::vector<std::string> firstSteps;
    for (std::size_t i = 0; i < 4 && i < traces.size(); ++i) {
        firstSteps.push_back(traces[i].text);
    }
    EXPECT_THAT(firstSteps, ::testing::ElementsAre("fm 176 0", "fm 177 0", "fm 178 0", "load"));
    EXPECT_LT(traces.back().seconds - traces.front().seconds, 0.1);
}

// One stored check flag changed by hand between two matches of a run.
struct EditCase {
    const char* what;
    int position;
    bool tampered;
};
void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.what;
}

class StoredCounterEditTest : public ScoresPhaseTest,
                              public ::testing::WithParamInterface<EditCase> {};

TEST_P(StoredCounterEditTest, IsNoticedAtTheNextScoringOnlyWhenItIsACounterField) {
    const EditCase& edit = GetParam();
    start("key SPACE\nkey SPACE\n");
    const int status = runGame([&] {
        loadAndResetTables(*game);
        finishMatchWonByHuman();
        scoreMatch(*game);
        // The first scoring of a run agrees with the counter that start-up cleared.
        EXPECT_EQ(game->score.tamperFlag, 0);
        EXPECT_EQ(game->score.finalScore, withCheckDigit(game->score.runningScore));

        HighScoreTable edited = readHighScoreFile(scoreFile());
        checkFlag(edited, edit.position) = 1 - checkFlag(edited, edit.position);
        writeHighScoreFile(scoreFile(), edited);

        finishMatchWonByHuman();
        scoreMatch(*game);
    });
    ASSERT_EQ(status, 0) << platform->failure();
    EXPECT_EQ(game->score.tamperFlag, edit.tampered ? 1 : 0);
    EXPECT_EQ(game->score.finalScore,
              withCheckDigit(game->score.runningScore) + (edit.tampered ? tamperOffset : 0));
}

INSTANTIATE_TEST_SUITE_P(Scoring, StoredCounterEditTest,
                         ::testing::Values(EditCase{"CounterBit0", counterFlagPositions[0], true},
                                           EditCase{"CounterBit1", counterFlagPositions[1], true},
                                           EditCase{"CounterBit2", counterFlagPositions[2], true},
                                           EditCase{"CounterBit3", counterFlagPositions[3], true},
                                           EditCase{"ADecoy", 0, false}),
                         test::caseName<EditCase>);

TEST_F(ScoresPhaseTest, TheStoredCounterWrapsAfterSixteenMatchesAndKeepsAgreeing) {
    start("");
    const int status = runGame([&] {
        loadAndResetTables(*game);
        for (int match = 1; match <= 17; ++match) {
            finishMatchWonByComputer();  // no acknowledgment to wait for
            scoreMatch(*game);
            ASSERT_EQ(game->score.tamperFlag, 0) << "match " << match;
        }
    });
    ASSERT_EQ(status, 0) << platform->failure();
    EXPECT_EQ(game->score.matchCounter, 1);
    EXPECT_EQ(storedCounterValue(readHighScoreFile(scoreFile())), 1);
}

}  // namespace
}  // namespace vorn::test
