// The words of the match endings.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "board/MatchEnding.h"

namespace vorn {

std::string_view endingName(MatchEnding ending) {
    switch (ending) {
        case MatchEnding::None:
            return "none";
        case MatchEnding::ComputerFive:
            return "computerFive";
        case MatchEnding::HumanFiveEvaluation:
            return "humanFiveEvaluation";
        case MatchEnding::HumanFiveScan:
            return "humanFiveScan";
        case MatchEnding::Draw:
            return "draw";
    }
    return "none";
}

}  // namespace vorn
