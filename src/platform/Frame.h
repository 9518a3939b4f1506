// The picture a backend shows: the attribute buffer through the palette, with the cursor.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/Screen.h"

namespace vorn {

// A 6-bit palette channel as 8 bits, full scale to full scale.
constexpr uint8_t channel8(uint8_t value6) {
    return static_cast<uint8_t>((value6 << 2) | (value6 >> 4));
}

// A palette entry as the screen shows it: opaque 0xAARRGGBB.
constexpr uint32_t shownArgb(PaletteEntry entry) {
    return 0xFF000000u | (uint32_t{channel8(entry.red)} << 16) |
           (uint32_t{channel8(entry.green)} << 8) | channel8(entry.blue);
}

struct CursorPosition {
    int x = 0;
    int y = 0;
};

// Fills `argb` (Screen::width * Screen::height pixels, 0xAARRGGBB) with the screen through
// its palette and, when `cursor` is given, the arrow cursor with its tip at that pixel.
// The cursor's colours (white, black outline) do not depend on the palette.
void renderFrame(const Screen& screen, std::optional<CursorPosition> cursor,
                 std::span<uint32_t> argb);

}  // namespace vorn
