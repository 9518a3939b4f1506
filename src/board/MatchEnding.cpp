// The words of the match endings.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "board/MatchEnding.h"

namespace vorn {

std::string_view endingName(MatchEnding ending) {
    switch (ending) {
        case MatchEnding::none:
            return "none";
        case MatchEnding::computerFive:
            return "computerFive";
        case MatchEnding::humanFiveEvaluation:
            return "humanFiveEvaluation";
        case MatchEnding::humanFiveScan:
            return "humanFiveScan";
        case MatchEnding::draw:
            return "draw";
    }
    // Reached only by a value that matches no enumerator, such as one made by a cast. Without a
    // default label, compilers can warn about an enumerator that lacks a case.
    return "none";
}

}  // namespace vorn
