// The soak's checks of vorn.hsc after every run: what any saved file must satisfy, and what
// the matches of the run must have left in it.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "scores/HighScoreTable.h"
#include "scores/ScoreRules.h"
#include "soak_player.h"

namespace vorn::soak {

// A displayed score carries its check digit after the first three digits (after the last
// when there are only three): take it out and the rest must give the score back.
inline bool hasValidCheckDigit(int32_t score) {
    // Worked example: 12345 becomes 1245 once the character at index 3 is gone, and
    // withCheckDigit(1245) must give 12345 again. With four digits the last one goes, so 1234 is
    // tested through 123.
    const std::string digits = std::to_string(score);
    // Three digits plus the check digit make at least 1000. Smaller and negative scores stop here,
    // before the erase at index 3, which throws on a string shorter than three characters.
    if (score < 1000) {
        return false;
    }
    std::string without = digits;
    without.erase(3, 1);
    return withCheckDigit(static_cast<int32_t>(std::stol(without))) == score;
}

// Collects faults instead of stopping at the first, so one bad row does not hide the others.
// Nothing carries over from one file to the next: what depends on earlier runs comes in through
// monthChanged.
class FileChecker {
public:
    // Every fault found, one line each; empty when the file is sound.
    std::vector<std::string> check(const HighScoreTable& table, const RunPlan& plan,
                                   const RunRecord& run, bool monthChanged) {
        // One checker serves all runs of a thread, so the faults of the run before must go first.
        faults_.clear();
        checkHeader(table, plan);
        checkFlags(table);
        checkPlayerRanking(table);
        checkMonthlyRanking(table);
        checkRunResults(table, run, monthChanged);
        return faults_;
    }

private:
    void fault(const std::string& text) { faults_.push_back(text); }

    void checkHeader(const HighScoreTable& table, const RunPlan& plan) {
        if (table.soundSetting != 1 && table.soundSetting != 2) {
            fault("sound setting " + std::to_string(table.soundSetting));
        }
        // The date is MM-DD-YYYY, so its first two characters are the month: "03-15-2026" needs a
        // stored "03".
        if (table.storedMonth != plan.date.substr(0, 2)) {
            fault("stored month '" + table.storedMonth + "' in a run of " + plan.date);
        }
    }

    void checkFlags(const HighScoreTable& table) {
        for (int position = 0; position < 20; ++position) {
            const int32_t flag = checkFlag(table, position);
            if (flag != 0 && flag != 1) {
                fault("check flag " + std::to_string(position) + " is " + std::to_string(flag));
            }
        }
    }

    // Known players first, best score highest first, each name once, each score checkable.
    void checkPlayerRanking(const HighScoreTable& table) {
        std::set<std::string> names;
        bool emptySeen = false;
        for (int i = 1; i <= 10; ++i) {
            const HighScoreEntry& row = table.row(i);
            const std::string where = "player row " + std::to_string(i);
            // An empty row ends the ranking. It is not a fault itself, but every filled row after
            // it is reported.
            if (row.name.empty()) {
                emptySeen = true;
                continue;
            }
            if (emptySeen) {
                fault(where + " follows an empty row");
            }
            if (!names.insert(row.name).second) {
                fault(where + ": '" + row.name + "' stands twice");
            }
            if (row.name.size() > 20) {
                fault(where + ": name longer than 20");
            }
            if (row.savedLevel < 2 || row.savedLevel > 4) {
                fault(where + ": saved level " + std::to_string(row.savedLevel));
            }
            if (!hasValidCheckDigit(row.bestScore)) {
                fault(where + ": best score " + std::to_string(row.bestScore) +
                      " fails its check digit");
            }
            // Equal scores pass. An empty row above is left out of the comparison, since the gap
            // has already been reported.
            if (i > 1 && !table.row(i - 1).name.empty() &&
                table.row(i - 1).bestScore < row.bestScore) {
                fault(where + ": out of order");
            }
        }
    }

    // Names are not tested for repeats here, unlike in the player ranking: one player may hold
    // several monthly rows.
    void checkMonthlyRanking(const HighScoreTable& table) {
        bool emptySeen = false;
        for (int i = 1; i <= 10; ++i) {
            const HighScoreEntry& row = table.row(i);
            const std::string where = "monthly row " + std::to_string(i);
            if (row.monthName.empty()) {
                emptySeen = true;
                continue;
            }
            if (emptySeen) {
                fault(where + " follows an empty row");
            }
            if (!hasValidCheckDigit(row.monthScore)) {
                fault(where + ": score " + std::to_string(row.monthScore) +
                      " fails its check digit");
            }
            if (i > 1 && table.row(i - 1).monthScore < row.monthScore) {
                fault(where + ": out of order");
            }
        }
    }

    // Name and score must match in the same row, because a name alone could belong to another of
    // the player's results.
    static bool monthlyHolds(const HighScoreTable& table, const ScoredMatch& match) {
        for (int i = 1; i <= 10; ++i) {
            if (table.row(i).monthName == match.name &&
                table.row(i).monthScore == match.finalScore) {
                return true;
            }
        }
        return false;
    }

    // Gives null when the name is in none of the ten rows. The pointer refers to the table's own
    // row, so it must not outlive the table.
    static const HighScoreEntry* playerRow(const HighScoreTable& table, const std::string& name) {
        for (int i = 1; i <= 10; ++i) {
            if (table.row(i).name == name) {
                return &table.row(i);
            }
        }
        return nullptr;
    }

    // A result leaves a ranking only for ten that are at least as good.
    void checkRunResults(const HighScoreTable& table, const RunRecord& run, bool monthChanged) {
        // Row 10 stands for the lowest ranked score, which relies on the order tested by the two
        // ranking checks.
        const HighScoreEntry& last = table.row(10);
        for (const ScoredMatch& match : run.scored) {
            const std::string what =
                "the result " + std::to_string(match.finalScore) + " of '" + match.name + "'";
            // Absence is a fault only if row 10 is free or lower. With 5000 in row 10, a missing
            // 6000 is reported, while a missing 4000 or 5000 passes.
            if (!monthlyHolds(table, match) &&
                (last.monthName.empty() || last.monthScore < match.finalScore)) {
                fault(what + " is missing from the monthly ranking");
            }
            // The player sets this mark when the result screen's phase begins, so a run that ended
            // before it is not held to the player ranking.
            if (!match.playerRanked) {
                continue;
            }
            const HighScoreEntry* row = playerRow(table, match.name);
            // A player has one row with the best score, so a higher score there is fine and a
            // lower one is a fault. Without a row, the test against row 10 applies as above.
            if (row ? row->bestScore < match.finalScore
                    : last.name.empty() || last.bestScore < match.finalScore) {
                fault(what + " is missing from the player ranking");
            }
        }
        // In a new month only this run's results may fill rows: three filled rows after two scored
        // matches mean that an old one stayed. Fewer rows than matches pass here.
        if (monthChanged) {
            int entries = 0;
            for (int i = 1; i <= 10; ++i) {
                entries += table.row(i).monthName.empty() ? 0 : 1;
            }
            if (entries > static_cast<int>(run.scored.size())) {
                fault("the monthly ranking of a new month holds " + std::to_string(entries) +
                      " results after " + std::to_string(run.scored.size()) + " matches");
            }
        }
    }

    std::vector<std::string> faults_;
};

}  // namespace vorn::soak
