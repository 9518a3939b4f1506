// The title menu: the name row, the level and sound marks, the six fields and the menu loop.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/title/TitleMenu.h"

#include <cmath>
#include <string>

#include "game/Game.h"
#include "game/HighScoreSave.h"
#include "game/fm/FmPorts.h"
#include "game/fm/TunePlayer.h"
#include "game/title/NameEntry.h"
#include "menu/MenuRules.h"
#include "platform/Wait.h"
#include "scores/HighScoreTable.h"

namespace vorn {

namespace {

constexpr double repeatDelaySeconds = 0.2;
constexpr uint8_t lowestHandledKey = keycode::backspace;

// The marks of the title picture: two level marks lit one by one, two sound marks of which
// the active one is lit.
constexpr int levelMarkHigh = 8;
constexpr int levelMarkLow = 7;
constexpr int soundOnMark = 11;
constexpr int soundOffMark = 12;

void setMark(Game& game, int attribute, PaletteEntry colour) {
    game.platform.screen().setPaletteEntry(attribute, colour.red, colour.green, colour.blue);
}

constexpr PaletteEntry lit{63, 63, 0};
constexpr PaletteEntry soundUnlit{15, 36, 27};
constexpr PaletteEntry levelHighUnlit{63, 0, 33};
constexpr PaletteEntry levelLowUnlit{63, 0, 30};

// The line under the name field while the title tune plays, in the picture's grey.
constexpr int tuneHintColour = 2;

// While the title tune plays, typed keys only delay Escape; the line says so. It is there
// only as long as the tune: with no tune, an Escape would go into the name as a character.
void playTitleTune(Game& game) {
    Screen& screen = game.platform.screen();
    screen.setTextColour(tuneHintColour);
    screen.setTextPosition(tuneHintRow, tuneHintColumn);
    screen.printText(tuneHint, false);
    playTune(game, TuneId::titleTune);
    screen.setTextPosition(tuneHintRow, tuneHintColumn);
    screen.printText(std::string(tuneHint.size(), ' '), false);
}

void showMenu(Game& game) {
    Screen& screen = game.platform.screen();
    GameSettings& settings = game.settings;
    // The text colour stays 15 while the menu runs; black on the title picture's white.
    screen.setTextColour(15);
    screen.setTextPosition(nameTextRow, nameBlankColumn);
    screen.printText(nameBlanks, true);
    screen.setTextPosition(nameTextRow, centringColumn(settings.playerName.size()));
    screen.printText(settings.playerName, false);
    storePlayerSettings(game);
    showLevelColours(game);
    showSoundColours(game);
    game.menu.typedName.clear();
    game.menu.lastMouse.buttons = 0;
    game.platform.mouseShow();
    waitSeconds(game.platform, repeatDelaySeconds);
    game.menu.entryCount = 1;
    // Keys typed before this point (during the title tune or the wait) are lost, and so is
    // a click already released; the trace shows from when on input counts.
    game.platform.trace("menu ready");
}

// The name field shows the stored players one after another.
MenuNext showNextStoredPlayer(Game& game) {
    MenuState& menu = game.menu;
    menu.playerRow = nextShownPlayerRow(game.table, menu.playerRow);
    const HighScoreEntry& entry = game.table.row(menu.playerRow);
    game.settings.playerName = entry.name;
    game.match.computerStarts = false;
    menu.lastMouse.buttons = 0;
    game.score.runningScore = entry.savedRunningScore;
    game.settings.level = entry.savedLevel;
    showLevelColours(game);
    game.platform.mouseHide();
    return MenuNext::showMenu;
}

// Switching on programs the instruments (no tune plays); both directions save at once.
void toggleSound(Game& game) {
    MouseState& mouse = game.menu.lastMouse;
    if (game.table.soundSetting < soundSettingOn) {
        game.table.soundSetting = soundSettingOn;
        mouse.buttons = 0;
        programInstruments(game);
    }
    if (mouse.buttons == mouseButton::left) {
        game.table.soundSetting = soundSettingOff;
        mouse.buttons = 0;
    }
    saveHighScoreTable(game);
}

void stepLevel(Game& game) {
    game.settings.level = nextLevel(game.settings.level);
    showLevelColours(game);
    game.menu.chosenLevel = game.settings.level;
    storePlayerSettings(game);
    game.menu.lastMouse.buttons = 0;
}

// One pass of a held or pressed button. Any button state gets the look-up and the wait, so
// a held button repeats its action about five times a second; only the left button alone
// strictly inside a field acts. A sound or level action clears the button state, so no
// later field of the same pass can act.
MenuNext handleClick(Game& game) {
    const double startSeconds = game.platform.timeOfDay();
    if (!game.table.row(1).name.empty()) {
        lookupPlayer(game);
    }
    waitMoreThanSince(game.platform, startSeconds, repeatDelaySeconds);

    const MouseState& mouse = game.menu.lastMouse;
    if (clickedField(mouse) == MenuField::name) {
        return showNextStoredPlayer(game);
    }
    if (clickedField(mouse) == MenuField::sound) {
        toggleSound(game);
    }
    showSoundColours(game);
    if (clickedField(mouse) == MenuField::table) {
        game.score.tableViewOnly = true;
        game.score.highlightRow = noHighlightRow;
        return MenuNext::showTable;
    }
    if (clickedField(mouse) == MenuField::quit) {
        saveHighScoreTable(game);
        return MenuNext::quit;
    }
    if (clickedField(mouse) == MenuField::level) {
        stepLevel(game);
    }
    if (clickedField(mouse) == MenuField::start) {
        game.menu.lastMouse.buttons = 0;
        return handleMenuKey(game, keycode::enter);
    }
    return MenuNext::pollAgain;
}

// Polls the mouse and the keyboard until a click or a key has been handled. A key seen in
// the same pass as a pressed button wins, and the press is forgotten.
MenuNext pollMouseAndKeys(Game& game) {
    MenuState& menu = game.menu;
    menu.lastMouse.buttons = 0;
    while (true) {
        if (menu.lastMouse.buttons != 0) {
            const MenuNext next = handleClick(game);
            if (next != MenuNext::pollAgain) {
                return next;
            }
            menu.lastMouse.buttons = 0;
        }
        menu.lastMouse = game.platform.mouseRead();
        const std::optional<uint8_t> code = readMenuKey(game);
        // Codes below 8 include the extended keys, which read as 0.
        if (code && *code >= lowestHandledKey) {
            return handleMenuKey(game, *code);
        }
    }
}

// Returns how the menu ends, or `showMenu` when it must be shown afresh.
MenuNext runMenuLoop(Game& game) {
    MenuState& menu = game.menu;
    while (true) {
        // Keys typed while the last one was handled are lost.
        game.platform.flushKeys();
        if (menu.pendingKey != 0) {
            const auto code = static_cast<uint8_t>(menu.pendingKey);
            menu.pendingKey = 0;
            addTypedCharacter(game, code);
            continue;
        }
        const MenuNext next = pollMouseAndKeys(game);
        if (next != MenuNext::menuLoop) {
            return next;
        }
    }
}

Phase phaseAfter(Game& game, MenuNext next) {
    switch (next) {
        case MenuNext::startMatch:
            return Phase::matchSetup;
        case MenuNext::showTable:
            return Phase::resultScreen;
        case MenuNext::quit:
            game.exitCode = 0;
            return Phase::end;
        default:
            return Phase::end;  // the loop returns only the three ways out
    }
}

}  // namespace

Phase enterMenu(Game& game) {
    game.score.tableViewOnly = false;
    if (soundIsOn(game) && !game.menu.titleTunePlayed) {
        game.menu.titleTunePlayed = true;
        playTitleTune(game);
    }
    if (game.settings.playerName.empty()) {
        game.settings.playerName = game.table.row(1).name;
        game.settings.level = game.table.row(1).savedLevel;
    }
    while (true) {
        showMenu(game);
        const MenuNext next = runMenuLoop(game);
        if (next != MenuNext::showMenu) {
            return phaseAfter(game, next);
        }
    }
}

void lookupPlayer(Game& game) {
    loadHighScoreTable(game);
    if (const std::optional<int> row = findPlayerRow(game.table, game.settings.playerName)) {
        game.score.runningScore = game.table.row(*row).savedRunningScore;
        game.settings.level = game.table.row(*row).savedLevel;
    } else {
        game.settings.level = game.menu.chosenLevel;
    }
    showLevelColours(game);
}

void storePlayerSettings(Game& game) {
    storeSettingsInRows(game.table, game.settings.playerName, game.score.runningScore,
                        game.settings.level);
    saveHighScoreTable(game);
}

void showLevelColours(Game& game) {
    switch (game.settings.level) {
        case 2:
            setMark(game, levelMarkHigh, levelHighUnlit);
            setMark(game, levelMarkLow, levelLowUnlit);
            break;
        case 3:
            setMark(game, levelMarkHigh, lit);
            setMark(game, levelMarkLow, levelLowUnlit);
            break;
        case 4:
            setMark(game, levelMarkHigh, lit);
            setMark(game, levelMarkLow, lit);
            break;
        default:
            break;  // the marks keep whatever they showed
    }
}

void showSoundColours(Game& game) {
    if (soundIsOn(game)) {
        setMark(game, soundOnMark, lit);
        setMark(game, soundOffMark, soundUnlit);
    } else if (game.table.soundSetting < soundSettingOn) {
        setMark(game, soundOffMark, lit);
        setMark(game, soundOnMark, soundUnlit);
    }
}

std::optional<uint8_t> readMenuKey(Game& game) {
    const std::optional<Key> key = game.platform.readKey();
    if (!key) {
        return std::nullopt;
    }
    return upperCaseKey(key->code);
}

}  // namespace vorn
