// The game's rankings: the finished match's result entered into the table it holds.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vorn {

struct Game;

// `rankMonthly` works on the table in memory, `rankPlayer` reloads it from the file first.
// Both set `highlightRow`.
void rankMonthly(Game& game);
void rankPlayer(Game& game);

}  // namespace vorn
