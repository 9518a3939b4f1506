// The monthly ranking and the player ranking kept in the score table.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "scores/Ranking.h"

#include <string>

#include "platform/Random.h"
#include "scores/ScoreRules.h"

namespace vorn {

namespace {

// The four fields of a row that belong to the player ranking.
struct PlayerEntry {
    std::string name;
    int32_t bestScore = 0;
    int32_t savedRunningScore = 0;
    int32_t savedLevel = 0;
};

PlayerEntry playerEntry(const HighScoreEntry& row) {
    return {row.name, row.bestScore, row.savedRunningScore, row.savedLevel};
}

void setPlayerEntry(HighScoreEntry& row, const PlayerEntry& entry) {
    row.name = entry.name;
    row.bestScore = entry.bestScore;
    row.savedRunningScore = entry.savedRunningScore;
    row.savedLevel = entry.savedLevel;
}

void copyPlayerEntry(HighScoreTable& table, int from, int to) {
    setPlayerEntry(table.row(to), playerEntry(table.row(from)));
}

// Moves every best of rows 9..1 that is below `score` one row down (row 10's entry is
// overwritten) and returns the row left free for the result.
int32_t makeRoomInPlayerRanking(HighScoreTable& table, int32_t score) {
    int32_t place = 10;
    for (int k = 9; k >= 1; --k) {
        if (table.row(k).bestScore < score) {
            copyPlayerEntry(table, k, k + 1);
            place = k;
        }
    }
    return place;
}

int playerRowOf(const HighScoreTable& table, std::string_view name) {
    for (int i = HighScoreTable::firstRow; i <= HighScoreTable::lastRow; ++i) {
        if (table.row(i).name == name) {
            return i;
        }
    }
    return 0;
}

}  // namespace

int32_t insertMonthlyResult(HighScoreTable& table, std::string_view name, int32_t score) {
    // Every row is visited from the bottom up, as stored order is trusted: in a sorted table
    // this inserts below all equal or greater entries. Row 10's entry falls out (into the
    // scratch row the loop would copy it to).
    int32_t highlight = noHighlightRow;
    for (int i = 10; i >= 1; --i) {
        if (table.row(i).monthScore < score) {
            if (i < 10) {
                table.row(i + 1).monthName = table.row(i).monthName;
                table.row(i + 1).monthScore = table.row(i).monthScore;
            }
            highlight = i;
        }
    }
    if (highlight != noHighlightRow) {
        table.row(highlight).monthName = std::string(name);
        table.row(highlight).monthScore = score;
    }
    return highlight;
}

PlayerRanking insertPlayerResult(HighScoreTable& table, const PlayerResult& result) {
    const PlayerEntry entered{std::string(result.name), result.finalScore, result.runningScore,
                              result.level};
    const int known = playerRowOf(table, result.name);
    if (known != 0) {
        if (table.row(known).bestScore >= result.finalScore) {
            table.row(known).savedLevel = result.level;
            return {noHighlightRow, true};
        }
        // Close the gap the player leaves; row 10 keeps its entry.
        for (int k = known; k <= 9; ++k) {
            copyPlayerEntry(table, k + 1, k);
        }
        const int32_t place = makeRoomInPlayerRanking(table, result.finalScore);
        setPlayerEntry(table.row(place), entered);
        return {place, true};
    }
    if (result.finalScore > table.row(10).bestScore) {
        const int32_t place = makeRoomInPlayerRanking(table, result.finalScore);
        setPlayerEntry(table.row(place), entered);
        return {place, false};
    }
    return {noHighlightRow, false};
}

void refillDecoyFlags(HighScoreTable& table, Random& random) {
    for (int position = 0; position < 20; ++position) {
        if (!isCounterFlag(position)) {
            checkFlag(table, position) = static_cast<int32_t>(2 * random.next());
        }
    }
}

}  // namespace vorn
