// Pattern evaluation: the pre-checks, the three rule tables, the tail and the final bonuses.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Each table is tried from the top; a rule that applies adds its points and tallies, and a
// rule marked "end" stops the table. "= n" replaces the score, discarding what the earlier
// directions of the cell added.
#include "opponent/Evaluation.h"

#include <cmath>

namespace vorn {

namespace {

constexpr int32_t blockFiveScore = 6'000'000;
constexpr int32_t winScore = 20'000'000;
constexpr int32_t winFoundThreshold = 19'000'000;

// Nearest integer, a half going to the even neighbour (the default rounding mode).
int32_t roundHalfEven(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

// Table Z: the neighbour in this direction is empty.
void applyEmptyNeighbourRules(CellEvaluation& e, const Ray& f, const Ray& b,
                              const EvaluationContext& context) {
    if (f.begins("01") && b.begins("110")) {  // Z1
        e.score += 50;
    }
    if (f.begins("01")) {  // Z2
        e.score += 15;
    }
    if (f.begins("010") && b.begins("10")) {  // Z3
        e.score += 400;
        e.humanThreats += 1;
    }
    if (f.begins("010")) {  // Z4
        e.score += 6;
        return;
    }
    if (f.begins("011") && b.begins("1")) {  // Z5
        e.score += 400;
        e.humanThreats += 1;
        e.humanFours += 1;
        e.markB = true;
    }
    if (f.begins("0110") && b.begins("0")) {  // Z6
        e.humanThreats += 1;
        e.score += 20;
    }
    if (f.begins("0110")) {  // Z7
        e.score += 30;
    }
    if (f.begins("0111")) {  // Z8
        e.score += 690;
        e.humanFours += 1;
        if (!e.markB) {
            e.humanThreats += 1;
        }
        e.markB = false;
    }
    if (f.begins("0112")) {  // Z9
        e.score += 20;
    }
    if (f.begins("012")) {  // Z10
        e.score += 5;
        return;
    }
    if (f.begins("02") && b.begins("0")) {  // Z11
        e.score += 45;
    }
    if (f.begins("02") && b.begins("22")) {  // Z12
        e.score += 500'000;
        e.computerThreats += 1;
        e.computerFours += 1;
    }
    if (f.begins("020") && b.begins("20")) {  // Z13
        e.score += 500;
        e.computerThreats += 1;
    }
    if (f.begins("020")) {  // Z14
        e.score += context.turnNumber + 20;
        return;
    }
    if (f.begins("021")) {  // Z15
        e.score += 6;
        return;
    }
    if (f.begins("022") && b.begins("2")) {  // Z16
        e.score += 500'000;
        e.computerThreats += 1;
        e.computerFours += 1;
        e.markC = true;
    }
    if (f.begins("0220")) {  // Z17
        e.score += 500;
    }
    if (f.begins("0220") && b.begins("0") && !e.markC) {  // Z18
        e.computerThreats += 1;
    }
    if (f.begins("0221") && b.begins("0")) {  // Z19
        e.score += 50;
    }
    if (f.begins("0221")) {  // Z20
        e.score += 5;
    }
    if (f.begins("0222") && context.fourBonusHold < 1) {  // Z21
        e.score += 489'600;
    }
    if (f.begins("0222") && !e.markC) {  // Z22
        e.computerThreats += 1;
        e.computerFours += 1;
    }
    if (f.begins("0222")) {  // Z23
        e.score += 400;
    }
    if (f.begins("022")) {  // Z24
        e.markC = false;
        return;
    }
}

// H1: a small random term that shrinks as the match goes on.
void addHumanNeighbourTerm(CellEvaluation& e, const EvaluationContext& context) {
    const double r = context.random();
    e.score = roundHalfEven(e.score + 25.0 * r - context.turnNumber / 2.0 + 10.0);
}

// Table H, rules H1 to H16: a human neighbour, then a human stone or a gap.
bool applyHumanGapRules(CellEvaluation& e, const Ray& f, const Ray& b) {
    if (f.begins("10") && b.begins("10")) {  // H4
        e.score += 400;
        e.humanThreats += 1;
        e.humanGapPairs += 1;
    }
    if (f.begins("10") && b.begins("11")) {  // H5
        e.score += 1000;
        if (!e.markA) {
            e.humanThreats += 1;
            e.humanFours += 1;
        }
    }
    if (f.begins("10") && b.begins("101")) {  // H6
        e.score += 50;
        e.humanFours += 1;
    }
    if (f.begins("10") && b.begins("110")) {  // H7
        e.score += 450'000;
    }
    if (f.begins("1010")) {  // H8
        e.score += 50;
    }
    if (f.begins("1010") && b.begins("0")) {  // H9
        e.score += 50;
        e.humanThreats += 1;
    }
    if (f.begins("1010") && b.begins("01")) {  // H10
        e.humanThreats -= 1;
        return true;
    }
    if (f.begins("1011")) {  // H11
        e.humanThreats += 1;
        e.humanFours += 1;
        e.score += 1000;
    }
    if (f.begins("10110")) {  // H12
        e.score += 448'000;
        return true;
    }
    if (f.begins("1011") && b.begins("0")) {  // H13
        e.score += 300;
    }
    if (f.begins("1011")) {  // H14
        e.score += 100;
        return true;
    }
    if (f.begins("1012")) {  // H15
        e.score += 30;
        return true;
    }
    if (f.begins("102")) {  // H16
        e.score += 5;
        return true;
    }
    return false;
}

// Table H, rules H17 to H32: two or more human stones in a row, or a human then a computer.
void applyHumanLineRules(CellEvaluation& e, const Ray& f, const Ray& b,
                         const EvaluationContext& context) {
    if (f.begins("11") && b.begins("01")) {  // H17
        e.score += 400;
        e.humanThreats += 1;
        e.humanFours += 1;
        return;
    }
    if (f.begins("11") && b.begins("11")) {  // H18
        e.score = blockFiveScore;
    }
    if (f.begins("110") && b.begins("0")) {  // H19
        e.humanThreats += 1;
        e.score += 400;
        e.markD = true;
    }
    if (f.begins("1100")) {  // H20
        e.score += 70;
        return;
    }
    if (f.begins("1101")) {  // H21
        e.score += 1000;
        if (!e.markD) {
            e.humanThreats += 1;
        }
        e.markD = false;
        e.humanFours += 1;
    }
    if (f.begins("11010")) {  // H22
        e.score += 448'000;
        return;
    }
    if (f.begins("1102")) {  // H23
        e.score += 40;
        return;
    }
    if (f.begins("111") && context.turnNumber < 6) {  // H24
        e.score += 1500;
    }
    if (f.begins("1110")) {  // H25
        e.score += 7000;
    }
    if (f.begins("1110") && b.begins("0")) {  // H26
        e.score += 450'000;
        e.humanThreats += 1;
        e.humanFours += 1;
    }
    if (f.begins("1111")) {  // H27
        e.score = blockFiveScore;
    }
    if (f.begins("1112") && b.begins("0")) {  // H28
        e.score += 680;
        e.humanThreats += 1;
        e.humanFours += 1;
    }
    if (f.begins("1112")) {  // H29
        e.score += 20;
    }
    if (f.begins("112")) {  // H30
        e.score += 30;
        return;
    }
    if (f.begins("12")) {  // H31
        e.score += 4;
    }
    if (f.begins("12") && b.begins("101")) {  // H32
        e.score += 300;
        e.humanThreats += 1;
        e.humanFours += 1;
        return;
    }
}

// Table H: the neighbour in this direction holds a human stone.
void applyHumanNeighbourRules(CellEvaluation& e, const Ray& f, const Ray& b,
                              const EvaluationContext& context) {
    addHumanNeighbourTerm(e, context);  // H1
    if (b.begins("110")) {              // H2
        e.score += 4000;
        e.humanThreats += 1;
        e.markA = true;
        e.humanFours += 1;
    }
    if (b.begins("111")) {  // H3
        e.score = blockFiveScore;
        return;
    }
    if (applyHumanGapRules(e, f, b)) {
        return;
    }
    applyHumanLineRules(e, f, b, context);
}

// Table C, rules C1 to C17: a computer neighbour, then a gap or a human stone.
bool applyComputerGapRules(CellEvaluation& e, const Ray& f, const Ray& b,
                           const EvaluationContext& context) {
    e.score += context.turnNumber;  // C1
    if (b.begins("220")) {          // C2
        e.score += 500'000;
        e.computerFourLinks += 1;
        e.computerThreats += 1;
        e.computerFours += 1;
    }
    if (b.begins("222")) {  // C3
        e.score = winScore;
        return true;
    }
    if (b.begins("202")) {  // C4
        e.score += 500'000;
        e.computerThreats += 1;
        e.computerFours += 1;
        return true;
    }
    if (f.begins("20") && b.begins("0")) {  // C5
        e.score += 70;
    }
    if (f.begins("20") && b.begins("220")) {  // C6
        e.score += 1'500'000;
    }
    if (f.begins("20") && b.begins("22")) {  // C7
        e.score += 500;
        if (e.computerFourLinks < 1) {
            e.computerThreats += 1;
            e.computerFours += 1;
        }
        if (context.fourBonusHold < 1) {
            e.score += 489'500;
        }
    }
    if (f.begins("20") && b.begins("20")) {  // C8
        e.score += 500;
        e.computerThreats += 1;
        e.computerGapPairs += 1;
    }
    if (f.begins("200")) {  // C9
        e.score += 8;
        return true;
    }
    if (f.begins("201")) {  // C10
        e.score += 5;
        return true;
    }
    if (f.begins("2020") && b.begins("02")) {  // C11
        e.score += 380;
        return true;
    }
    if (f.begins("2020") && b.begins("0")) {  // C12
        e.computerThreats += 1;
        e.score += 380;
    }
    if (f.begins("2020")) {  // C13
        e.score += 120;
    }
    if (f.begins("2021")) {  // C14
        e.score += 40;
    }
    if (f.begins("2022") && context.fourBonusHold < 1) {  // C15
        e.score += 489'200;
    }
    if (f.begins("2022")) {  // C16
        e.computerThreats += 1;
        e.computerFours += 1;
        e.score += 750;
    }
    if (f.begins("21")) {  // C17
        e.score += 6;
        return true;
    }
    return false;
}

// Table C, rules C18 to C29: two or more computer stones in a row.
void applyComputerLineRules(CellEvaluation& e, const Ray& f, const Ray& b,
                            const EvaluationContext& context) {
    if (f.begins("22") && b.begins("22")) {  // C18
        e.score = winScore;
    }
    if (f.begins("220")) {  // C19
        e.score += 160;
    }
    if (f.begins("220") && b.begins("0")) {  // C20
        e.score += 450;
        e.computerThreats += 1;
        e.markE = true;
    }
    if (f.begins("2202")) {  // C21
        e.score += 800;
        if (context.fourBonusHold < 1) {
            e.score += 489'000;
        }
        e.computerFours += 1;
        if (!e.markE) {
            e.computerThreats += 1;
        }
        e.markE = false;
        return;
    }
    if (f.begins("221")) {  // C22
        e.score += 40;
    }
    if (f.begins("2220") && b.begins("0")) {  // C23
        e.score += 1'500'000;
    }
    if (f.begins("2220")) {  // C24
        e.score += 7000;
        e.computerThreats += 1;
        e.computerFours += 1;
        return;
    }
    if (f.begins("2221") && b.begins("0") && context.fourBonusHold < 1) {  // C25
        e.score += 489'600;
    }
    if (f.begins("2221") && b.begins("0")) {  // C26
        e.score += 470;
        e.computerThreats += 1;
        e.computerFours += 1;
    }
    if (f.begins("2221") && b.begins("2")) {  // C27
        e.score = winScore;
    }
    if (f.begins("2221")) {  // C28
        e.score += 20;
    }
    if (f.begins("2222")) {  // C29
        e.score = winScore;
    }
}

// Table C: the neighbour in this direction holds a computer stone.
void applyComputerNeighbourRules(CellEvaluation& e, const Ray& f, const Ray& b,
                                 const EvaluationContext& context) {
    if (applyComputerGapRules(e, f, b, context)) {
        return;
    }
    applyComputerLineRules(e, f, b, context);
}

// P1 to P3. True when the direction is done without its tail.
bool applyPreChecks(CellEvaluation& e, const Ray& f, const Ray& b) {
    if (f.begins("0020") && b.at(1) != CellHuman) {  // P1
        e.score += 20;
        return true;
    }
    if (f.begins("00")) {  // P2
        e.score += 7;
        return true;
    }
    return f.at(1) == CellOffBoard;  // P3
}

// The tail: the win flag, the pattern sightings seen from both ends, the human's five.
DirectionEnd runDirectionTail(CellEvaluation& e, const Ray& f) {
    if (e.score > winFoundThreshold) {
        e.computerWinFound = true;
    }
    if (e.humanGapPairs == 2) {
        e.humanThreats -= 1;
        e.humanGapPairs = 0;
    }
    if (e.computerGapPairs == 2) {
        e.computerThreats -= 1;
        e.computerGapPairs = 0;
    }
    if (f.is("11111")) {
        e.humanFive = true;
        return DirectionEnd::humanFive;
    }
    return DirectionEnd::tailRun;
}

}  // namespace

DirectionEnd evaluateDirection(CellEvaluation& cell, const Ray& forward, const Ray& backward,
                               const EvaluationContext& context) {
    if (applyPreChecks(cell, forward, backward)) {
        return DirectionEnd::skipped;
    }
    switch (forward.at(1)) {
        case CellEmpty:
            applyEmptyNeighbourRules(cell, forward, backward, context);
            break;
        case CellHuman:
            applyHumanNeighbourRules(cell, forward, backward, context);
            break;
        case CellComputer:
            applyComputerNeighbourRules(cell, forward, backward, context);
            break;
        default:
            break;
    }
    return runDirectionTail(cell, forward);
}

void applyFinalAdjustments(CellEvaluation& e, const EvaluationContext& context) {
    if (e.humanThreats == 1) {
        e.score += 100;
        if (e.humanFours == 1) {
            e.score += 100;
        }
        if (e.score > 300'000) {
            e.score += 3000;
        }
    }
    if (e.humanThreats > 1) {
        e.score += 120'000;
        if (e.humanFours > 0) {
            e.score += 30'000;
        }
        e.humanDouble = true;
    }
    // The caller adds computerThreats to firstPassThreatTotal here; it is not changed below.
    if (e.computerThreats == 1) {
        e.score += 100;
        if (e.computerFours == 1) {
            e.score += 100;
        }
    }
    if (e.computerThreats > 1) {
        e.score += 135'000;
        if (e.computerFours > 0) {
            e.score += 40'000;
        }
        e.computerDouble = true;
    }
    if (context.turnNumber < 10) {
        const double r = context.random();
        e.score += static_cast<int32_t>(std::floor(r * e.score / 5.0));
    }
}

CellVerdict evaluateCell(const RayTable& rays, const EvaluationContext& context) {
    CellEvaluation cell;
    for (int direction : directionOrder) {
        const DirectionEnd end =
            evaluateDirection(cell, rays.forward(direction), rays.backward(direction), context);
        if (end == DirectionEnd::humanFive) {
            return {.score = cell.score,
                    .candidateFlags = 0,
                    .computerThreats = cell.computerThreats,
                    .computerWinFound = cell.computerWinFound,
                    .humanFive = true};
        }
    }
    applyFinalAdjustments(cell, context);
    return {.score = cell.score,
            .candidateFlags = int32_t{cell.humanDouble} + int32_t{cell.computerDouble},
            .computerThreats = cell.computerThreats,
            .computerWinFound = cell.computerWinFound,
            .humanFive = false};
}

}  // namespace vorn
