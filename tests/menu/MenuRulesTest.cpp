// Tests of the menu's pure rules: fields, centring, upper case, names and stored rows.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/MenuRules.h"

namespace vorn::test {
namespace {

// Checks the menu's rules by calling them directly on small hand-built values, with no screen or
// game behind them. Mouse cases go through clickedField as button, x and y. The stored-player
// tests share tableWithNames, which fills rows from 1 and leaves the rest empty. The typing tests
// share typeInto, which appends a character and then counts it; they start entryCount at 1, so it
// stands one above the number of characters counted.
struct FieldCase {
    MouseState mouse;
    MenuField expected;
};

// Each field is probed on both sides of a border. The name field, for example, takes x from 231 to
// 399 and y from 201 to 229, while x = 230 or 400 and y = 200 or 230 give none.
TEST(MenuFields, LeftButtonStrictlyInsideCountsBordersDoNot) {
    const std::vector<FieldCase> cases = {
        {{1, 231, 201}, MenuField::name},  {{1, 230, 215}, MenuField::none},
        {{1, 399, 229}, MenuField::name},  {{1, 400, 215}, MenuField::none},
        {{1, 315, 200}, MenuField::none},  {{1, 315, 230}, MenuField::none},
        {{1, 236, 371}, MenuField::sound}, {{1, 404, 478}, MenuField::sound},
        {{1, 235, 400}, MenuField::none},  {{1, 1, 1}, MenuField::table},
        {{1, 0, 100}, MenuField::none},    {{1, 100, 190}, MenuField::none},
        {{1, 189, 361}, MenuField::quit},  {{1, 100, 360}, MenuField::none},
        {{1, 446, 71}, MenuField::level},  {{1, 638, 249}, MenuField::level},
        {{1, 639, 100}, MenuField::none},  {{1, 201, 251}, MenuField::start},
        {{1, 439, 349}, MenuField::start}, {{1, 320, 350}, MenuField::none},
        {{1, 320, 240}, MenuField::none},  {{1, 420, 240}, MenuField::none},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(clickedField(c.mouse), c.expected) << c.mouse.x << "," << c.mouse.y;
    }
}

TEST(MenuFields, OnlyTheLeftButtonAloneClicks) {
    // The point (300, 300) lies inside the start field, so none can come only from the buttons.
    // Values 3, 5 and 7 have the left button's bit set as well, so a plain bit test would fail
    // here.
    for (int buttons : {0, 2, 3, 4, 5, 7}) {
        EXPECT_EQ(clickedField({buttons, 300, 300}), MenuField::none) << buttons;
    }
}

TEST(NameColumn, CentresOnColumn41WithHalvesToEven) {
    // The column is 41 - length / 2 with halves rounded to the even number: length 1 gives 40.5
    // and so 40, length 3 gives 39.5 and so 40, length 5 gives 38.5 and so 38.
    const std::vector<int> expected = {41, 40, 40, 40, 39, 38, 38, 38, 37, 36, 36,
                                       36, 35, 34, 34, 34, 33, 32, 32, 32, 31};
    for (std::size_t length = 0; length < expected.size(); ++length) {
        EXPECT_EQ(centringColumn(length), expected[length]) << length;
    }
}

TEST(UpperCaseKey, LettersWithAnUpperCaseFormInCodePage437) {
    // Outside a to z the distance to the capital varies, so one fixed offset will not do: 0x82 to
    // 0x90 is 14 up, 0x87 to 0x80 is 7 down.
    const std::vector<std::pair<int, int>> cases = {
        {'a', 'A'},   {'z', 'Z'},   {'m', 'M'},   {0x81, 0x9A}, {0x82, 0x90},
        {0x84, 0x8E}, {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99},
        {0xA4, 0xA5}, {0xE5, 0xE4}, {0xED, 0xE8},
    };
    for (const auto& [lower, upper] : cases) {
        EXPECT_EQ(upperCaseKey(static_cast<uint8_t>(lower)), upper) << lower;
    }
}

TEST(UpperCaseKey, EverythingElseIsUnchanged) {
    // Accented letters without an upper-case glyph (â à ê ÿ á), ß, µ, π, the upper-case
    // letters themselves, the neighbours of a..z and the control keys.
    for (int code : std::initializer_list<int>{0x83, 0x85, 0x88, 0x98, 0xA0, 0xE1, 0xE6, 0xE3,
                                               'A',  'Z',  0x9A, 0x8E, '`',  '{',  '@',  '[',
                                               ' ',  '1',  0,    8,    9,    13,   27,   255}) {
        EXPECT_EQ(upperCaseKey(static_cast<uint8_t>(code)), code) << code;
    }
}

TEST(TrimBlanks, RemovesOnlyOuterBlanks) {
    EXPECT_EQ(trimBlanks("  ABC  "), "ABC");
    EXPECT_EQ(trimBlanks("A B"), "A B");
    EXPECT_EQ(trimBlanks("   "), "");
    EXPECT_EQ(trimBlanks(""), "");
    EXPECT_EQ(trimBlanks("\tAB\t"), "\tAB\t");  // only code 32 is a blank
}

TEST(LevelField, CyclesTwoThreeFourAndCountsUpFromOthers) {
    EXPECT_EQ(nextLevel(2), 3);
    EXPECT_EQ(nextLevel(3), 4);
    EXPECT_EQ(nextLevel(4), 2);
    // A player whose look-up found no level reaches 2 again through 1.
    EXPECT_EQ(nextLevel(0), 1);
    EXPECT_EQ(nextLevel(1), 2);
}

HighScoreTable tableWithNames(const std::vector<std::string>& names) {
    HighScoreTable table;
    for (std::size_t i = 0; i < names.size(); ++i) {
        table.row(static_cast<int>(i) + 1).name = names[i];
    }
    return table;
}

TEST(StoredPlayers, NameFieldCyclesThroughNamedRows) {
    const HighScoreTable three = tableWithNames({"ANN", "BOB", "CID"});
    std::vector<int32_t> shown;
    int32_t row = 1;
    for (int click = 0; click < 5; ++click) {
        row = nextShownPlayerRow(three, row);
        shown.push_back(row);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 3, 1, 2, 3}));

    const HighScoreTable one = tableWithNames({"ANN"});
    EXPECT_EQ(nextShownPlayerRow(one, 1), 1);
}

TEST(StoredPlayers, RowBeginningWithBlankOrEmptyGoesBackToRowOne) {
    const HighScoreTable table = tableWithNames({"ANN", "BOB", " CY", "DAN"});
    EXPECT_EQ(nextShownPlayerRow(table, 1), 2);
    EXPECT_EQ(nextShownPlayerRow(table, 2), 1);  // row 3 begins with a blank
    // The blank test is made on the next row, not on the given one, so starting from row 3 still
    // moves on to DAN.
    EXPECT_EQ(nextShownPlayerRow(table, 3), 4);
    EXPECT_EQ(nextShownPlayerRow(table, 4), 1);  // row 5 is empty

    HighScoreTable full =
        tableWithNames({"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10"});
    EXPECT_EQ(nextShownPlayerRow(full, 9), 10);
    // The table ends at row 10, so the step wraps there, with no row 11 to look at.
    EXPECT_EQ(nextShownPlayerRow(full, 10), 1);
}

// A match needs the same case, the same length and no extra blank, and of the two ABC rows the
// upper one wins.
TEST(StoredPlayers, FindsTheFirstExactMatch) {
    HighScoreTable table = tableWithNames({"ABC", "abc", "ABCD", "ABC"});
    EXPECT_EQ(findPlayerRow(table, "ABC"), 1);
    EXPECT_EQ(findPlayerRow(table, "abc"), 2);
    EXPECT_EQ(findPlayerRow(table, "AB"), std::nullopt);
    EXPECT_EQ(findPlayerRow(table, "ABC "), std::nullopt);
    EXPECT_EQ(findPlayerRow(table, ""), 5);  // the first empty row
}

TEST(StoredPlayers, SettingsGoIntoEveryRowOfThatName) {
    HighScoreTable table = tableWithNames({"ABC", "XYZ", "ABC"});
    storeSettingsInRows(table, "ABC", 1234, 4);
    EXPECT_EQ(table.row(1).savedLevel, 4);
    EXPECT_EQ(table.row(1).savedRunningScore, 1234);
    EXPECT_EQ(table.row(3).savedLevel, 4);
    EXPECT_EQ(table.row(2).savedLevel, 0);

    storeSettingsInRows(table, "", 7, 3);  // the empty name is every empty row
    EXPECT_EQ(table.row(2).savedLevel, 0);
    for (int i = 4; i <= 10; ++i) {
        EXPECT_EQ(table.row(i).savedLevel, 3) << i;
        EXPECT_EQ(table.row(i).savedRunningScore, 7) << i;
    }
}

std::string typeInto(MenuState& menu, std::string_view text) {
    for (char c : text) {
        appendToTypedName(menu, static_cast<uint8_t>(c));
        countEntry(menu);
    }
    return menu.typedName;
}

TEST(TypedName, TwentyOneLettersKeepTheFirstNineteenAndTheLast) {
    MenuState menu;
    menu.entryCount = 1;
    EXPECT_EQ(typeInto(menu, "ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(menu.entryCount, 21);
    // The text is full at 20 characters, so U takes the place of T, and V and then W do the same;
    // the count stays at 21.
    EXPECT_EQ(typeInto(menu, "U"), "ABCDEFGHIJKLMNOPQRSU");
    EXPECT_EQ(typeInto(menu, "VW"), "ABCDEFGHIJKLMNOPQRSW");
    EXPECT_EQ(menu.entryCount, 21);
}

TEST(TypedName, BackspaceDoesNotCountAndStopsAtEmpty) {
    MenuState menu;
    menu.entryCount = 1;
    typeInto(menu, "AB");
    removeLastTypedCharacter(menu);
    removeLastTypedCharacter(menu);
    removeLastTypedCharacter(menu);
    EXPECT_EQ(menu.typedName, "");
    // Two letters took the count from 1 to 3, and the three removals leave it there, the last of
    // them on an empty text.
    EXPECT_EQ(menu.entryCount, 3);
}

TEST(TypedName, AfterTwentyAddsAShortenedTextGrowsAgain) {
    MenuState menu;
    menu.entryCount = 1;
    typeInto(menu, "ABCDEFGHIJKLMNOPQRST");
    for (int i = 0; i < 5; ++i) {
        removeLastTypedCharacter(menu);
    }
    // Five removals leave 15 letters, up to O. X and Y then become the 16th and 17th, although
    // entryCount already stands at 21: the length of the text decides whether a letter is added or
    // replaces the last.
    EXPECT_EQ(typeInto(menu, "XY"), "ABCDEFGHIJKLMNOXY");
}

}  // namespace
}  // namespace vorn::test
