// The board picture: a wooden board with 32 x 24 cells of 20 pixels.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Cell (x, y) covers pixel columns 20x - 18 .. 20x + 1 and rows 20y - 18 .. 20y + 1, and its
// stone is a disc of radius 8 around (20x - 9, 20y - 10). The grooves run halfway between
// the stone centres, on rows 20k and columns 20k + 1, so every stone sits one pixel clear of
// them; the frame lines of the top row and the left columns close the grid there. The stone
// attributes 0, 4 and 11 are left out of the wood, so a stone's fill never stops at a
// pixel of its own colour.
#include <cmath>

#include "artwork/Artwork.h"

namespace vorn::art {

namespace {

constexpr int groove = 1;       // darkest brown
constexpr int grooveEdge = 14;  // the lit edge just below and right of a groove
constexpr uint32_t grainSeed = 7;

// Light wood with long, slightly wavy grain running across the board.
int woodAt(int x, int y) {
    const double warp = valueNoise(x / 90.0, y / 30.0, grainSeed) * 9.0;
    const double rings =
        std::sin((y + warp) * 0.42 + valueNoise(x / 40.0, y / 6.0, grainSeed + 1) * 2.2);
    const double streak = valueNoise(x / 220.0, y / 14.0, grainSeed + 2);
    double level = 0.55 + 0.16 * rings + 0.35 * (streak - 0.5);
    return ditherRamp({5, 7, 9, 10, 13, 14}, level, x, y);
}

void drawWood(Canvas& canvas) {
    canvas.fillRect(0, 0, Canvas::width - 1, Canvas::height - 1, woodAt);
}

void drawGrooves(Canvas& canvas) {
    for (int y = 20; y < Canvas::height; y += 20) {
        canvas.line(0, y, Canvas::width - 1, y, groove);
        canvas.line(0, y + 1, Canvas::width - 1, y + 1, grooveEdge);
    }
    for (int x = 21; x < Canvas::width; x += 20) {
        canvas.line(x, 0, x, Canvas::height - 1, groove);
        canvas.line(x + 1, 0, x + 1, Canvas::height - 1, grooveEdge);
    }
    // Where the lines cross, the groove wins over the lit edge.
    for (int y = 20; y < Canvas::height; y += 20) {
        for (int x = 21; x < Canvas::width; x += 20) {
            canvas.set(x, y + 1, groove);
            canvas.set(x + 1, y, groove);
        }
    }
}

// Nine marked cells divide the board into quarters and sixths, so that a player finds the
// middle and judges distances at a glance. The dot sits at the cell's centre, where its
// stone goes, so a stone placed there covers it whole.
void drawStarPoints(Canvas& canvas) {
    const Mask dot = Mask::disc(2.5);
    for (const int column : {8, 16, 24}) {
        for (const int row : {6, 12, 18}) {
            canvas.paint(dot, 20 * column - 9 - 2, 20 * row - 10 - 2, groove);
        }
    }
}

}  // namespace

Canvas drawBoardPicture(const FontTable&) {
    Canvas canvas(9);
    drawWood(canvas);
    drawGrooves(canvas);
    drawStarPoints(canvas);
    return canvas;
}

}  // namespace vorn::art
