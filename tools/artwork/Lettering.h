// Lettering for the pictures: the project's 8 x 16 font, scaled up smoothly.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "artwork/Canvas.h"

namespace vorn::art {

using FontTable = uint8_t[256][16];

struct TextStyle {
    double scale = 1;   // 2 gives 16 x 32 characters
    bool bold = false;  // strokes one font pixel wider, for titles and labels
    int spacing = 0;    // extra pixels between characters
};

// The shape of `text` in `font`. Scaling samples the glyphs bilinearly and keeps what is at
// least half covered, so diagonals and curves come out smooth instead of stair-stepped.
// The mask is trimmed to the inked pixels.
Mask textMask(const FontTable& font, std::string_view text, const TextStyle& style);

}  // namespace vorn::art
