// Stones on the board picture: the normal stone and the winning line's blinking one.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "board/Board.h"

namespace vorn {

class Platform;
class Screen;

// The screen attributes a stone is drawn in.
enum class StoneColour : uint8_t { dark = 0, computer = 4, human = 11 };

inline constexpr int stoneRadius = 8;
inline constexpr int redBlinkRadius = 7;

// A stone at `cell`, filled in `colour` up to its rim, with the rim, the shading and the
// highlight; the mouse cursor is hidden while it is drawn.
void drawStone(Platform& platform, BoardCell cell, StoneColour colour);

// The blink's own stone: no cursor handling and no shading, filled from just left of the
// centre.
void drawBlinkStone(Screen& screen, BoardCell cell, int radius, StoneColour colour);

}  // namespace vorn
