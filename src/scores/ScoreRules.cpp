// The arithmetic of scoring: match points, the check digit and the stored match counter.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "scores/ScoreRules.h"

#include <algorithm>
#include <limits>
#include <string>

#include "scores/NumberText.h"

namespace vorn {

namespace {

// Multiplies the last digit in the check-digit sum. Changing the last digit by d moves the
// sum by 7 d, and 7 shares no factor with 10, so every change of that digit alone moves the
// check digit too (a change of any other single digit moves it by d).
constexpr int32_t checkDigitMultiplier = 6;

int32_t clampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t digitValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

char checkDigitOf(const std::string& text) {
    int64_t sum = 0;
    for (char c : text) {
        sum += digitValue(c);
    }
    sum += static_cast<int64_t>(text.size());
    sum += checkDigitMultiplier * digitValue(text.back());
    return numberText(clampToInt32(sum)).back();
}

}  // namespace

int32_t matchPoints(int32_t playingLevel, int32_t turnNumber, bool humanWon,
                    bool computerWinFound) {
    // Widened, then held in range: no reachable match comes near the limits, but a counter
    // wrapping round would turn a score negative. The formula counts levels from one below
    // the playing level.
    // NOLINTBEGIN(readability-identifier-naming): the letters of the score formula
    const int64_t L = int64_t{playingLevel} - 1;
    const int64_t R = 301 - int64_t{turnNumber};
    const int64_t H = humanWon ? 1 : 0;
    const int64_t C = computerWinFound ? 1 : 0;
    // NOLINTEND(readability-identifier-naming)
    return clampToInt32(R * H * L * L + 1500 * L - L * C * R * (5 - L));
}

int32_t saturatingAdd(int32_t a, int32_t b) {
    return clampToInt32(int64_t{a} + b);
}

int32_t withCheckDigit(int32_t runningScore) {
    const std::string text = numberText(runningScore);
    const std::size_t split = std::min<std::size_t>(4, text.size());
    const std::string withDigit = text.substr(0, split) + checkDigitOf(text) + text.substr(split);
    return textNumber(withDigit);
}

int32_t& checkFlag(HighScoreTable& table, int position) {
    HighScoreEntry& row = table.row(position / 2 + 1);
    return position % 2 == 0 ? row.firstCheckFlag : row.secondCheckFlag;
}

int32_t checkFlag(const HighScoreTable& table, int position) {
    const HighScoreEntry& row = table.row(position / 2 + 1);
    return position % 2 == 0 ? row.firstCheckFlag : row.secondCheckFlag;
}

bool isCounterFlag(int position) {
    return std::find(counterFlagPositions.begin(), counterFlagPositions.end(), position) !=
           counterFlagPositions.end();
}

int64_t storedCounterValue(const HighScoreTable& table) {
    int64_t value = 0;
    for (std::size_t bit = 0; bit < counterFlagPositions.size(); ++bit) {
        value += int64_t{checkFlag(table, counterFlagPositions[bit])} * (int64_t{1} << bit);
    }
    return value;
}

bool storedCounterDisagrees(const HighScoreTable& table, int32_t matchCounter) {
    return storedCounterValue(table) != matchCounter;
}

void storeCounter(HighScoreTable& table, int32_t matchCounter) {
    for (std::size_t bit = 0; bit < counterFlagPositions.size(); ++bit) {
        checkFlag(table, counterFlagPositions[bit]) = (matchCounter >> bit) & 1;
    }
}

int32_t nextMatchCounter(int32_t matchCounter) {
    return (matchCounter + 1) % 16;
}

}  // namespace vorn
