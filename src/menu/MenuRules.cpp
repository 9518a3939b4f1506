// The title menu's rules that need no screen, mouse or file.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "menu/MenuRules.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vorn {

namespace {

// A field counts a click strictly inside both bounds; the borders belong to no field.
struct FieldBounds {
    MenuField field;
    int32_t left, right, top, bottom;
};

// The fields do not overlap, so the order only matters for readability.
constexpr std::array<FieldBounds, 6> fieldBounds = {{
    {MenuField::name, 230, 400, 200, 230},
    {MenuField::sound, 235, 405, 370, 479},
    {MenuField::table, 0, 190, 0, 190},
    {MenuField::quit, 0, 190, 360, 479},
    {MenuField::level, 445, 639, 70, 250},
    {MenuField::start, 200, 440, 250, 350},
}};

// Code page 437 lower-case letters that have an upper-case form in code page 437. The
// accented letters without one (such as â, à, ê) and ß stay as they are.
constexpr std::array<std::pair<uint8_t, uint8_t>, 10> cp437UpperCase = {{
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x87, 0x80},  // ç Ç
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
    {0xE5, 0xE4},  // σ Σ
    {0xED, 0xE8},  // φ Φ
}};

constexpr int entriesCounted = longestName + 1;

}  // namespace

MenuField clickedField(const MouseState& mouse) {
    if (mouse.buttons != mouseButton::left) {
        return MenuField::none;
    }
    for (const FieldBounds& bounds : fieldBounds) {
        if (mouse.x > bounds.left && mouse.x < bounds.right && mouse.y > bounds.top &&
            mouse.y < bounds.bottom) {
            return bounds.field;
        }
    }
    return MenuField::none;
}

int centringColumn(std::size_t length) {
    // Twice the exact column is a whole number; an odd one is a half, rounded to even.
    const int twiceColumn = 82 - static_cast<int>(length);
    const int below = twiceColumn / 2;
    if (twiceColumn % 2 == 0) {
        return below;
    }
    return below % 2 == 0 ? below : below + 1;
}

uint8_t upperCaseKey(uint8_t code) {
    if (code >= 'a' && code <= 'z') {
        return static_cast<uint8_t>(code - 'a' + 'A');
    }
    for (const auto& [lower, upper] : cp437UpperCase) {
        if (code == lower) {
            return upper;
        }
    }
    return code;
}

std::string trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

int32_t nextLevel(int32_t level) {
    const int32_t next = level + 1;
    return next > highestLevel ? lowestLevel : next;
}

std::optional<int> findPlayerRow(const HighScoreTable& table, std::string_view name) {
    for (int i = HighScoreTable::firstRow; i <= HighScoreTable::lastRow; ++i) {
        if (table.row(i).name == name) {
            return i;
        }
    }
    return std::nullopt;
}

void storeSettingsInRows(HighScoreTable& table, std::string_view name, int32_t runningScore,
                         int32_t level) {
    for (int i = HighScoreTable::firstRow; i <= HighScoreTable::lastRow; ++i) {
        HighScoreEntry& entry = table.row(i);
        if (entry.name == name) {
            entry.savedRunningScore = runningScore;
            entry.savedLevel = level;
        }
    }
}

int32_t nextShownPlayerRow(const HighScoreTable& table, int32_t playerRow) {
    int32_t row = playerRow + 1;
    if (row > HighScoreTable::lastRow) {
        row = HighScoreTable::firstRow;
    }
    const std::string& name = table.row(row).name;
    if (name.empty() || name.front() == ' ') {
        return HighScoreTable::firstRow;
    }
    return row;
}

void appendToTypedName(MenuState& menu, uint8_t code) {
    if (menu.entryCount == entriesCounted) {
        menu.typedName.resize(std::min<std::size_t>(menu.typedName.size(), longestName - 1));
    }
    menu.typedName.push_back(static_cast<char>(code));
}

void removeLastTypedCharacter(MenuState& menu) {
    if (!menu.typedName.empty()) {
        menu.typedName.pop_back();
    }
}

void countEntry(MenuState& menu) {
    if (menu.entryCount < entriesCounted) {
        ++menu.entryCount;
    }
}

}  // namespace vorn
