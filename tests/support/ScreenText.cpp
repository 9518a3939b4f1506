// Reading screenshots and the text on them.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <memory>

// The decoder's functions stay inside this file, and it reads PNG files only.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "platform/Font.h"

namespace vorn::test {

namespace {

// Turns what a run showed back into text by matching character cells against the 437 font.
// Screenshots are decoded to pixels, given full alpha and read cell by cell, while the live screen
// buffer is read straight from its attributes. Both paths end in the same glyph search and differ
// only in how they decide which pixels are ink. Rows and columns count from 1 throughout.
constexpr uint32_t opaque = 0xFF000000u;
constexpr int rgbChannels = 3;
constexpr int glyphCount = 256;
constexpr int firstPrintable = 32;
// The column whose top left pixel gives a title name row's background.
constexpr int backgroundColumn = 30;

template <class Pixel>
std::string readCells(int row, int column, int length, const Pixel& inkAtScreen) {
    std::string text;
    for (int c = column; c < column + length; ++c) {
        const int left = (c - 1) * Screen::cellWidth;
        const int top = (row - 1) * Screen::cellHeight;
        // The glyph search asks in cell coordinates, so the cell's corner is added here; column 30
        // starts at x = 29 * 8 = 232.
        text.push_back(readGlyph([&](int x, int y) { return inkAtScreen(left + x, top + y); }));
    }
    return text;
}

}  // namespace

ShownFrame readShot(const std::filesystem::path& path) {
    ShownFrame frame;
    int height = 0;
    frame.argb = readPng(path, frame.width, height);
    if (frame.argb.empty()) {
        ADD_FAILURE() << "cannot read " << path;
        // A full-size frame keeps later pixel lookups within range, so the test goes on to its
        // other checks after the recorded failure.
        frame.width = Screen::width;
        frame.argb.assign(static_cast<std::size_t>(Screen::width) * Screen::height, 0);
    }
    for (uint32_t& pixel : frame.argb) {
        // The decoded pixels have a zero top byte; without this they would never equal an opaque
        // colour such as 0xFFFFFFFF.
        pixel |= opaque;
    }
    return frame;
}

std::vector<uint32_t> readPng(const std::filesystem::path& path, int& width, int& height) {
    int channels = 0;
    // The decoder converts to three channels whatever the file holds, so the stride below is
    // fixed; the deleter frees its buffer on every return.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> bytes(
        stbi_load(path.string().c_str(), &width, &height, &channels, rgbChannels), stbi_image_free);
    if (!bytes) {
        return {};
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<uint32_t> pixels(count);
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* rgb = bytes.get() + i * rgbChannels;
        pixels[i] = static_cast<uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
    }
    return pixels;
}

char readGlyph(const std::function<std::optional<bool>(int x, int y)>& inkAt) {
    for (int i = 0; i < glyphCount; ++i) {
        // Runs through 32..255 and then 0..31: i = 223 gives 255, i = 224 gives 0. Where codes
        // share a glyph, the first one tried wins.
        const int code = (i + firstPrintable) % glyphCount;
        bool same = true;
        for (int y = 0; y < Screen::cellHeight && same; ++y) {
            for (int x = 0; x < Screen::cellWidth && same; ++x) {
                // The top bit of a font row is its leftmost pixel.
                const bool glyphInk = (font437[code][y] >> (7 - x)) & 1;
                // An empty optional equals neither true nor false, so one pixel of a third colour
                // rules out every glyph and the cell reads as '?'.
                same = inkAt(x, y) == glyphInk;
            }
        }
        if (same) {
            return static_cast<char>(code);
        }
    }
    return '?';
}

std::string textInShot(const ShownFrame& frame, uint32_t ink, uint32_t paper, int row, int column,
                       int length) {
    return readCells(row, column, length, [&](int x, int y) -> std::optional<bool> {
        const uint32_t pixel = frame.at(x, y);
        if (pixel == ink) {
            return true;
        }
        if (pixel == paper) {
            return false;
        }
        return std::nullopt;
    });
}

std::string textAt(const ShownFrame& frame, int row, int column, int length) {
    const uint32_t background =
        frame.at((backgroundColumn - 1) * Screen::cellWidth, (row - 1) * Screen::cellHeight);
    return readCells(row, column, length, [&](int x, int y) -> std::optional<bool> {
        return frame.at(x, y) != background;
    });
}

TextCell cellAt(const Screen& screen, int row, int column) {
    const int left = (column - 1) * Screen::cellWidth;
    const int top = (row - 1) * Screen::cellHeight;
    TextCell cell;
    for (int y = 0; y < Screen::cellHeight; ++y) {
        for (int x = 0; x < Screen::cellWidth; ++x) {
            if (screen.pixel(left + x, top + y) != 0) {
                // The last ink pixel in scan order sets the colour, so a cell with mixed inks
                // reports just that one.
                cell.colour = screen.pixel(left + x, top + y);
            }
        }
    }
    cell.character = readGlyph(
        [&](int x, int y) -> std::optional<bool> { return screen.pixel(left + x, top + y) != 0; });
    return cell;
}

std::string textAt(const Screen& screen, int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) {
        text.push_back(cellAt(screen, row, c).character);
    }
    return text;
}

int colourAt(const Screen& screen, int row, int column, int length) {
    // Zero also means no ink seen yet, so a wholly blank stretch returns 0.
    int colour = 0;
    for (int c = column; c < column + length; ++c) {
        const TextCell cell = cellAt(screen, row, c);
        // A blank cell has colour 0 and would otherwise count as a mismatch: 15, blank, 15 gives
        // 15, but 15, 14 gives -1.
        if (cell.character == ' ') {
            continue;
        }
        if (colour != 0 && cell.colour != colour) {
            return -1;
        }
        colour = cell.colour;
    }
    return colour;
}

}  // namespace vorn::test
