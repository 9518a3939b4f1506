// Where the result screen puts its texts and where its two hot spots are.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "scores/ResultLayout.h"

#include "scores/NumberText.h"

namespace vorn {

int rightAlignedColumn(int32_t number, int endColumn) {
    return endColumn - static_cast<int>(numberText(number).size());
}

int resultLineColumn(std::size_t nameLength) {
    // Twice the column, in whole numbers: 54 - length; odd means a half to round.
    const int twice = 54 - static_cast<int>(nameLength);
    const int down = twice >= 0 ? twice / 2 : (twice - 1) / 2;
    if (twice % 2 == 0) {
        return down;
    }
    return down % 2 == 0 ? down : down + 1;
}

ResultSpot resultSpotAt(const MouseState& mouse) {
    if (mouse.buttons != mouseButton::left || mouse.x <= 525 || mouse.x >= 640) {
        return ResultSpot::none;
    }
    if (mouse.y > 335 && mouse.y < 405) {
        return ResultSpot::quit;
    }
    if (mouse.y > 110 && mouse.y < 180) {
        return ResultSpot::menu;
    }
    return ResultSpot::none;
}

}  // namespace vorn
