// The result screen: both rankings, the last result and the choice of what comes next.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/results/ResultScreen.h"

#include <string>
#include <string_view>

#include "game/Game.h"
#include "game/HighScoreSave.h"
#include "game/fm/FmPorts.h"
#include "game/fm/TunePlayer.h"
#include "game/results/Rankings.h"
#include "menu/MenuRules.h"
#include "pictures/Picture.h"
#include "platform/Wait.h"
#include "scores/NumberText.h"
#include "scores/Ranking.h"
#include "scores/ResultLayout.h"

namespace vorn {

namespace {

// The result picture's palette makes 15 black (normal text) and 8 dark red (new rows).
constexpr int normalColour = 15;
constexpr int highlightColour = 8;

// A printed number: its text and one blank.
std::string printedNumber(int32_t number) {
    return numberText(number) + " ";
}

void drawMonthlyRow(Game& game, int i) {
    Screen& screen = game.platform.screen();
    const HighScoreEntry& row = game.table.row(i);
    const int textRow = tableTextRow(i);
    screen.printAt(textRow, rowNumberColumn(i), printedNumber(i));
    screen.printAt(textRow, monthlyDotColumn, ".");
    if (i == game.score.highlightRow) {
        screen.setTextColour(highlightColour);
    }
    if (!row.monthName.empty()) {
        screen.printAt(textRow, monthlyNameColumn,
                       std::string_view(row.monthName).substr(0, monthlyNameWidth));
    }
    screen.printAt(textRow, rightAlignedColumn(row.monthScore, monthlyScoreEndColumn),
                   printedNumber(row.monthScore));
    screen.setTextColour(normalColour);
}

void drawResultLine(Game& game) {
    Screen& screen = game.platform.screen();
    const std::string& name = game.settings.playerName;
    screen.setTextPosition(resultLineTextRow, resultLineColumn(name.size()));
    screen.setTextColour(highlightColour);
    screen.printText(name, false);
    screen.setTextColour(normalColour);
    screen.printText("  your result: ", false);
    screen.setTextColour(highlightColour);
    screen.printText(printedNumber(game.score.finalScore), true);
    screen.setTextColour(normalColour);
}

void drawPlayerRow(Game& game, int i) {
    Screen& screen = game.platform.screen();
    HighScoreEntry& row = game.table.row(i);
    const int textRow = tableTextRow(i);
    if (i == game.score.highlightRow) {
        screen.setTextColour(highlightColour);
    }
    screen.printAt(textRow, playerNameColumn,
                   std::string_view(row.name).substr(0, playerNameWidth));
    // The column comes from the score as stored, before a best below 10 becomes 0.
    const int column = rightAlignedColumn(row.bestScore, playerScoreEndColumn);
    if (row.bestScore < 10) {
        row.bestScore = 0;
    }
    screen.printAt(textRow, column, printedNumber(row.bestScore));
    screen.setTextColour(normalColour);
}

void playTuneIfSoundOn(Game& game, TuneId tune) {
    if (soundIsOn(game)) {
        playTune(game, tune);
    }
}

}  // namespace

Phase showResultScreen(Game& game) {
    game.platform.screen().setTextColour(normalColour);
    game.platform.mouseHide();
    saveHighScoreTable(game);
    showPicture(game.platform, Picture::resultPicture);
    return Phase::resultTable;
}

Phase showResultTables(Game& game) {
    for (int i = HighScoreTable::firstRow; i <= HighScoreTable::lastRow; ++i) {
        drawMonthlyRow(game, i);
    }
    drawResultLine(game);
    if (!game.score.tableViewOnly) {
        rankPlayer(game);
    }
    saveHighScoreTable(game);
    for (int i = HighScoreTable::firstRow; i <= HighScoreTable::lastRow; ++i) {
        drawPlayerRow(game, i);
    }
    playTuneIfSoundOn(game, TuneId::tableShownTune);
    return Phase::nextChoice;
}

Phase waitForNextChoice(Game& game) {
    Platform& platform = game.platform;
    // The match leaves the cursor hidden and the result picture hid it once more: two
    // shows bring it back, and the hide on leaving hands the menu the count it expects.
    platform.mouseShow();
    platform.mouseShow();
    // A key leaves the last reading's buttons as they were: a click outside the spots.
    const MouseState mouse = waitForClickOrKey(platform);
    const ResultSpot spot = resultSpotAt(mouse);
    if (spot == ResultSpot::quit) {
        return Phase::quit;
    }
    playTuneIfSoundOn(game, TuneId::tableLeftTune);
    platform.mouseHide();
    if (spot == ResultSpot::menu) {
        return Phase::title;
    }
    if (game.settings.playerName.size() < shortestName) {
        return Phase::title;
    }
    game.score.tableViewOnly = false;
    if (!game.match.humanWon) {
        game.score.runningScore = 0;
    }
    return Phase::matchSetup;
}

}  // namespace vorn
