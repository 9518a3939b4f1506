// The title picture: the name of the game and the six menu fields on white paper.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Attributes of the title palette: 0 white paper, 15 black ink, 2 grey, 3..6 reds from dark
// to bright, 9 orange, 10 yellow, 1 blue, 13 green. 7 and 8 are the level marks and 11 and
// 12 the sound marks, which the menu recolours, so they appear nowhere else.
#include <algorithm>
#include <cmath>

#include "artwork/ArtParts.h"
#include "artwork/Artwork.h"

namespace vorn::art {

namespace {

constexpr int paper = 0;
constexpr int ink = 15;
constexpr int grey = 2;
constexpr int blue = 1;
constexpr int orange = 9;
constexpr int yellow = 10;
constexpr int levelThreeMark = 8;
constexpr int levelFourMark = 7;
constexpr int soundOnMark = 11;
constexpr int soundOffMark = 12;

const StoneColours redStone = {{3, 4, 5, 6}, ink, paper};
const StoneColours blueStone = {{ink, blue}, ink, paper};

struct Box {
    int left, top, right, bottom;
    int centreX() const { return (left + right) / 2; }
};

// The band of the name row that the menu and the title tune's progress bar overwrite with
// paper; nothing of the picture may show through there.
constexpr Box nameRowBand = {216, 208, 415, 223};
// Text row 16, columns 25 to 55: the game's line on ending the title tune, printed over
// paper and blanked again when the tune ends.
constexpr Box tuneHintBand = {192, 240, 439, 255};

// A faint board behind everything: a grey dot where four cells meet.
void drawPaper(Canvas& canvas) {
    for (int y = 20; y < Canvas::height; y += 20) {
        for (int x = 21; x < Canvas::width; x += 20) {
            canvas.set(x, y, grey);
        }
    }
}

// A field: a drop shadow, a black outline, a coloured header with its label, white inside.
void drawPanel(Canvas& canvas, const FontTable& font, const Box& box, std::string_view label,
               int headerColour) {
    const int w = box.right - box.left + 1;
    const int h = box.bottom - box.top + 1;
    const Mask body = Mask::roundRect(w, h, 9);
    canvas.paint(body, box.left + 4, box.top + 4, grey);
    canvas.paint(body.grown(2), box.left - 2, box.top - 2, ink);
    canvas.paint(body, box.left, box.top, paper);
    constexpr int headerRows = 26;
    Mask header = Mask::roundRect(w, headerRows + 10, 9);
    for (int y = headerRows; y < header.height(); ++y) {
        for (int x = 0; x < w; ++x) {
            header.set(x, y, false);
        }
    }
    canvas.paint(header, box.left, box.top, headerColour);
    canvas.line(box.left, box.top + headerRows, box.right, box.top + headerRows, ink);
    const Mask text = textMask(font, label, {1.5, true, 1});
    paintCentred(canvas, text, box.centreX(), box.top + (headerRows - text.height()) / 2 + 1,
                 [](int, int) { return paper; });
}

void drawGameName(Canvas& canvas, const FontTable& font) {
    const Mask name = textMask(font, "vorn", {7, true, 4});
    const int left = 320 - name.width() / 2;
    constexpr int top = 14;
    canvas.paint(name.grown(3), left + 6, top + 6, grey);
    canvas.paintOutlined(name, left, top, verticalGradient({3, 4, 5, 6}, top, top + name.height()),
                         ink, 3);
    const Mask motto = textMask(font, "five in a row", {2, true, 2});
    paintCentred(canvas, motto, 320, 138, [](int, int) { return ink; });
}

// A trophy over three ranking lines.
void drawTrophy(Canvas& canvas, int centreX, int top) {
    const Shader gold = [](int x, int y) { return ditherRamp({orange, yellow}, 0.6, x, y); };
    // Handles: rings on both sides of the cup.
    for (const int side : {-1, 1}) {
        Mask ring = Mask::disc(11);
        ring.subtract(Mask::disc(6), 5, 5);
        canvas.paintOutlined(ring, centreX + side * 22 - 11, top + 4, gold, ink, 2);
    }
    // The cup: straight at the rim, rounded below.
    Mask cup(48, 50);
    for (int y = 0; y < cup.height(); ++y) {
        for (int x = 0; x < cup.width(); ++x) {
            const double dx = (x + 0.5 - 24) / 24;
            const double dy = y < 20 ? 0 : (y + 0.5 - 20) / 30;
            cup.set(x, y, dx * dx + dy * dy <= 1);
        }
    }
    Mask stem(10, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 10; ++x) {
            stem.set(x, y);
        }
    }
    const Mask base = Mask::roundRect(40, 10, 3);
    canvas.paintOutlined(stem, centreX - 5, top + 50, gold, ink, 2);
    canvas.paintOutlined(base, centreX - 20, top + 64, gold, ink, 2);
    const int cupLeft = centreX - 24;
    canvas.paintOutlined(
        cup, cupLeft, top,
        [cupLeft](int x, int y) {
            // Lit from the left: a bright band left of the middle, orange towards the edges.
            const double across = (x - cupLeft) / 48.0;
            return ditherRamp({orange, yellow, paper}, 1.0 - std::abs(across - 0.35) * 2.2, x, y);
        },
        ink, 2);
}

void drawScoresField(Canvas& canvas, const FontTable& font) {
    constexpr Box box = {14, 16, 176, 176};
    drawPanel(canvas, font, box, "high scores", 5);
    drawTrophy(canvas, box.centreX(), box.top + 44);
    for (int line = 0; line < 3; ++line) {
        const int y = box.top + 126 + line * 10;
        canvas.fillRect(box.left + 24, y, box.left + 30, y + 2, ink);
        canvas.fillRect(box.left + 38, y, box.right - 24 - line * 14, y + 2, grey);
    }
}

void drawQuitField(Canvas& canvas, const FontTable& font) {
    constexpr Box box = {14, 374, 176, 464};
    drawPanel(canvas, font, box, "quit", 3);
    const int centreX = box.centreX();
    const int centreY = box.top + 58;
    canvas.paintOutlined(Mask::disc(22), centreX - 22, centreY - 22,
                         verticalGradient({3, 4, 5, 6}, centreY - 22, centreY + 22), ink, 2);
    for (int offset = -2; offset <= 2; ++offset) {
        canvas.line(centreX - 10 + offset, centreY - 10, centreX + 10 + offset, centreY + 10,
                    paper);
        canvas.line(centreX + 10 + offset, centreY - 10, centreX - 10 + offset, centreY + 10,
                    paper);
    }
}

// Three bars like a signal meter; level 2's is always lit, 3 and 4 light up when chosen.
void drawLevelField(Canvas& canvas, const FontTable& font) {
    constexpr Box box = {458, 84, 626, 236};
    drawPanel(canvas, font, box, "level", 4);
    constexpr int baseline = 204;
    constexpr int barWidth = 34;
    const int marks[3] = {yellow, levelThreeMark, levelFourMark};
    for (int bar = 0; bar < 3; ++bar) {
        const int left = box.left + 22 + bar * 44;
        const int barHeight = 36 + bar * 28;
        const Mask shape = Mask::roundRect(barWidth, barHeight, 4);
        canvas.paint(shape, left + 3, baseline - barHeight + 3, grey);
        canvas.paintOutlined(
            shape, left, baseline - barHeight, [&](int, int) { return marks[bar]; }, ink, 2);
        const char digit[2] = {static_cast<char>('2' + bar), 0};
        const Mask label = textMask(font, digit, {1.25, true, 0});
        paintCentred(canvas, label, left + barWidth / 2, baseline + 8,
                     [](int, int) { return ink; });
    }
}

void drawSpeaker(Canvas& canvas, int left, int centreY) {
    canvas.fillRect(left, centreY - 6, left + 8, centreY + 6, ink);
    for (int x = 0; x <= 12; ++x) {
        canvas.line(left + 8 + x, centreY - 6 - x, left + 8 + x, centreY + 6 + x, ink);
    }
    for (int wave = 0; wave < 2; ++wave) {
        const double radius = 8 + wave * 6;
        for (int step = -40; step <= 40; ++step) {
            const double angle = step * 3.14159265358979 / 180;
            const int x = left + 16 + static_cast<int>(std::lround(std::cos(angle) * radius));
            const int y = centreY + static_cast<int>(std::lround(std::sin(angle) * radius));
            canvas.fillRect(x, y, x + 1, y, ink);
        }
    }
}

// The two sound marks: pills whose colour the menu switches between lit and unlit.
void drawSoundField(Canvas& canvas, const FontTable& font) {
    constexpr Box box = {242, 384, 396, 464};
    drawPanel(canvas, font, box, "sound", 1);
    const int centreY = box.top + 53;
    drawSpeaker(canvas, box.left + 10, centreY);
    const struct {
        int left;
        int attribute;
        std::string_view text;
    } pills[2] = {{box.left + 58, soundOnMark, "on"}, {box.left + 104, soundOffMark, "off"}};
    for (const auto& pill : pills) {
        const Mask shape = Mask::roundRect(40, 24, 11);
        canvas.paintOutlined(
            shape, pill.left, centreY - 12, [&](int, int) { return pill.attribute; }, ink, 2);
        const Mask text = textMask(font, pill.text, {1, true, 0});
        paintCentred(canvas, text, pill.left + 20, centreY - text.height() / 2,
                     [](int, int) { return ink; });
    }
}

void drawStartField(Canvas& canvas, const FontTable& font) {
    constexpr Box box = {214, 264, 426, 336};
    const Mask button = Mask::roundRect(box.right - box.left + 1, box.bottom - box.top + 1, 18);
    canvas.paint(button, box.left + 5, box.top + 5, grey);
    canvas.paintOutlined(button, box.left, box.top,
                         verticalGradient({3, 4, 5, 6, 6}, box.top, box.bottom), ink, 3);
    const Mask text = textMask(font, "start", {3, true, 2});
    const int top = (box.top + box.bottom) / 2 - text.height() / 2;
    paintCentred(canvas, text.grown(1), box.centreX() + 2, top + 2, [](int, int) { return 3; });
    paintCentred(canvas, text, box.centreX(), top, [](int, int) { return paper; });
}

// Corner brackets just outside the name row band, so that the typed name and the title
// tune's progress bar (220..415 x 210..220) sit inside them; the name row itself stays bare
// paper, and so does the band below, where the game prints how to end the tune while it plays.
void drawNameField(Canvas& canvas, const FontTable& font) {
    constexpr Box field = {nameRowBand.left - 4, 200, nameRowBand.right + 4, 230};
    canvas.fillRect(nameRowBand.left, field.top, nameRowBand.right, field.bottom, paper);
    canvas.fillRect(tuneHintBand.left, tuneHintBand.top, tuneHintBand.right, tuneHintBand.bottom,
                    paper);
    for (const int x : {field.left, field.right}) {
        const int inward = x == field.left ? 1 : -1;
        for (const int y : {field.top, field.bottom}) {
            const int down = y == field.top ? 1 : -1;
            canvas.fillRect(x, y, x + inward * 12, y + down, ink);
            canvas.fillRect(x, y, x + inward, y + down * 6, ink);
        }
    }
    const Mask label = textMask(font, "type your name", {1, false, 0});
    paintCentred(canvas, label, field.centreX(), 180, [](int, int) { return grey; });
}

// Five red stones in a row among blue ones, on a patch of board.
void drawFiveInARow(Canvas& canvas) {
    constexpr int left = 446;
    constexpr int top = 262;
    constexpr int cell = 34;
    for (int i = 0; i <= 5; ++i) {
        canvas.line(left + i * cell, top, left + i * cell, top + 5 * cell, grey);
        canvas.line(left, top + i * cell, left + 5 * cell, top + i * cell, grey);
    }
    const auto centre = [](int index) { return index * cell + cell / 2; };
    for (int i = 0; i < 5; ++i) {
        drawShadedStone(canvas, left + centre(i), top + centre(4 - i), 14, redStone);
    }
    const int blues[][2] = {{1, 1}, {3, 2}, {0, 3}, {2, 4}, {4, 4}};
    for (const auto& cellAt : blues) {
        drawShadedStone(canvas, left + centre(cellAt[0]), top + centre(cellAt[1]), 14, blueStone);
    }
}

// The two sides: the player's blue stones against Vedez's red ones.
void drawOpponents(Canvas& canvas, const FontTable& font) {
    constexpr int centreX = 95;
    const Shader inkShader = [](int, int) { return ink; };
    drawShadedStone(canvas, centreX - 40, 232, 20, blueStone);
    paintCentred(canvas, textMask(font, "you", {1.5, true, 1}), centreX + 22, 222, inkShader);
    paintCentred(canvas, textMask(font, "against", {1, false, 0}), centreX, 262,
                 [](int, int) { return grey; });
    drawShadedStone(canvas, centreX - 40, 308, 20, redStone);
    paintCentred(canvas, textMask(font, "Vedez", {1.5, true, 1}), centreX + 22, 298, inkShader);
}

}  // namespace

Canvas drawTitlePicture(const FontTable& font) {
    Canvas canvas(paper);
    drawPaper(canvas);
    drawGameName(canvas, font);
    drawScoresField(canvas, font);
    drawQuitField(canvas, font);
    drawLevelField(canvas, font);
    drawSoundField(canvas, font);
    drawStartField(canvas, font);
    drawFiveInARow(canvas);
    drawOpponents(canvas, font);
    drawNameField(canvas, font);
    return canvas;
}

}  // namespace vorn::art
