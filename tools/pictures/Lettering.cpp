// Smoothly scaled text shapes from the code page 437 font.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/Lettering.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorn::art {

namespace {

// A glyph is read as 16 rows of 8 pixels. Each character passes through refineGlyph, which doubles
// its resolution, then glyphCoverage, which textMask samples once per output pixel; trimmed
// finally cuts the joined line to its ink.
constexpr int glyphWidth = 8;
constexpr int glyphHeight = 16;

// One glyph at twice the font's resolution: bold strokes widened first, then the corners of
// every diagonal step filled in (the Scale2x rule), so curves stay round when scaled up.
struct FineGlyph {
    // The extra font column holds the ink that bold pushes out of column 7, so the grid is 18 by
    // 32 fine pixels.
    static constexpr int width = (glyphWidth + 1) * 2;
    static constexpr int height = glyphHeight * 2;
    std::array<uint8_t, width * height> bits{};
    // Positions outside the grid read as blank, so interpolation can reach past the glyph's edges.
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && bits[y * width + x] != 0;
    }
};

FineGlyph refineGlyph(const FontTable& font, uint8_t character, bool bold) {
    const auto source = [&](int x, int y) {
        if (x < 0 || y < 0 || x > glyphWidth || y >= glyphHeight) {
            return false;
        }
        const unsigned row = font[character][y];
        // Bit 7 is the leftmost column.
        const auto inked = [row](int column) {
            return column >= 0 && column < glyphWidth && ((row >> (7 - column)) & 1u) != 0;
        };
        // Bold also inks the pixel to the right of each inked one.
        return inked(x) || (bold && inked(x - 1));
    };
    FineGlyph fine;
    for (int y = 0; y < glyphHeight; ++y) {
        for (int x = 0; x <= glyphWidth; ++x) {
            const bool p = source(x, y);
            const bool above = source(x, y - 1);
            const bool below = source(x, y + 1);
            const bool left = source(x - 1, y);
            const bool right = source(x + 1, y);
            bool quarter[4] = {p, p, p, p};  // top left, top right, bottom left, bottom right
            // Only a pixel whose vertical neighbours differ and whose horizontal neighbours differ
            // can change. With a blank p, ink above and left, and blanks below and right, only the
            // top left quarter fills; straight edges stay as they are.
            if (above != below && left != right) {
                quarter[0] = left == above ? above : p;
                quarter[1] = above == right ? right : p;
                quarter[2] = left == below ? left : p;
                quarter[3] = below == right ? right : p;
            }
            for (int q = 0; q < 4; ++q) {
                const int fx = x * 2 + (q & 1);
                const int fy = y * 2 + (q >> 1);
                fine.bits[static_cast<std::size_t>(fy * FineGlyph::width + fx)] =
                    quarter[q] ? 1 : 0;
            }
        }
    }
    return fine;
}

// Coverage of position (u, v), in fine pixels, by bilinear interpolation.
double glyphCoverage(const FineGlyph& glyph, double u, double v) {
    // Near the left and top edges u and v can be negative. Floor turns -0.25 into -1 with fraction
    // 0.75, while a plain cast would give 0 and a negative fraction.
    const int x0 = static_cast<int>(std::floor(u));
    const int y0 = static_cast<int>(std::floor(v));
    const double fx = u - x0;
    const double fy = v - y0;
    const auto value = [&](int x, int y) { return glyph.at(x, y) ? 1.0 : 0.0; };
    const double top = std::lerp(value(x0, y0), value(x0 + 1, y0), fx);
    const double bottom = std::lerp(value(x0, y0 + 1), value(x0 + 1, y0 + 1), fx);
    return std::lerp(top, bottom, fy);
}

// The smallest box around the inked pixels, so that text can be centred exactly.
Mask trimmed(const Mask& mask) {
    int left = mask.width();
    int right = -1;
    int top = mask.height();
    int bottom = -1;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (mask.at(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Without ink, right is still -1 and left is the mask's width, so blank text gives an empty
    // mask.
    if (right < left) {
        return Mask(0, 0);
    }
    Mask result(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            result.set(x - left, y - top, mask.at(x, y));
        }
    }
    return result;
}

}  // namespace

Mask textMask(const FontTable& font, std::string_view text, const TextStyle& style) {
    // Rounding once per character keeps the step constant: scale 2.5 with spacing 1 gives 21
    // pixels, so three characters take 63.
    const int advance = static_cast<int>(std::lround(glyphWidth * style.scale)) + style.spacing;
    const int heightRows = static_cast<int>(std::lround(glyphHeight * style.scale));
    const int widthPixels = advance * static_cast<int>(text.size());
    Mask mask(widthPixels, heightRows);
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Each byte selects one glyph, so the text must already be in the font's encoding, not
        // multi-byte UTF-8.
        const FineGlyph glyph = refineGlyph(font, static_cast<uint8_t>(text[index]), style.bold);
        const int left = advance * static_cast<int>(index);
        for (int y = 0; y < heightRows; ++y) {
            for (int x = 0; x < advance; ++x) {
                // Maps pixel centres to fine pixel centres: at scale 4, x = 0 gives -0.25 and x =
                // 3 gives 1.25. The scale must not be zero.
                const double u = (x + 0.5) * 2 / style.scale - 0.5;
                const double v = (y + 0.5) * 2 / style.scale - 0.5;
                if (glyphCoverage(glyph, u, v) >= 0.5) {
                    mask.set(left + x, y);
                }
            }
        }
    }
    return trimmed(mask);
}

}  // namespace vorn::art
