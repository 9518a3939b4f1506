// The player's settings and the title menu's state.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "platform/Input.h"

namespace vorn {

// The levels the menu offers; the default of a new player is the lowest.
inline constexpr int32_t lowestLevel = 2;
inline constexpr int32_t highestLevel = 4;

// `soundSetting` (1 off, 2 on) is kept in `HighScoreTable`, which saves it.
struct GameSettings {
    std::string playerName;       // 0..20 code page 437 bytes
    int32_t level = lowestLevel;  // lowestLevel..highestLevel
};

struct MenuState {
    int32_t playerRow = 1;  // 1..10
    int32_t chosenLevel = 0;
    bool titleTunePlayed = false;
    MouseState lastMouse;
    std::string typedName;
    int32_t pendingKey = 0;
    int32_t entryCount = 0;
};

}  // namespace vorn
