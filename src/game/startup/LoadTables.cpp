// The LoadTables phase: the score file read at start-up, its per-run fields cleared, the
// first run and a new month handled, and the file saved again.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/startup/LoadTables.h"

#include "game/Game.h"
#include "game/HighScoreSave.h"
#include "scores/HighScoreTable.h"

namespace vorn {

namespace {

// Running scores and check flags live for one run only; the flags restart together with
// the match counter, which is 0 at every start.
void clearPerRunFields(HighScoreTable& table) {
    for (int i = HighScoreTable::firstRow; i <= HighScoreTable::lastRow; ++i) {
        HighScoreEntry& row = table.row(i);
        row.savedRunningScore = 0;
        row.firstCheckFlag = 0;
        row.secondCheckFlag = 0;
    }
}

// A new or empty file has no month yet: sound goes on and the first row's player is
// taken over (an empty name in such a file).
void setUpFirstRun(Game& game) {
    HighScoreTable& table = game.table;
    game.settings.playerName = table.row(1).name;
    table.row(1).savedLevel = lowestLevel;
    table.soundSetting = soundSettingOn;
}

// The monthly ranking starts afresh in a new month; months compare as "MM" only, so the
// year plays no part. The player ranking is kept.
void resetMonthlyRankingIfNewMonth(Game& game) {
    HighScoreTable& table = game.table;
    if (table.storedMonth == game.currentMonth) {
        return;
    }
    for (int i = HighScoreTable::firstRow; i <= HighScoreTable::lastRow; ++i) {
        table.row(i).monthName.clear();
        table.row(i).monthScore = 0;
    }
    table.storedMonth = game.currentMonth;
}

}  // namespace

Phase loadAndResetTables(Game& game) {
    loadHighScoreTable(game);
    HighScoreTable& table = game.table;
    clearPerRunFields(table);
    if (table.soundSetting == soundSettingOff) {
        game.sound.tuneProgressBarDone = true;  // no progress bar while sound is off
    }
    if (table.storedMonth.empty()) {
        setUpFirstRun(game);
    }
    resetMonthlyRankingIfNewMonth(game);
    saveHighScoreTable(game);
    return Phase::title;
}

}  // namespace vorn
