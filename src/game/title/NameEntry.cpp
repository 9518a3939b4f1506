// Typing the player's name on the title menu: Enter, Backspace and the adding of characters.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/title/NameEntry.h"

#include "game/Game.h"
#include "game/title/TitleMenu.h"
#include "menu/MenuRules.h"

namespace vorn {

namespace {

constexpr uint8_t firstPrintableKey = 32;
constexpr int refusalColumn = 31;

void blankNameRow(Game& game, bool lineBreak) {
    Screen& screen = game.platform.screen();
    screen.setTextPosition(nameTextRow, nameBlankColumn);
    screen.printText(nameBlanks, lineBreak);
}

void moveToNameColumn(Game& game, std::size_t length) {
    game.platform.screen().setTextPosition(nameTextRow, centringColumn(length));
}

// Keys below 13 (Backspace, Tab and the extended keys among them) do not end this wait, and
// the mouse is not read while it lasts.
uint8_t waitForKeyFromEnter(Game& game) {
    while (true) {
        const std::optional<uint8_t> code = readMenuKey(game);
        if (code && *code >= keycode::enter) {
            return *code;
        }
    }
}

// A name of three or more characters starts the match. A shorter one is refused; the
// next printable key becomes the first character of a new name.
MenuNext acceptName(Game& game) {
    GameSettings& settings = game.settings;
    while (true) {
        if (settings.playerName.size() >= shortestName) {
            settings.playerName = trimBlanks(settings.playerName);
            return MenuNext::startMatch;
        }
        Screen& screen = game.platform.screen();
        screen.setTextPosition(nameTextRow, refusalColumn);
        screen.printText("3 characters please!", true);
        game.menu.typedName.clear();
        settings.playerName.clear();
        const uint8_t code = waitForKeyFromEnter(game);
        if (code >= firstPrintableKey) {
            game.menu.pendingKey = code;
            return MenuNext::showMenu;
        }
    }
}

MenuNext removeTypedCharacter(Game& game) {
    MenuState& menu = game.menu;
    removeLastTypedCharacter(menu);
    blankNameRow(game, true);
    moveToNameColumn(game, menu.typedName.size());
    game.settings.playerName = trimBlanks(menu.typedName);
    lookupPlayer(game);
    // The trailing blank wipes the character that was removed.
    game.platform.screen().printText(menu.typedName + ' ', false);
    return MenuNext::menuLoop;
}

}  // namespace

MenuNext addTypedCharacter(Game& game, uint8_t code) {
    MenuState& menu = game.menu;
    appendToTypedName(menu, code);
    game.settings.playerName = trimBlanks(menu.typedName);
    game.match.computerStarts = false;
    moveToNameColumn(game, menu.typedName.size());
    game.platform.screen().printText(menu.typedName, false);
    // A newly begun name starts at level 2 unless a stored row holds it.
    if (menu.entryCount == 1) {
        menu.chosenLevel = lowestLevel;
    }
    lookupPlayer(game);
    countEntry(menu);
    return MenuNext::menuLoop;
}

MenuNext handleMenuKey(Game& game, uint8_t code) {
    if (code == keycode::enter) {
        return acceptName(game);
    }
    blankNameRow(game, false);
    if (code == keycode::backspace) {
        return removeTypedCharacter(game);
    }
    return addTypedCharacter(game, code);
}

}  // namespace vorn
