// All state of one run of the game, grouped by the subsystem that owns it.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "board/Board.h"
#include "game/fm/FmPorts.h"
#include "game/match/MatchProgress.h"
#include "menu/MenuState.h"
#include "opponent/Opponent.h"
#include "platform/Platform.h"
#include "scores/HighScoreTable.h"
#include "scores/ScoreState.h"

namespace vorn {

struct Game {
    explicit Game(Platform& platformToUse) : platform(platformToUse) {}

    Platform& platform;
    Board board;
    MatchState match;
    MatchProgress progress;
    GameSettings settings;
    MenuState menu;
    HighScoreTable table;  // also holds `soundSetting`, saved with the table
    ScoreState score;
    OpponentState opponent;
    SoundState sound;
    SoundOptions soundOptions;  // from the command line, for installFmCard
    std::string currentMonth;   // "01".."12", from the date at start-up
    int exitCode = 0;
};

}  // namespace vorn
