// The attribute screen and its drawing operations, shared by every backend.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Screen.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/Font.h"

namespace vorn {

namespace {

bool onScreen(int x, int y) {
    return x >= 0 && x < Screen::width && y >= 0 && y < Screen::height;
}

std::size_t indexOf(int x, int y) {
    return static_cast<std::size_t>(y) * Screen::width + static_cast<std::size_t>(x);
}

uint8_t attributeOf(int attribute) {
    return static_cast<uint8_t>(attribute & 15);
}

uint8_t channelOf(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 63));
}

// For each byte of one plane row, its eight bits spread to the low bit of eight bytes, the
// leftmost pixel (the most significant bit) in the lowest byte: one look-up per plane turns
// eight pixels' worth of plane bits into their attributes.
constexpr std::array<uint64_t, 256> spreadPlaneBits() {
    std::array<uint64_t, 256> table{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        for (unsigned k = 0; k < 8; ++k) {
            if ((bits & (0x80u >> k)) != 0) {
                table[bits] |= uint64_t{1} << (8 * k);
            }
        }
    }
    return table;
}

constexpr std::array<uint64_t, 256> spreadBits = spreadPlaneBits();

uint8_t planarAttribute(const uint8_t* planes, std::size_t bytesPerPlaneRow, int column) {
    const std::size_t byte = static_cast<std::size_t>(column) / 8;
    const unsigned shift = 7 - static_cast<unsigned>(column % 8);
    unsigned attribute = 0;
    for (unsigned plane = 0; plane < 4; ++plane) {
        attribute |= ((planes[bytesPerPlaneRow * plane + byte] >> shift) & 1u) << plane;
    }
    return static_cast<uint8_t>(attribute);
}

// Columns [first, end) of one planar row into `out` (the screen pixel of column `first`).
void convertPlanarRow(const uint8_t* planes, std::size_t bytesPerPlaneRow, int first, int end,
                      uint8_t* out) {
    int column = first;
    for (; column < end && column % 8 != 0; ++column) {
        *out++ = planarAttribute(planes, bytesPerPlaneRow, column);
    }
    for (; column + 8 <= end; column += 8) {
        const std::size_t byte = static_cast<std::size_t>(column) / 8;
        const uint64_t attributes = spreadBits[planes[byte]] |
                                    spreadBits[planes[bytesPerPlaneRow + byte]] << 1 |
                                    spreadBits[planes[2 * bytesPerPlaneRow + byte]] << 2 |
                                    spreadBits[planes[3 * bytesPerPlaneRow + byte]] << 3;
        for (unsigned k = 0; k < 8; ++k) {
            *out++ = static_cast<uint8_t>(attributes >> (8 * k));
        }
    }
    for (; column < end; ++column) {
        *out++ = planarAttribute(planes, bytesPerPlaneRow, column);
    }
}

}  // namespace

Screen::Screen() {
    setGraphicsMode();
}

void Screen::setGraphicsMode() {
    pixels_.fill(0);
    palette_.fill(PaletteEntry{});
    textColour_ = 15;
    textRow_ = 1;
    textColumn_ = 1;
    ++revision_;
}

void Screen::setPaletteEntry(int attribute, int red, int green, int blue) {
    const PaletteEntry entry{channelOf(red), channelOf(green), channelOf(blue)};
    PaletteEntry& slot = palette_.at(attributeOf(attribute));
    if (slot == entry) {
        return;
    }
    slot = entry;
    ++revision_;
}

void Screen::clearScreen() {
    pixels_.fill(0);
    ++revision_;
}

void Screen::setTextColour(int attribute) {
    textColour_ = attributeOf(attribute);
}

void Screen::setTextPosition(int row, int column) {
    textRow_ = std::clamp(row, 1, textRows);
    textColumn_ = std::clamp(column, 1, textColumns);
}

void Screen::printAt(int row, int column, std::string_view text) {
    setTextPosition(row, column);
    printText(text, true);
}

void Screen::printText(std::string_view text, bool lineBreak) {
    for (const char c : text) {
        putCharacter(static_cast<uint8_t>(c));
    }
    if (lineBreak) {
        textColumn_ = 1;
        textRow_ = std::min(textRow_ + 1, textRows);
    }
}

// The column may stand one past the last (81) after a character in column 80: the wrap to
// the next row happens only when another character follows, so a line of exactly 80
// characters followed by a line break advances one row, not two. There is no scrolling:
// text below the last row is printed over the last row.
void Screen::putCharacter(uint8_t character) {
    if (textColumn_ > textColumns) {
        textColumn_ = 1;
        textRow_ = std::min(textRow_ + 1, textRows);
    }
    const int left = (textColumn_ - 1) * cellWidth;
    const int top = (textRow_ - 1) * cellHeight;
    const uint8_t ink = static_cast<uint8_t>(textColour_);
    for (int row = 0; row < cellHeight; ++row) {
        const uint8_t bits = font437[character][row];
        uint8_t* line = &pixels_[indexOf(left, top + row)];
        for (int column = 0; column < cellWidth; ++column) {
            line[column] = (bits & (0x80u >> column)) ? ink : 0;
        }
    }
    ++textColumn_;
    ++revision_;
}

void Screen::drawLine(int x1, int y1, int x2, int y2, int attribute) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1;
    int y = y1;
    while (true) {
        setPixel(x, y, attribute);
        if (x == x2 && y == y2) {
            break;
        }
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void Screen::fillBox(int x1, int y1, int x2, int y2, int attribute) {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), width - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), height - 1);
    if (left > right || top > bottom) {
        return;
    }
    for (int y = top; y <= bottom; ++y) {
        std::fill_n(&pixels_[indexOf(left, y)], right - left + 1, attributeOf(attribute));
    }
    ++revision_;
}

// Midpoint circle: one octant computed, the other seven mirrored, so the outline is exactly
// symmetric about both axes and both diagonals through the centre. The outline is
// 8-connected, which a 4-connected fill cannot leak through.
void Screen::drawCircle(int centreX, int centreY, int radius, int attribute) {
    if (radius < 0) {
        return;
    }
    int x = radius;
    int y = 0;
    int decision = 1 - radius;
    while (x >= y) {
        const std::pair<int, int> offsets[] = {{x, y},   {y, x},   {-y, x}, {-x, y},
                                               {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const auto& [dx, dy] : offsets) {
            setPixel(centreX + dx, centreY + dy, attribute);
        }
        ++y;
        if (decision < 0) {
            decision += 2 * y + 1;
        } else {
            --x;
            decision += 2 * (y - x) + 1;
        }
    }
}

// Scanline fill with an explicit stack: each popped seed paints its whole horizontal run
// and pushes one seed per run in the rows above and below. A visited map makes the fill
// terminate whatever the fill attribute is (even when it equals what is already there).
void Screen::floodFill(int seedX, int seedY, int fillAttribute, int borderAttribute) {
    const uint8_t border = attributeOf(borderAttribute);
    const uint8_t fill = attributeOf(fillAttribute);
    if (!onScreen(seedX, seedY) || pixels_[indexOf(seedX, seedY)] == border) {
        return;
    }

    std::vector<bool> visited(pixels_.size(), false);
    auto paintable = [&](int x, int y) {
        const std::size_t i = indexOf(x, y);
        return !visited[i] && pixels_[i] != border;
    };
    std::vector<std::pair<int, int>> seeds{{seedX, seedY}};
    while (!seeds.empty()) {
        const auto [x, y] = seeds.back();
        seeds.pop_back();
        if (!paintable(x, y)) {
            continue;
        }
        int left = x;
        while (left > 0 && paintable(left - 1, y)) {
            --left;
        }
        int right = x;
        while (right < width - 1 && paintable(right + 1, y)) {
            ++right;
        }
        for (int i = left; i <= right; ++i) {
            visited[indexOf(i, y)] = true;
            pixels_[indexOf(i, y)] = fill;
        }
        for (const int nextY : {y - 1, y + 1}) {
            if (nextY < 0 || nextY >= height) {
                continue;
            }
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                const bool open = paintable(i, nextY);
                if (open && !inRun) {
                    seeds.emplace_back(i, nextY);
                }
                inRun = open;
            }
        }
    }
    ++revision_;
}

void Screen::setPixel(int x, int y, int attribute) {
    if (!onScreen(x, y)) {
        return;
    }
    pixels_[indexOf(x, y)] = attributeOf(attribute);
    ++revision_;
}

bool Screen::blitImage(int left, int top, std::span<const uint8_t> block) {
    if (block.size() < 4) {
        return false;
    }
    const int imageWidth = block[0] | (block[1] << 8);
    const int imageHeight = block[2] | (block[3] << 8);
    const std::size_t bytesPerPlaneRow = (static_cast<std::size_t>(imageWidth) + 7) / 8;
    const std::size_t bytesPerRow = 4 * bytesPerPlaneRow;
    if (block.size() < 4 + bytesPerRow * static_cast<std::size_t>(imageHeight)) {
        return false;
    }

    // The part of the image that lands on the screen, clipped once for every row.
    const int firstColumn = std::max(0, -left);
    const int endColumn = std::min(imageWidth, width - left);
    const int firstRow = std::max(0, -top);
    const int endRow = std::min(imageHeight, height - top);
    for (int row = firstRow; row < endRow && firstColumn < endColumn; ++row) {
        const uint8_t* planes = block.data() + 4 + bytesPerRow * static_cast<std::size_t>(row);
        convertPlanarRow(planes, bytesPerPlaneRow, firstColumn, endColumn,
                         &pixels_[indexOf(left + firstColumn, top + row)]);
    }
    ++revision_;
    return true;
}

int Screen::pixel(int x, int y) const {
    return onScreen(x, y) ? pixels_[indexOf(x, y)] : 0;
}

}  // namespace vorn
