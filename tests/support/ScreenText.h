// Reading back what the game showed: screenshots as pixels, and text from character cells of
// a screenshot or of the screen's attribute buffer.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Screen.h"

namespace vorn::test {

// A screenshot as opaque 0xAARRGGBB pixels, row by row.
struct ShownFrame {
    int width = Screen::width;
    std::vector<uint32_t> argb;
    uint32_t at(int x, int y) const {
        return argb.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x));
    }
};

// Reads a PNG screenshot; a file that cannot be read is a test failure and reads as black.
ShownFrame readShot(const std::filesystem::path& path);

// Reads an RGB PNG into rows of 0xRRGGBB; empty when the file is not a readable PNG.
std::vector<uint32_t> readPng(const std::filesystem::path& path, int& width, int& height);

// The character a cell's 8 x 16 pixels show: `inkAt(x, y)` (0..7, 0..15) says whether that
// pixel is ink, or gives nothing for a pixel that is neither ink nor paper. Printable glyphs
// are tried first; a cell that matches no glyph reads as '?'.
char readGlyph(const std::function<std::optional<bool>(int x, int y)>& inkAt);

// Text from a screenshot where each cell shows its glyph in `ink` on `paper` exactly.
std::string textInShot(const ShownFrame& frame, uint32_t ink, uint32_t paper, int row, int column,
                       int length);

// Text from a screenshot where ink is any colour other than the background, taken from the
// top left pixel of the row's column 30 (blank in every name row of the title).
std::string textAt(const ShownFrame& frame, int row, int column, int length);

// One character cell of the screen buffer: the character its ink shows and the ink's
// attribute (0 for a blank cell).
struct TextCell {
    char character = ' ';
    int colour = 0;
};

TextCell cellAt(const Screen& screen, int row, int column);
// Text from the screen buffer, where ink is any attribute other than 0.
std::string textAt(const Screen& screen, int row, int column, int length);
// The ink colour of the non-blank cells of a stretch; -1 when they differ.
int colourAt(const Screen& screen, int row, int column, int length);

}  // namespace vorn::test
