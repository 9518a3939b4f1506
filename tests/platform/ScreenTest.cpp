// The attribute screen: text cells, circles and fills, lines, boxes and image blocks.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/Font.h"
#include "platform/Screen.h"

namespace vorn::test {
namespace {

// Draws on fresh Screen objects, with no platform around them, and reads the result back as
// attributes through pixel(). Where untouched pixels matter, the screen is first filled with a
// non-zero attribute, so that a pixel painted 0 can be told from one left alone. Expected text and
// image pixels are worked out separately, from the font437 rows and by planarPixel, and then
// compared one by one. The stone tests rely on an order of calls: a border must be closed before
// the fill that it is to stop.
TEST(ScreenText, CharacterPaintsItsWholeCellOverWhatWasThere) {
    Screen screen;
    screen.fillBox(0, 0, 639, 479, 9);
    screen.setTextColour(14);
    screen.setTextPosition(2, 3);  // cell pixels x 16..23, y 16..31
    screen.printText("A", false);

    int ink = 0;
    for (int y = 16; y < 32; ++y) {
        for (int x = 16; x < 24; ++x) {
            // Bit 7 of a glyph row is its leftmost pixel: x 16 tests 0x80, x 23 tests 0x01.
            const bool glyphPixel = font437[uint8_t{'A'}][y - 16] & (0x80 >> (x - 16));
            EXPECT_EQ(screen.pixel(x, y), glyphPixel ? 14 : 0) << x << "," << y;
            ink += glyphPixel;
        }
    }
    // Without a minimum of ink, an all-zero glyph would match an all-blank cell and the loop would
    // prove nothing.
    EXPECT_GT(ink, 10);
    EXPECT_EQ(screen.pixel(15, 16), 9);  // the neighbours are untouched
    EXPECT_EQ(screen.pixel(24, 31), 9);
    EXPECT_EQ(screen.textColumn(), 4);
}

TEST(ScreenText, BlankPaintsBackgroundAndLineBreakMovesToNextRow) {
    Screen screen;
    screen.fillBox(0, 0, 639, 479, 5);
    // Positions are row, column and count from 1: row 30, column 79 starts at x 78 * 8 = 624, y 29
    // * 16 = 464, so two blanks end exactly at the right edge.
    screen.setTextPosition(30, 79);
    screen.printText("  ", true);
    for (int x = 624; x < 640; ++x) {
        EXPECT_EQ(screen.pixel(x, 470), 0);
    }
    EXPECT_EQ(screen.textColumn(), 1);
    EXPECT_EQ(screen.textRow(), 30);  // no row below the last: it stays
    screen.setTextPosition(5, 1);
    // Filling column 80 must not advance the row by itself, or the line break after it would lead
    // to row 7 instead of 6.
    screen.printText(std::string(80, 'x'), true);
    EXPECT_EQ(screen.textRow(), 6) << "a full line and its break advance one row";
    // The 81st character does wrap: 80 fill row 6, the last lands in row 7, column 1, and leaves
    // the column at 2.
    screen.printText(std::string(81, 'x'), false);
    EXPECT_EQ(screen.textRow(), 7);
    EXPECT_EQ(screen.textColumn(), 2);
}

TEST(ScreenText, GlyphsExistForEveryPrintableCharacter) {
    for (int c = 33; c < 256; ++c) {
        if (c == 0x7F || c == 0xFF) {
            continue;
        }
        int bits = 0;
        for (int row = 0; row < 16; ++row) {
            // The OR of all 16 rows is zero only if the whole glyph is blank.
            bits |= font437[c][row];
        }
        EXPECT_NE(bits, 0) << "character " << c;
    }
}

// A stone: circle of radius 8 in the border attribute, filled from its centre.
void drawStone(Screen& screen, int x, int y, int fill) {
    // The ring of 15 comes first because the fill stops only at that attribute. The inner ring
    // comes last, since the fill would paint over it.
    screen.drawCircle(x, y, 8, 15);
    screen.floodFill(x, y, fill, 15);
    screen.drawCircle(x, y, 7, fill == 4 ? 12 : 10);
}

TEST(ScreenStones, RedrawnStoneRepaintsItsWholeInterior) {
    Screen screen;
    screen.fillBox(0, 0, 639, 479, 7);
    drawStone(screen, 100, 100, 4);
    // The second fill has to cross the old 4 interior and the old ring of 12, so it must stop at
    // the border attribute alone, not at any change of colour.
    drawStone(screen, 100, 100, 11);
    for (int y = 91; y <= 109; ++y) {
        for (int x = 91; x <= 109; ++x) {
            const int p = screen.pixel(x, y);
            EXPECT_NE(p, 4) << x << "," << y;
            EXPECT_NE(p, 12) << x << "," << y;
        }
    }
    EXPECT_EQ(screen.pixel(100, 100), 11);
    EXPECT_EQ(screen.pixel(100 + 8, 100), 15);
    EXPECT_EQ(screen.pixel(100 + 9, 100), 7);  // the fill stayed inside the circle
    // 6 * 6 + 6 * 6 = 72 is more than 8 * 8 = 64, so this pixel lies just beyond the ring.
    EXPECT_EQ(screen.pixel(106, 106), 7);      // outside the radius-8 circle, on the diagonal
}

TEST(ScreenStones, CirclesAreSymmetricAndClosed) {
    for (const int radius : {7, 8}) {
        Screen screen;
        screen.drawCircle(50, 50, radius, 15);
        int count = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int p = screen.pixel(50 + dx, 50 + dy);
                count += p == 15;
                // Mirroring left to right, top to bottom and across the diagonal together cover
                // all eight octants.
                EXPECT_EQ(p, screen.pixel(50 - dx, 50 + dy));
                EXPECT_EQ(p, screen.pixel(50 + dx, 50 - dy));
                EXPECT_EQ(p, screen.pixel(50 + dy, 50 + dx));
            }
        }
        EXPECT_EQ(screen.pixel(50 + radius, 50), 15);
        EXPECT_EQ(screen.pixel(50, 50 - radius), 15);
        EXPECT_GT(count, 4 * radius);
        // A single gap in the ring would let the fill out, and it would reach the corner at (0,
        // 0).
        screen.floodFill(50, 50, 3, 15);
        EXPECT_EQ(screen.pixel(0, 0), 0) << "radius " << radius << " leaks";
    }
}

TEST(ScreenFill, FillsLargeRegionsWithoutRecursionAndClipsAtTheEdges) {
    Screen screen;
    // A comb of vertical walls makes a long winding region.
    for (int x = 10; x < 630; x += 10) {
        // Odd walls run from y 0 to 474 and leave a gap at the bottom, even ones from 5 to 479
        // with a gap at the top. The fill has to snake through all 62 of them to get from (1, 1)
        // to (639, 479).
        screen.drawLine(x, (x / 10) % 2 ? 0 : 5, x, (x / 10) % 2 ? 474 : 479, 2);
    }
    screen.floodFill(1, 1, 6, 2);
    EXPECT_EQ(screen.pixel(0, 0), 6);
    EXPECT_EQ(screen.pixel(639, 479), 6);
    EXPECT_EQ(screen.pixel(10, 100), 2);
    screen.floodFill(10, 100, 9, 2);  // a seed on the border paints nothing
    EXPECT_EQ(screen.pixel(10, 100), 2);
    screen.floodFill(5, 5, 6, 2);  // filling with the colour already there terminates
    EXPECT_EQ(screen.pixel(5, 5), 6);
}

TEST(ScreenShapes, LinesIncludeBothEndsAndBoxesTheirCorners) {
    Screen screen;
    screen.drawLine(10, 10, 20, 15, 3);
    EXPECT_EQ(screen.pixel(10, 10), 3);
    EXPECT_EQ(screen.pixel(20, 15), 3);
    // The corners are given bottom right first, so fillBox has to accept them in either order.
    screen.fillBox(40, 30, 30, 20, 4);
    EXPECT_EQ(screen.pixel(30, 20), 4);
    EXPECT_EQ(screen.pixel(40, 30), 4);
    EXPECT_EQ(screen.pixel(41, 30), 0);
    screen.fillBox(-10, -10, 2000, 2000, 1);  // clipped, not an error
    EXPECT_EQ(screen.pixel(639, 479), 1);
}

TEST(ScreenPalette, ChannelsAreClampedAndChangesCountAsRevisions) {
    Screen screen;
    const auto before = screen.revision();
    // Channels run from 0 to 63: 70 drops to 63, -1 rises to 0 and 32 is kept.
    screen.setPaletteEntry(3, 70, -1, 32);
    EXPECT_EQ(screen.paletteEntry(3), (PaletteEntry{63, 0, 32}));
    EXPECT_GT(screen.revision(), before);
}

TEST(ScreenBlit, PlanesAddUpToAttributes) {
    // 10 x 2 pixels: two bytes per plane row.
    std::vector<uint8_t> block = {10, 0, 2, 0};
    // Each image row holds its four planes one after another, and plane p adds 1 << p. Pixel 9 is
    // bit 0x40 of a plane's second byte; here only plane 3 has it, which gives 8.
    const uint8_t row0[] = {0x80, 0x00, 0x80, 0x00,
                            0x80, 0x00, 0x80, 0x40};  // pixel 0: 15, pixel 9: 8
    const uint8_t row1[] = {0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00};  // pixel 1: 1 + 4
    block.insert(block.end(), std::begin(row0), std::end(row0));
    block.insert(block.end(), std::begin(row1), std::end(row1));
    Screen screen;
    screen.fillBox(0, 0, 639, 479, 2);
    ASSERT_TRUE(screen.blitImage(100, 50, block));
    EXPECT_EQ(screen.pixel(100, 50), 15);
    EXPECT_EQ(screen.pixel(109, 50), 8);
    EXPECT_EQ(screen.pixel(101, 51), 5);
    EXPECT_EQ(screen.pixel(102, 51), 0);  // replaced, not mixed
    EXPECT_EQ(screen.pixel(110, 50), 2);
    // One byte short of the 4 + 16 that the header calls for, the block is refused before anything
    // is painted.
    block.pop_back();
    EXPECT_FALSE(screen.blitImage(0, 0, block));
    EXPECT_EQ(screen.pixel(0, 0), 2);
}

// The attribute of one image pixel, read bit by bit from its four planes.
int planarPixel(const std::vector<uint8_t>& block, int x, int y) {
    const int width = block[0] | (block[1] << 8);
    const std::size_t planeRow = (static_cast<std::size_t>(width) + 7) / 8;
    // Skips the 4 header bytes and, for each row above, four plane rows.
    const uint8_t* row = block.data() + 4 + 4 * planeRow * static_cast<std::size_t>(y);
    int attribute = 0;
    for (int plane = 0; plane < 4; ++plane) {
        if ((row[planeRow * plane + x / 8] >> (7 - x % 8)) & 1) {
            attribute |= 1 << plane;
        }
    }
    return attribute;
}

TEST(ScreenBlit, EveryPlacementShowsThePixelsOnScreenAndKeepsTheRest) {
    // Widths off and on whole bytes, placed inside, across every edge and past the corners.
    struct Placement {
        int width, height, left, top;
    };
    const Placement placements[] = {{13, 5, 100, 50}, {640, 2, 0, 478}, {21, 4, -5, -2},
                                    {19, 3, 630, 10}, {8, 8, 636, 476}, {700, 3, -30, 200},
                                    {5, 2, 640, 0},   {16, 2, -16, 0},  {9, 1, 3, -1}};
    // A fixed seed gives the same image bytes on every run, so a failure can be repeated.
    std::mt19937 bits(7);
    for (const Placement& p : placements) {
        std::vector<uint8_t> block = {static_cast<uint8_t>(p.width & 0xFF),
                                      static_cast<uint8_t>(p.width >> 8),
                                      static_cast<uint8_t>(p.height), 0};
        // Rows are padded to whole bytes: 13 pixels take 2 bytes per plane, and the 3 spare bits
        // are random too, so they would show if they were drawn.
        const std::size_t bytes = 4 * ((static_cast<std::size_t>(p.width) + 7) / 8) * p.height;
        for (std::size_t i = 0; i < bytes; ++i) {
            block.push_back(static_cast<uint8_t>(bits()));
        }
        Screen screen;
        screen.fillBox(0, 0, 639, 479, 2);
        // An image wholly off the screen, such as the one at left 640, still counts as success.
        ASSERT_TRUE(screen.blitImage(p.left, p.top, block));
        for (int y = 0; y < Screen::height; ++y) {
            for (int x = 0; x < Screen::width; ++x) {
                const int ix = x - p.left;
                const int iy = y - p.top;
                const bool covered = ix >= 0 && ix < p.width && iy >= 0 && iy < p.height;
                // Pixels outside the image must keep the 2 of the background, which also catches
                // clipped parts wrapping round to another edge.
                const int expected = covered ? planarPixel(block, ix, iy) : 2;
                ASSERT_EQ(screen.pixel(x, y), expected)
                    << "at (" << x << ", " << y << ") for a " << p.width << " x " << p.height
                    << " image at (" << p.left << ", " << p.top << ")";
            }
        }
    }
}

}  // namespace
}  // namespace vorn::test
