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
    // A mark is raised by a rule that has counted a group of stones, so that a later rule
    // of the same direction that matches the same group does not count it again; that rule
    // then clears it. Which rules raise, read and clear each:
    bool markA = false;             // H2 raises, H5 reads; never cleared
    bool markB = false;             // Z5 raises, Z8 reads and clears
    bool markC = false;             // Z16 raises, Z18 and Z22 read, Z24 clears
    bool markD = false;             // H19 raises, H21 reads and clears
    bool markE = false;             // C20 raises, C21 reads and clears
    bool humanDouble = false;       // the human has more than one threat through the cell
    bool computerDouble = false;    // the computer has more than one threat through the cell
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
