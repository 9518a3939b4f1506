// Where the result screen puts its texts and where its two hot spots are.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Input.h"
#include "platform/Screen.h"

namespace vorn {

// Table row i (1..10) is on text row i + 9.
constexpr int tableTextRow(int i) {
    return i + 9;
}

// The monthly ranking on the left: the row number, a dot, the name cut to its width and the
// score ending before its column; the player ranking on the right.
inline constexpr int monthlyDotColumn = 37;
inline constexpr int monthlyNameColumn = 15;
inline constexpr std::size_t monthlyNameWidth = 12;
inline constexpr int monthlyScoreEndColumn = 33;
inline constexpr int playerNameColumn = 39;
inline constexpr std::size_t playerNameWidth = 20;
inline constexpr int playerScoreEndColumn = 62;
// The last result, below both rankings.
inline constexpr int resultLineTextRow = 22;

// Row numbers end in column 36 whatever their width.
constexpr int rowNumberColumn(int i) {
    return i < 10 ? 35 : 34;
}

// The column where a printed number starts so that its last digit is just left of
// `endColumn` (the blank that follows the number then sits in `endColumn`).
int rightAlignedColumn(int32_t number, int endColumn);

// The result line is centred on column 27 by the name: 27 - length / 2, a half going to
// the even neighbour (column 26 for a three-letter name).
int resultLineColumn(std::size_t nameLength);

enum class ResultSpot { none, quit, menu };

// The spot under a click of the left button alone; every bound is exclusive.
ResultSpot resultSpotAt(const MouseState& mouse);

}  // namespace vorn
