// The arithmetic of scoring: match points, the check digit and the stored match counter.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Pure functions on plain values and the table in memory; nothing here draws, waits or
// touches a file.
#pragma once

#include <array>
#include <cstdint>

#include "scores/HighScoreTable.h"

namespace vorn {

// Points of one match at `playingLevel` (2..4); `turnNumber` counts the human's turns (385
// for a full board).
int32_t matchPoints(int32_t playingLevel, int32_t turnNumber, bool humanWon, bool computerWinFound);

// `a + b`, held inside the 32-bit range instead of wrapping round to the other sign.
int32_t saturatingAdd(int32_t a, int32_t b);

// The displayed score of a running score: its decimal text with the check digit inserted
// after the first three digits (appended when there are fewer), read back as a number.
int32_t withCheckDigit(int32_t runningScore);

// Added to every finalScore of a run once the stored match counter disagreed, so that the
// score no longer passes its own check digit. With the multiplier of the check this holds
// for every final score of the 32-bit range, including those where adding it carries into
// the check digit (a smaller offset fails there for some scores, for example 1 at a
// running score of 189999999 with the multiplier 3).
inline constexpr int32_t tamperOffset = 6;

// The twenty stored check flags as positions 0..19: position p is firstCheckFlag (p even) or
// secondCheckFlag (p odd) of row p / 2 + 1.
int32_t& checkFlag(HighScoreTable& table, int position);
int32_t checkFlag(const HighScoreTable& table, int position);

// Where the four bits of the match counter are kept among the twenty flags: entry b holds
// the bit of place value 2^b. They let a scoring notice a score file changed or copied in
// behind the program's back between two matches; the other sixteen flags are decoys, so
// the counter cannot be told from them by looking at one file.
inline constexpr std::array<int, 4> counterFlagPositions = {5, 14, 2, 17};
bool isCounterFlag(int position);

// The counter value the file holds: each counter field times its place value. Computed
// wide, so that any single field changed to any value gives a different sum.
int64_t storedCounterValue(const HighScoreTable& table);
// True when the stored counter does not match the one in memory. The two are compared
// exactly, with no reduction, so a change of any one counter field is seen.
bool storedCounterDisagrees(const HighScoreTable& table, int32_t matchCounter);
// Writes the four bits of `matchCounter` into the counter fields; decoys stay as they are.
void storeCounter(HighScoreTable& table, int32_t matchCounter);
// The counter after one more scored match: 0..15, wrapping after 15.
int32_t nextMatchCounter(int32_t matchCounter);

}  // namespace vorn
