// Typing the player's name on the title menu, and where the menu goes after a key or click.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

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

// Handles one key of code 8 or more, already upper-cased: Enter accepts the name, Backspace
// removes a character, any other code adds one.
MenuNext handleMenuKey(Game& game, uint8_t code);
// Adds one character to the name being typed.
MenuNext addTypedCharacter(Game& game, uint8_t code);

}  // namespace vorn
