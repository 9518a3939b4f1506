// The title menu: the name row, the level and sound marks, the six fields and the menu loop.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "game/Phase.h"

namespace vorn {

struct Game;

// Phase Menu: returns MatchSetup, ResultScreen (the table view) or End (the quit field).
Phase enterMenu(Game& game);

// The steps of the menu that the name entry shares.

// Looks `playerName` up in the table freshly loaded from the file and takes over that row's
// running score and level (or `chosenLevel` for an unknown name); the level marks follow.
void lookupPlayer(Game& game);
// Stores `runningScore` and `level` in every row named `playerName` and saves the table.
void storePlayerSettings(Game& game);
void showLevelColours(Game& game);
void showSoundColours(Game& game);

// One waiting key converted to upper case, without waiting for one.
std::optional<uint8_t> readMenuKey(Game& game);

}  // namespace vorn
