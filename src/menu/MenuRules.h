// The title menu's rules that need no screen, mouse or file: fields, columns, names, rows.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "menu/MenuState.h"
#include "platform/Input.h"
#include "scores/HighScoreTable.h"

namespace vorn {

// The name row of the title picture, and the strip that is blanked before a name is drawn.
inline constexpr int nameTextRow = 14;
inline constexpr int nameBlankColumn = 30;
inline constexpr std::string_view nameBlanks = "                     ";  // 21 blanks
inline constexpr int longestName = 20;
// A match needs a name of at least this many characters.
inline constexpr std::size_t shortestName = 3;
// The line under the name field that tells how to end the title tune, for as long as it plays.
inline constexpr int tuneHintRow = 16;
inline constexpr int tuneHintColumn = 25;
inline constexpr std::string_view tuneHint = "Escape ends the tune, then type";

// The six mouse fields of the title picture.
enum class MenuField { none, name, sound, table, quit, level, start };

// The field that a left-button click (buttons exactly 1) lands strictly inside; `none` for
// any other button state and for a position on or outside every field's border.
MenuField clickedField(const MouseState& mouse);

// The text column where a name of `length` characters starts so that it is centred on
// column 41: 41 - length / 2, a half going to the even column.
int centringColumn(std::size_t length);

// Upper case as the keyboard gives it to the menu: a..z and the code page 437 letters whose
// upper-case form code page 437 also holds. Every other code is returned unchanged.
uint8_t upperCaseKey(uint8_t code);

// `text` without its leading and trailing blanks (code 32 only).
std::string trimBlanks(std::string_view text);

// The next level of the level field: 2, 3, 4, then 2 again (any other level counts up).
int32_t nextLevel(int32_t level);

// The first row 1..10 whose name equals `name` exactly, if any.
std::optional<int> findPlayerRow(const HighScoreTable& table, std::string_view name);

// Writes the running score and level into every row named `name` (every empty row when
// `name` is empty).
void storeSettingsInRows(HighScoreTable& table, std::string_view name, int32_t runningScore,
                         int32_t level);

// The row the name field shows after `playerRow`: the next one, wrapping after row 10, and
// row 1 whenever that row is empty or its name begins with a blank.
int32_t nextShownPlayerRow(const HighScoreTable& table, int32_t playerRow);

// The text edits of the name entry. Adding keeps the text within 20 characters: once 20
// characters have been added, a new one replaces the last. Neither touches `entryCount`.
void appendToTypedName(MenuState& menu, uint8_t code);
void removeLastTypedCharacter(MenuState& menu);
// One more character added since the menu was shown (counted up to 21).
void countEntry(MenuState& menu);

}  // namespace vorn
