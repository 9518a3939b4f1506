// The monthly ranking and the player ranking kept in the score table.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "scores/HighScoreTable.h"

namespace vorn {

class Random;

// Enters `score` under `name` below every monthly entry that is greater or equal; returns
// the row it went to, or `noHighlightRow` when it was not above row 10.
int32_t insertMonthlyResult(HighScoreTable& table, std::string_view name, int32_t score);

// What one player result is.
struct PlayerResult {
    std::string_view name;
    int32_t finalScore = 0;
    int32_t runningScore = 0;
    int32_t level = 0;
};
struct PlayerRanking {
    int32_t highlightRow = noHighlightRow;
    bool playerWasKnown = false;  // the decoy flags are refilled only when not
};
// Enters the result into the player ranking, which holds each name at most once: a known
// player moves only by beating their own best (else only their saved level changes), a
// new player enters only by beating row 10.
PlayerRanking insertPlayerResult(HighScoreTable& table, const PlayerResult& result);

// Gives each of the sixteen decoy flags a new random 0 or 1; the counter flags stay.
void refillDecoyFlags(HighScoreTable& table, Random& random);

}  // namespace vorn
