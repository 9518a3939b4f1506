// The picture a backend shows: the attribute buffer through the palette, with the cursor.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Frame.h"

#include <array>
#include <string_view>

namespace vorn {

namespace {

// The arrow, tip at the top left: 'X' outline (black), 'o' body (white).
constexpr std::array<std::string_view, 19> arrow = {
    "X",         "XX",        "XoX",        "XooX",        "XoooX",       "XooooX",   "XoooooX",
    "XooooooX",  "XoooooooX", "XooooooooX", "XoooooooooX", "XooooooXXXX", "XoooXooX", "XooXXooX",
    "XoX  XooX", "XX   XooX", "X     XooX", "      XooX",  "       XX",
};

constexpr uint32_t opaqueBlack = 0xFF000000u;
constexpr uint32_t opaqueWhite = 0xFFFFFFFFu;

// Clips each pixel on its own, so the tip may lie at or past an edge: at the bottom right pixel
// only the first outline mark is drawn. The span's size is not checked here, so `argb` must hold
// the whole screen.
void drawArrow(CursorPosition tip, std::span<uint32_t> argb) {
    for (std::size_t row = 0; row < arrow.size(); ++row) {
        const int y = tip.y + static_cast<int>(row);
        if (y < 0 || y >= Screen::height) {
            continue;
        }
        // Rows differ in length; beyond a row's text the screen's pixel stays, as it does under a
        // blank.
        for (std::size_t column = 0; column < arrow[row].size(); ++column) {
            const int x = tip.x + static_cast<int>(column);
            const char mark = arrow[row][column];
            if (x < 0 || x >= Screen::width || mark == ' ') {
                continue;
            }
            argb[static_cast<std::size_t>(y) * Screen::width + static_cast<std::size_t>(x)] =
                mark == 'X' ? opaqueBlack : opaqueWhite;
        }
    }
}

}  // namespace

void renderFrame(const Screen& screen, std::optional<CursorPosition> cursor,
                 std::span<uint32_t> argb) {
    // Converted once per frame, not per pixel; a 6-bit channel of 32 becomes 130, one of 63
    // becomes 255.
    std::array<uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = shownArgb(screen.palette()[i]);
    }
    const auto& pixels = screen.pixels();
    for (std::size_t i = 0; i < pixels.size() && i < argb.size(); ++i) {
        // The mask keeps the index inside the 16 entries: 0x1F picks entry 15.
        argb[i] = colours[pixels[i] & 15];
    }
    // Drawn last, or the screen's pixels would cover it.
    if (cursor) {
        drawArrow(*cursor, argb);
    }
}

}  // namespace vorn
