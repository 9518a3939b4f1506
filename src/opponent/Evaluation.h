// Pattern evaluation: how good a computer stone on one empty cell would be.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <functional>

#include "opponent/Rays.h"

namespace vorn {

// The running tallies of one cell. Marks and tallies persist across the cell's eight
// directions: a mark raised in one direction is seen in the later ones.
struct CellEvaluation {
    int32_t score = 0;
    int32_t humanThreats = 0;
    int32_t humanFours = 0;
    int32_t computerThreats = 0;
    int32_t computerFours = 0;
    int32_t humanGapPairs = 0;
    int32_t computerGapPairs = 0;
    int32_t computerFourLinks = 0;
    int32_t markA = 0;
    int32_t markB = 0;
    int32_t markC = 0;
    int32_t markD = 0;
    int32_t markE = 0;
    int32_t humanDouble = 0;
    int32_t computerDouble = 0;
    bool computerWinFound = false;  // a direction tail saw the score above 19 000 000
    bool humanFive = false;         // a ray of five human stones stopped the evaluation
};

struct EvaluationContext {
    int32_t turnNumber = 0;
    int32_t fourBonusHold = 0;
    const std::function<double()>& random;  // uniform in [0, 1)
};

enum class DirectionEnd {
    skipped,    // a pre-check took the direction; the tail did not run
    tailRun,    // a rule table and the direction tail ran
    humanFive,  // the ray holds five human stones: the evaluation stops here
};

// One direction of the evaluation: pre-checks, the rule table chosen by F[1], the tail.
DirectionEnd evaluateDirection(CellEvaluation& cell, const Ray& forward, const Ray& backward,
                               const EvaluationContext& context);

// The adjustments after the eight directions, including the early-game random bonus.
void applyFinalAdjustments(CellEvaluation& cell, const EvaluationContext& context);

struct CellVerdict {
    int32_t score = 0;
    int32_t candidateFlags = 0;     // humanDouble + computerDouble
    int32_t computerThreats = 0;    // the count that joins firstPassThreatTotal
    bool computerWinFound = false;  // raises the match's computerWinFound
    bool humanFive = false;         // the human already has five; nothing else is valid
};

// Scores the empty cell whose rays are given.
CellVerdict evaluateCell(const RayTable& rays, const EvaluationContext& context);

}  // namespace vorn
