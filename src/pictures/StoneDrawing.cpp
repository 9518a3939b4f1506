// Drawing a stone: a filled disc with a rim, a highlight and shading.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/StoneDrawing.h"

#include <array>

#include "board/BoardGeometry.h"
#include "platform/Platform.h"

namespace vorn {

namespace {

constexpr int rimColour = 0;
constexpr int highlightColour = 15;
constexpr int shadingColour = 0;

struct PixelOffset {
    int dx;
    int dy;
};

constexpr PixelOffset highlightOffset{-3, -2};

// An arc just inside the rim on the lower right, in drawing order; with the highlight on the
// upper left it gives the stone its relief.
constexpr std::array<PixelOffset, 19> shadingOffsets{{
    {7, -2}, {7, -1}, {7, 0}, {7, 1}, {7, 2}, {6, 2}, {6, 3}, {6, 4},  {5, 4},  {5, 5},
    {4, 5},  {4, 6},  {3, 6}, {2, 6}, {2, 7}, {1, 7}, {0, 7}, {-1, 7}, {-2, 7},
}};

int attributeOf(StoneColour colour) {
    return static_cast<int>(colour);
}

}  // namespace

void drawStone(Platform& platform, BoardCell cell, StoneColour colour) {
    Screen& screen = platform.screen();
    const Pixel c = cellCentre(cell);
    const int fill = attributeOf(colour);

    platform.mouseHide();
    screen.drawCircle(c.x, c.y, stoneRadius, fill);
    // Bounded by the new colour only, so whatever an earlier stone left inside is repainted.
    screen.floodFill(c.x, c.y, fill, fill);
    screen.drawCircle(c.x, c.y, stoneRadius, rimColour);
    screen.setPixel(c.x + highlightOffset.dx, c.y + highlightOffset.dy, highlightColour);
    for (const PixelOffset offset : shadingOffsets) {
        screen.setPixel(c.x + offset.dx, c.y + offset.dy, shadingColour);
    }
    platform.mouseShow();
}

void drawBlinkStone(Screen& screen, BoardCell cell, int radius, StoneColour colour) {
    const Pixel c = cellCentre(cell);
    const int fill = attributeOf(colour);
    screen.drawCircle(c.x, c.y, radius, fill);
    screen.floodFill(c.x - 1, c.y, fill, fill);
    screen.setPixel(c.x + highlightOffset.dx, c.y + highlightOffset.dy, highlightColour);
}

}  // namespace vorn
