// The steps of the title menu that the name entry and the menu loop share.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace vorn {

struct Game;

// Where the menu goes after a key or a click has been handled.
enum class MenuNext {
    menuLoop,    // back to the start of the menu loop (the key buffer is emptied)
    pollAgain,   // back to reading the mouse and keyboard (the key buffer is kept)
    showMenu,    // redraw the name row and start the menu loop afresh
    startMatch,  // leave the menu into a match
    showTable,   // leave the menu for the high-score tables
    quit,        // the table has been saved; end the program
};

// Looks `playerName` up in the table freshly loaded from the file and takes over that row's
// running score and level (or `chosenLevel` for an unknown name); the level marks follow.
void lookupPlayer(Game& game);
// Stores `runningScore` and `level` in every row named `playerName` and saves the table.
void storePlayerSettings(Game& game);
void showLevelColours(Game& game);
void showSoundColours(Game& game);

// One waiting key converted to upper case, without waiting for one.
std::optional<uint8_t> readMenuKey(Game& game);

// Handles one key of code 8 or more, already upper-cased: Enter accepts the name, Backspace
// removes a character, any other code adds one.
MenuNext handleMenuKey(Game& game, uint8_t code);
// Adds one character to the name being typed.
MenuNext addTypedCharacter(Game& game, uint8_t code);

}  // namespace vorn
