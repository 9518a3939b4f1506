// Every rule of the evaluation and of the look-ahead's threat count, each in a position
// where it decides: one row per rule (docs/DESIGN.md, section 7) with the exact score and
// tallies, so that a rule whose points or count change fails its own row.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <ostream>

#include "opponent/Evaluation.h"
#include "opponent/LookAhead.h"
#include "opponent/TestPositions.h"

namespace vorn::test {
namespace {

using test::constantRandom;

// One direction of one cell: F and B are the rays, the rest is what the direction leaves.
// Most rows play turn 20 with the random source at 0, where H1 adds nothing.
struct RuleCase {
    // Doubles as the test name, so it must be unique within its table and use only letters and
    // digits.
    const char* rule;
    // Five cells read outward, nearest first: 0 is empty, 1 human, 2 computer and 9 off the board.
    // The scored cell itself is not part of the text.
    const char* forward;
    const char* backward;
    // Changes points as well as conditions. C11 scores 470 at turn 20 and 457 at turn 7, a
    // difference of exactly 13 turns, and H24 applies at turn 5 but no longer at turn 6.
    int32_t turnNumber;
    // A value of 2 holds back some of the large points for fours but not the tallies: C7 falls
    // from 490'028 to 528 while its threat and its four are still counted.
    int32_t fourBonusHold;
    // Felt through H1, which also loses half a point per turn: with random 0 it gives 0 at turn 20
    // and -90 at turn 200. With 0.5 it comes to 16.5 at turn 12 and 15.5 at turn 14, before
    // rounding.
    double random;
    // The sum for the whole direction, not the points of the named rule alone. Z5 expects 445, but
    // the same forward ray with a computer stone behind gives 45 in Z7, so the human stone behind
    // is worth 400. Changing one rule can therefore move several rows.
    int32_t score;
    // A high score need not come with a tally: the H27 row expects 6'000'000 points and no threat
    // or four.
    int32_t humanThreats;
    // Counted apart from the threats and able to exceed them: Z8AfterZ5 leaves one threat but two
    // fours.
    int32_t humanFours;
    // One group is not counted twice when two rules match it. In C20C21OneThreat both rules apply,
    // and the tally stays at 1.
    int32_t computerThreats;
    int32_t computerFours;
    // Tells whether the direction reached its tail or left early. Leaving early does not mean
    // scoring nothing: P1 is skipped with 20 points and P2 with 7.
    DirectionEnd end;
};

// GoogleTest finds this overload through the namespace of RuleCase and uses it to describe a
// failing row; without it the parameter would be shown as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.rule << ": F " << c.forward << ", B " << c.backward << ", turn " << c.turnNumber
         << ", fourBonusHold " << c.fourBonusHold;
}

class EvaluationRule : public testing::TestWithParam<RuleCase> {};

TEST_P(EvaluationRule, DecidesTheScoreAndTalliesOfItsPosition) {
    const RuleCase& c = GetParam();
    const auto random = constantRandom(c.random);
    const EvaluationContext context{c.turnNumber, c.fourBonusHold, random};
    // A fresh cell for each row keeps the tallies to one direction. In play the directions of a
    // cell add to the same object, so leftovers would blur which rule counted.
    CellEvaluation cell;
    // Must run before the checks below, as it fills the cell. The checks are non-fatal, so one run
    // shows each value that a changed rule has moved.
    EXPECT_EQ(evaluateDirection(cell, Ray::of(c.forward), Ray::of(c.backward), context), c.end);
    EXPECT_EQ(cell.score, c.score);
    EXPECT_EQ(cell.humanThreats, c.humanThreats);
    EXPECT_EQ(cell.humanFours, c.humanFours);
    EXPECT_EQ(cell.computerThreats, c.computerThreats);
    EXPECT_EQ(cell.computerFours, c.computerFours);
}

// Short names keep a row on one line. In both tables only the P rows expect a skip.
constexpr DirectionEnd skipped = DirectionEnd::skipped;
constexpr DirectionEnd tail = DirectionEnd::tailRun;

// Rows named RULEAfterOTHER show a mark or link that OTHER raises in the same direction.
constexpr RuleCase evaluationRules[] = {
    {"P1", "00200", "00000", 20, 0, 0.0, 20, 0, 0, 0, 0, skipped},
    {"P2", "00000", "00000", 20, 0, 0.0, 7, 0, 0, 0, 0, skipped},
    {"P3", "99999", "00000", 20, 0, 0.0, 0, 0, 0, 0, 0, skipped},
    {"Z1", "01000", "11000", 20, 0, 0.0, 71, 0, 0, 0, 0, tail},
    {"Z2", "01000", "00000", 20, 0, 0.0, 21, 0, 0, 0, 0, tail},
    {"Z3", "01000", "10000", 20, 0, 0.0, 421, 1, 0, 0, 0, tail},
    {"Z4", "01000", "00000", 20, 0, 0.0, 21, 0, 0, 0, 0, tail},
    {"Z5", "01100", "10000", 20, 0, 0.0, 445, 1, 1, 0, 0, tail},
    {"Z6", "01100", "00000", 20, 0, 0.0, 65, 1, 0, 0, 0, tail},
    {"Z7", "01100", "20000", 20, 0, 0.0, 45, 0, 0, 0, 0, tail},
    {"Z8", "01110", "00000", 20, 0, 0.0, 705, 1, 1, 0, 0, tail},
    {"Z8AfterZ5", "01110", "10000", 20, 0, 0.0, 1105, 1, 2, 0, 0, tail},
    {"Z9", "01120", "00000", 20, 0, 0.0, 35, 0, 0, 0, 0, tail},
    {"Z10", "01200", "00000", 20, 0, 0.0, 20, 0, 0, 0, 0, tail},
    {"Z11", "02000", "00000", 20, 0, 0.0, 85, 0, 0, 0, 0, tail},
    {"Z12", "02000", "22000", 20, 0, 0.0, 500'040, 0, 0, 1, 1, tail},
    {"Z13", "02000", "20000", 20, 0, 0.0, 540, 0, 0, 1, 0, tail},
    {"Z14", "02000", "10000", 20, 0, 0.0, 40, 0, 0, 0, 0, tail},
    {"Z15", "02100", "00000", 20, 0, 0.0, 51, 0, 0, 0, 0, tail},
    {"Z16", "02200", "20000", 20, 0, 0.0, 500'500, 0, 0, 1, 1, tail},
    {"Z17", "02200", "10000", 20, 0, 0.0, 500, 0, 0, 0, 0, tail},
    {"Z18", "02200", "00000", 20, 0, 0.0, 545, 0, 0, 1, 0, tail},
    {"Z19", "02210", "00000", 20, 0, 0.0, 100, 0, 0, 0, 0, tail},
    {"Z20", "02210", "10000", 20, 0, 0.0, 5, 0, 0, 0, 0, tail},
    {"Z21", "02220", "10000", 20, 0, 0.0, 490'000, 0, 0, 1, 1, tail},
    {"Z22", "02220", "10000", 20, 2, 0.0, 400, 0, 0, 1, 1, tail},
    {"Z23", "02220", "10000", 20, 2, 0.0, 400, 0, 0, 1, 1, tail},
    {"H1", "12000", "00000", 12, 0, 0.5, 20, 0, 0, 0, 0, tail},
    {"H2", "12000", "11000", 20, 0, 0.0, 4004, 1, 1, 0, 0, tail},
    {"H3", "12000", "11100", 20, 0, 0.0, 6'000'000, 0, 0, 0, 0, tail},
    {"H4", "10000", "10000", 20, 0, 0.0, 400, 1, 0, 0, 0, tail},
    {"H5", "10000", "11200", 20, 0, 0.0, 1000, 1, 1, 0, 0, tail},
    {"H6", "10000", "10100", 20, 0, 0.0, 450, 1, 1, 0, 0, tail},
    {"H7", "10000", "11000", 20, 0, 0.0, 455'000, 1, 1, 0, 0, tail},
    {"H8", "10100", "20000", 20, 0, 0.0, 50, 0, 0, 0, 0, tail},
    {"H9", "10100", "00000", 20, 0, 0.0, 100, 1, 0, 0, 0, tail},
    {"H10", "10100", "01000", 20, 0, 0.0, 100, 0, 0, 0, 0, tail},
    {"H11", "10112", "20000", 20, 0, 0.0, 1100, 1, 1, 0, 0, tail},
    {"H12", "10110", "20000", 20, 0, 0.0, 449'000, 1, 1, 0, 0, tail},
    {"H13", "10112", "00000", 20, 0, 0.0, 1400, 1, 1, 0, 0, tail},
    {"H14", "10112", "20000", 20, 0, 0.0, 1100, 1, 1, 0, 0, tail},
    {"H15", "10120", "00000", 20, 0, 0.0, 30, 0, 0, 0, 0, tail},
    {"H16", "10200", "00000", 20, 0, 0.0, 5, 0, 0, 0, 0, tail},
    {"H17", "11000", "01000", 20, 0, 0.0, 400, 1, 1, 0, 0, tail},
    {"H18", "11000", "11200", 20, 0, 0.0, 6'000'070, 0, 0, 0, 0, tail},
    {"H19", "11000", "00000", 20, 0, 0.0, 470, 1, 0, 0, 0, tail},
    {"H20", "11000", "20000", 20, 0, 0.0, 70, 0, 0, 0, 0, tail},
    {"H21", "11012", "20000", 20, 0, 0.0, 1000, 1, 1, 0, 0, tail},
    {"H21AfterH19", "11010", "00000", 20, 0, 0.0, 449'400, 1, 1, 0, 0, tail},
    {"H22", "11010", "20000", 20, 0, 0.0, 449'000, 1, 1, 0, 0, tail},
    {"H23", "11020", "00000", 20, 0, 0.0, 440, 1, 0, 0, 0, tail},
    {"H24", "11120", "20000", 5, 0, 0.0, 1528, 0, 0, 0, 0, tail},
    {"H24NotFromTurn6", "11120", "20000", 6, 0, 0.0, 27, 0, 0, 0, 0, tail},
    {"H25", "11100", "20000", 20, 0, 0.0, 7000, 0, 0, 0, 0, tail},
    {"H26", "11100", "00000", 20, 0, 0.0, 457'000, 1, 1, 0, 0, tail},
    {"H27", "11110", "20000", 20, 0, 0.0, 6'000'000, 0, 0, 0, 0, tail},
    {"H28", "11120", "00000", 20, 0, 0.0, 700, 1, 1, 0, 0, tail},
    {"H29", "11120", "20000", 20, 0, 0.0, 20, 0, 0, 0, 0, tail},
    {"H30", "11200", "00000", 20, 0, 0.0, 30, 0, 0, 0, 0, tail},
    {"H31", "12000", "00000", 20, 0, 0.0, 4, 0, 0, 0, 0, tail},
    {"H32", "12000", "10100", 20, 0, 0.0, 304, 1, 1, 0, 0, tail},
    {"C1", "21000", "00000", 20, 0, 0.0, 26, 0, 0, 0, 0, tail},
    {"C2", "21000", "22000", 20, 0, 0.0, 500'026, 0, 0, 1, 1, tail},
    {"C3", "21000", "22200", 20, 0, 0.0, 20'000'000, 0, 0, 0, 0, tail},
    {"C4", "21000", "20200", 20, 0, 0.0, 500'020, 0, 0, 1, 1, tail},
    {"C5", "20000", "00000", 20, 0, 0.0, 98, 0, 0, 0, 0, tail},
    {"C6", "20000", "22000", 20, 2, 0.0, 2'000'528, 0, 0, 1, 1, tail},
    {"C7", "20000", "22100", 20, 0, 0.0, 490'028, 0, 0, 1, 1, tail},
    {"C7HeldBack", "20000", "22100", 20, 2, 0.0, 528, 0, 0, 1, 1, tail},
    {"C8", "20000", "20000", 20, 0, 0.0, 528, 0, 0, 1, 0, tail},
    {"C9", "20000", "10000", 20, 0, 0.0, 28, 0, 0, 0, 0, tail},
    {"C10", "20100", "00000", 20, 0, 0.0, 95, 0, 0, 0, 0, tail},
    {"C11", "20200", "02000", 20, 0, 0.0, 470, 0, 0, 0, 0, tail},
    {"C12", "20200", "00000", 20, 0, 0.0, 590, 0, 0, 1, 0, tail},
    {"C13", "20200", "10000", 20, 0, 0.0, 140, 0, 0, 0, 0, tail},
    {"C14", "20210", "10000", 20, 0, 0.0, 60, 0, 0, 0, 0, tail},
    {"C15", "20220", "10000", 20, 0, 0.0, 489'970, 0, 0, 1, 1, tail},
    {"C16", "20220", "10000", 20, 2, 0.0, 770, 0, 0, 1, 1, tail},
    {"C17", "21000", "10000", 20, 0, 0.0, 26, 0, 0, 0, 0, tail},
    {"C18", "22000", "22100", 20, 0, 0.0, 20'000'160, 0, 0, 0, 0, tail},
    {"C19", "22000", "10000", 20, 0, 0.0, 180, 0, 0, 0, 0, tail},
    {"C20", "22000", "00000", 20, 0, 0.0, 630, 0, 0, 1, 0, tail},
    {"C21", "22020", "10000", 20, 0, 0.0, 489'980, 0, 0, 1, 1, tail},
    {"C21AfterC20", "22020", "00000", 20, 2, 0.0, 1430, 0, 0, 1, 1, tail},
    {"C22", "22100", "00000", 20, 0, 0.0, 60, 0, 0, 0, 0, tail},
    {"C23", "22200", "00000", 20, 0, 0.0, 1'507'020, 0, 0, 1, 1, tail},
    {"C24", "22200", "10000", 20, 0, 0.0, 7020, 0, 0, 1, 1, tail},
    {"C25", "22210", "00000", 20, 0, 0.0, 490'110, 0, 0, 1, 1, tail},
    {"C26", "22210", "00000", 20, 2, 0.0, 510, 0, 0, 1, 1, tail},
    {"C27", "22210", "20000", 20, 0, 0.0, 20'000'020, 0, 0, 0, 0, tail},
    {"C28", "22210", "10000", 20, 0, 0.0, 40, 0, 0, 0, 0, tail},
    {"C29", "22220", "10000", 20, 0, 0.0, 20'000'000, 0, 0, 0, 0, tail},
};

// Lines where several rules meet, among them the two directions worked through by hand.
constexpr RuleCase workedLines[] = {
    {"OpenHumanThreeBlocked", "11100", "00000", 12, 0, 0.5, 457'016, 1, 1, 0, 0, tail},
    {"ComputerGapFour", "20000", "22000", 4, 0, 0.5, 2'490'012, 0, 0, 1, 1, tail},
    {"P1GapStone", "00200", "00000", 12, 0, 0.5, 20, 0, 0, 0, 0, skipped},
    {"P1NeedsNoHumanBehind", "00200", "10000", 12, 0, 0.5, 7, 0, 0, 0, 0, skipped},
    {"P3OffBoard", "99999", "22220", 12, 0, 0.5, 0, 0, 0, 0, 0, skipped},
    {"EmptyThenOffBoardMatchesNothing", "09999", "00000", 12, 0, 0.5, 0, 0, 0, 0, 0, tail},
    {"Z1Z2Z4", "01000", "11000", 12, 0, 0.5, 71, 0, 0, 0, 0, tail},
    {"Z5Z7", "01100", "10000", 12, 0, 0.5, 445, 1, 1, 0, 0, tail},
    {"Z21WhileNoHold", "02220", "00000", 12, 0, 0.5, 490'045, 0, 0, 1, 1, tail},
    {"Z21HeldBack", "02220", "00000", 12, 2, 0.5, 445, 0, 0, 1, 1, tail},
    {"Z16Z17", "02200", "20000", 12, 0, 0.5, 500'500, 0, 0, 1, 1, tail},
    {"H27ReplacesScore", "11110", "00000", 20, 0, 0.0, 6'000'000, 0, 0, 0, 0, tail},
    {"H18ThenH20", "11000", "11000", 10, 0, 0.0, 6'000'070, 1, 1, 0, 0, tail},
    // H1 rounds half to even: 16.5 -> 16 and 15.5 -> 16.
    {"H1HalfDown", "12000", "00000", 12, 0, 0.5, 16 + 4, 0, 0, 0, 0, tail},
    {"H1HalfUp", "12000", "00000", 14, 0, 0.5, 16 + 4, 0, 0, 0, 0, tail},
    {"H1LateGameNegative", "12000", "00000", 200, 0, 0.0, -90 + 4, 0, 0, 0, 0, tail},
    {"C11GapOnly", "20200", "02000", 7, 0, 0.5, 457, 0, 0, 0, 0, tail},
    {"C23C24", "22200", "00000", 5, 0, 0.5, 1'507'005, 0, 0, 1, 1, tail},
    {"C29Wins", "22220", "10000", 5, 0, 0.5, 20'000'000, 0, 0, 0, 0, tail},
    {"C20C21OneThreat", "22020", "00000", 8, 0, 0.5, 490'418, 0, 0, 1, 1, tail},
    {"C4Ends", "22220", "20200", 5, 0, 0.5, 500'005, 0, 0, 1, 1, tail},
};

// Both tables run through the same test body. The prefix keeps their names apart, so a rule name
// has to be unique only within its own table.
INSTANTIATE_TEST_SUITE_P(WorkedLines, EvaluationRule, testing::ValuesIn(workedLines),
                         [](const testing::TestParamInfo<RuleCase>& caseInfo) {
                             return caseInfo.param.rule;
                         });

INSTANTIATE_TEST_SUITE_P(EveryRule, EvaluationRule, testing::ValuesIn(evaluationRules),
                         [](const testing::TestParamInfo<RuleCase>& caseInfo) {
                             return caseInfo.param.rule;
                         });

// One line through the cell: F in direction 1, B in the opposite one (7); every other ray
// is empty and counts nothing. Both directions of the line are counted, as in play.
struct ThreatRuleCase {
    const char* rule;
    const char* forward;
    const char* backward;
    // The total over both directions of the line, so a shape seen from each end could count twice.
    // K10, with one stone on either side, still expects 1.
    int32_t threats;
    // A flag, not a tally, and not the same as computerFours in the evaluation. For F 22200 and B
    // 10000 the evaluation counts a four in C24, while K16 expects the flag to stay down.
    bool fourMade;
};

void PrintTo(const ThreatRuleCase& c, std::ostream* out) {
    *out << c.rule << ": F " << c.forward << ", B " << c.backward;
}

// A separate fixture is needed because its parameter type differs from that of the evaluation
// rows.
class ThreatRule : public testing::TestWithParam<ThreatRuleCase> {};

TEST_P(ThreatRule, DecidesTheThreatCountOfItsLine) {
    const ThreatRuleCase& c = GetParam();
    RayTable rays;
    for (int direction : directionOrder) {
        // The empty rays go in first and the two rays of the line then replace theirs; in the
        // reverse order the line would be wiped out.
        rays.rays[static_cast<size_t>(direction)] = Ray::of("00000");
    }
    // Directions 1 and 7 are opposite. The look-ahead test puts its forward ray in 7 instead, so
    // the same pair of texts describes the mirrored line there.
    rays.rays[1] = Ray::of(c.forward);
    rays.rays[7] = Ray::of(c.backward);
    const ThreatCount count = countThreats(rays);
    EXPECT_EQ(count.computerThreats, c.threats);
    // The count alone would not separate the rules: K4 and K5 both expect one threat and differ
    // only in this flag.
    EXPECT_EQ(count.fourMade, c.fourMade);
}

// The rows that raise the flag have three computer stones among the four nearest forward cells,
// which makes four with the cell itself: K13 reads 2022 and K15 reads 2202. K16 has three as well
// but leaves the flag down.
constexpr ThreatRuleCase threatRules[] = {
    {"K1", "02000", "22000", 2, 0},  {"K2", "02000", "20000", 1, 0},
    {"K3", "02200", "20000", 1, 0},  {"K4", "02200", "00000", 1, 0},
    {"K5", "02220", "10000", 1, 1},  {"K7", "21000", "22000", 1, 0},
    {"K8", "21000", "20200", 1, 0},  {"K9", "20000", "22100", 1, 0},
    {"K10", "20000", "20000", 1, 0}, {"K11", "20200", "00000", 1, 0},
    {"K12", "20200", "02000", 1, 0}, {"K13", "20220", "10000", 1, 1},
    {"K14", "22000", "00000", 1, 0}, {"K15", "22020", "10000", 1, 1},
    {"K16", "22200", "10000", 1, 0}, {"K17", "22210", "00000", 1, 1},
};

INSTANTIATE_TEST_SUITE_P(EveryRule, ThreatRule, testing::ValuesIn(threatRules),
                         [](const testing::TestParamInfo<ThreatRuleCase>& caseInfo) {
                             return caseInfo.param.rule;
                         });

}  // namespace
}  // namespace vorn::test
