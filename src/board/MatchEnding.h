// How a match ended, and the word that names each ending in the trace and in vorn-analyze.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

namespace vorn {

// How a match ended, as the trace reports it ("end HOW").
enum class MatchEnding { none, computerFive, humanFiveEvaluation, humanFiveScan, draw };

// The trace word of an ending: "computerFive", "humanFiveEvaluation", "humanFiveScan", "draw".
std::string_view endingName(MatchEnding ending);

}  // namespace vorn
