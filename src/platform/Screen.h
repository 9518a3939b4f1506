// The 640 x 480, 16-attribute screen with its palette, text cursor and drawing operations.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Every drawing operation the game uses is written once, here, on a plain buffer of
// attributes 0..15. What an attribute looks like comes only from the palette (6-bit
// channels), so a palette change shows at once on every pixel when the buffer is presented.
// Coordinates outside the screen are clipped, never an error.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vorn {

struct PaletteEntry {
    uint8_t red = 0;  // 0..63 each
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const PaletteEntry&) const = default;
};

class Screen {
public:
    static constexpr int width = 640;
    static constexpr int height = 480;
    static constexpr int textRows = 30;
    static constexpr int textColumns = 80;
    static constexpr int cellWidth = 8;
    static constexpr int cellHeight = 16;

    Screen();

    // 640 x 480, 16 attributes, every pixel 0, palette black, text at row 1, column 1.
    void setGraphicsMode();
    // Channels are clamped to 0..63. Takes effect for every pixel at the next presentation.
    void setPaletteEntry(int attribute, int red, int green, int blue);
    void clearScreen();
    void setTextColour(int attribute);
    // Row 1..30, column 1..80 (counted from 1, as the text grid is).
    void setTextPosition(int row, int column);
    // Each byte (code page 437) paints its whole 8 x 16 cell: glyph pixels in the text colour,
    // the rest attribute 0; the position moves one column per character. With `lineBreak`
    // the position then moves to column 1 of the next row. Characters past column 80 wrap
    // to the next row, as the text grid did.
    void printText(std::string_view text, bool lineBreak);
    // `text` from row `row`, column `column`, then a line break.
    void printAt(int row, int column, std::string_view text);
    // Both end pixels included.
    void drawLine(int x1, int y1, int x2, int y2, int attribute);
    // Every pixel of the rectangle between the two corners, corners included.
    void fillBox(int x1, int y1, int x2, int y2, int attribute);
    // Outline of a circle with aspect ratio 1.
    void drawCircle(int centreX, int centreY, int radius, int attribute);
    // Paints the seed's 4-connected region bounded by pixels of `borderAttribute` with
    // `fillAttribute`, whatever other attributes the region held. A seed on the border
    // paints nothing.
    void floodFill(int seedX, int seedY, int fillAttribute, int borderAttribute);
    void setPixel(int x, int y, int attribute);
    // Replaces the pixels under a planar image block (width, height, then per row four plane
    // rows of ceil(width / 8) bytes for bit values 1, 2, 4, 8; most significant bit leftmost).
    // Returns false, drawing nothing, when `block` is shorter than its header says.
    bool blitImage(int left, int top, std::span<const uint8_t> block);

    int pixel(int x, int y) const;
    PaletteEntry paletteEntry(int attribute) const { return palette_.at(attribute); }
    const std::array<PaletteEntry, 16>& palette() const { return palette_; }
    const std::array<uint8_t, width * height>& pixels() const { return pixels_; }
    int textColour() const { return textColour_; }
    int textRow() const { return textRow_; }
    int textColumn() const { return textColumn_; }

    // Counts every change of pixels or palette, so a backend can tell whether to present.
    uint64_t revision() const { return revision_; }

private:
    void putCharacter(uint8_t character);

    std::array<uint8_t, width * height> pixels_{};
    std::array<PaletteEntry, 16> palette_{};
    int textColour_ = 15;
    int textRow_ = 1;
    int textColumn_ = 1;
    uint64_t revision_ = 0;
};

}  // namespace vorn
