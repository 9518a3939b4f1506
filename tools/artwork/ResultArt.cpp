// The result picture: a framed cream sheet for the two rankings, and the menu and quit spots.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The game prints the monthly ranking at text columns 15 to 32, the row numbers at 34 to 37
// and the player ranking at 39 to 61, on text rows 10 to 19, and the result line on row 22,
// in attribute 15 on attribute 0; the sheet keeps all of that plain attribute 0.
#include "artwork/ArtParts.h"
#include "artwork/Artwork.h"

namespace vorn::art {

namespace {

constexpr int sheet = 0;  // cream
constexpr int gold = 1;
constexpr int green = 2;
constexpr int deepBlue = 4;
constexpr int purple = 5;
constexpr int yellow = 11;
constexpr int red = 9;
constexpr int black = 15;

const StoneColours redStone = {{black, red, 13}, black, sheet};
const StoneColours blueStone = {{black, deepBlue, 6}, black, sheet};

// Text row r, column c starts at pixel (8 (c - 1), 16 (r - 1)).
constexpr int columnX(int column) {
    return 8 * (column - 1);
}
constexpr int rowY(int row) {
    return 16 * (row - 1);
}

void drawBackground(Canvas& canvas) {
    canvas.fillRect(0, 0, Canvas::width - 1, Canvas::height - 1,
                    verticalGradient({black, deepBlue, purple}, -40, Canvas::height + 160));
}

void drawHeading(Canvas& canvas, const FontTable& font) {
    const Mask text = textMask(font, "high scores", {4, true, 2});
    constexpr int top = 18;
    const int left = 302 - text.width() / 2;
    canvas.paint(text.grown(3), left + 4, top + 4, black);
    canvas.paintOutlined(text, left, top,
                         verticalGradient({gold, 7, yellow, yellow}, top, top + text.height()),
                         black, 2);
}

// The sheet reaches from column 12 to column 65 and from row 7 to row 23, wide enough for
// the longest result line.
void drawSheet(Canvas& canvas, const FontTable& font) {
    constexpr int left = columnX(12);
    constexpr int right = columnX(66) - 1;
    constexpr int top = rowY(7) - 4;
    constexpr int bottom = rowY(24) + 4;
    const Mask shape = Mask::roundRect(right - left + 1, bottom - top + 1, 12);
    canvas.paint(shape, left + 6, top + 6, black);
    canvas.paint(shape.grown(5), left - 5, top - 5, black);
    canvas.paint(shape.grown(4), left - 4, top - 4, verticalGradient({gold, yellow}, top, bottom));
    canvas.paint(shape, left, top, sheet);
    const TextStyle headingStyle = {1.5, true, 1};
    const Shader headingInk = [](int, int) { return deepBlue; };
    const int headingTop = rowY(8) - 2;
    paintCentred(canvas, textMask(font, "this month", headingStyle),
                 (columnX(15) + columnX(33)) / 2, headingTop, headingInk);
    paintCentred(canvas, textMask(font, "best players", headingStyle),
                 (columnX(39) + columnX(62)) / 2, headingTop, headingInk);
    canvas.fillRect(columnX(14), rowY(10) - 6, columnX(34) - 4, rowY(10) - 5, gold);
    canvas.fillRect(columnX(38), rowY(10) - 6, columnX(63), rowY(10) - 5, gold);
    canvas.fillRect(columnX(14), rowY(21) + 6, columnX(63), rowY(21) + 7, gold);
}

// A rounded button with a lighter top, a dark outline and its word in cream.
void drawSpot(Canvas& canvas, const FontTable& font, int top, std::string_view word,
              std::initializer_list<int> ramp) {
    constexpr int left = 534;
    constexpr int right = 630;
    const int bottom = top + 56;
    const Mask button = Mask::roundRect(right - left + 1, bottom - top + 1, 14);
    canvas.paint(button, left + 4, top + 4, black);
    canvas.paintOutlined(button, left, top, verticalGradient(ramp, top, bottom), black, 2);
    const Mask text = textMask(font, word, {2, true, 1});
    const int textTop = (top + bottom) / 2 - text.height() / 2;
    paintCentred(canvas, text.grown(1), (left + right) / 2 + 2, textTop + 2,
                 [](int, int) { return black; });
    paintCentred(canvas, text, (left + right) / 2, textTop, [](int, int) { return sheet; });
}

void drawSpots(Canvas& canvas, const FontTable& font) {
    drawSpot(canvas, font, 117, "menu", {black, green, 10});
    drawSpot(canvas, font, 342, "quit", {black, red, 13});
}

void drawStoneRow(Canvas& canvas) {
    constexpr int y = 436;
    for (int i = 0; i < 5; ++i) {
        drawShadedStone(canvas, 222 + i * 40, y, 15, i % 2 == 0 ? redStone : blueStone);
    }
}

}  // namespace

Canvas drawResultPicture(const FontTable& font) {
    Canvas canvas(sheet);
    drawBackground(canvas);
    drawHeading(canvas, font);
    drawSheet(canvas, font);
    drawSpots(canvas, font);
    drawStoneRow(canvas);
    return canvas;
}

}  // namespace vorn::art
