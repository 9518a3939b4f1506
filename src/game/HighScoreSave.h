// The game's load and save of vorn.hsc in its save folder.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vorn {

struct Game;

// Replaces the whole table by the file's content (a missing file is created empty). The
// F4 binding is off throughout. Fatal on a file that cannot be read.
void loadHighScoreTable(Game& game);
// Writes the table; the F4 binding is off throughout. Fatal on a file that cannot be written.
void saveHighScoreTable(Game& game);

}  // namespace vorn
