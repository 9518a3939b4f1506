// The memory image of vorn.hsc.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vorn {

// Strings are code page 437 bytes, compared exactly.
struct HighScoreEntry {
    std::string name;
    int32_t savedLevel = 0;
    // Two of the twenty check flags (see `checkFlag`): decoys or bits of the match counter.
    int32_t firstCheckFlag = 0;
    int32_t secondCheckFlag = 0;
    int32_t savedRunningScore = 0;
    int32_t bestScore = 0;
    std::string monthName;
    int32_t monthScore = 0;
    bool operator==(const HighScoreEntry&) const = default;
};

// The values of `soundSetting`; a new file holds 0 until the start-up sets it.
inline constexpr int32_t soundSettingOff = 1;
inline constexpr int32_t soundSettingOn = 2;

struct HighScoreTable {
    static constexpr int firstRow = 1;
    static constexpr int lastRow = 10;
    int32_t soundSetting = 0;  // soundSettingOff or soundSettingOn
    std::string storedMonth;   // "" or two digits
    std::array<HighScoreEntry, lastRow + 1>
        rows{};  // rows[firstRow]..rows[lastRow]; rows[0] unused
    HighScoreEntry& row(int i) { return rows.at(i); }
    const HighScoreEntry& row(int i) const { return rows.at(i); }
    bool operator==(const HighScoreTable&) const = default;
};

// The result screen's highlight row when no row of the table is new.
inline constexpr int32_t noHighlightRow = HighScoreTable::lastRow + 1;

}  // namespace vorn
