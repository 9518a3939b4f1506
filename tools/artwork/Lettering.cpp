// Smoothly scaled text shapes from the code page 437 font.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "artwork/Lettering.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorn::art {

namespace {

constexpr int glyphWidth = 8;
constexpr int glyphHeight = 16;

// A glyph bitmap at some multiple of the font's resolution.
struct FineGlyph {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               bits[static_cast<std::size_t>(y * width + x)] != 0;
    }
};

// Twice the resolution, with the corner of every diagonal step filled in (the Scale2x
// rule), so that scaled-up curves and diagonals stay smooth.
FineGlyph doubled(const FineGlyph& glyph) {
    FineGlyph fine{glyph.width * 2, glyph.height * 2,
                   std::vector<uint8_t>(static_cast<std::size_t>(glyph.width * glyph.height * 4))};
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            const bool p = glyph.at(x, y);
            const bool above = glyph.at(x, y - 1);
            const bool below = glyph.at(x, y + 1);
            const bool left = glyph.at(x - 1, y);
            const bool right = glyph.at(x + 1, y);
            bool quarter[4] = {p, p, p, p};  // top left, top right, bottom left, bottom right
            if (above != below && left != right) {
                quarter[0] = left == above ? above : p;
                quarter[1] = above == right ? right : p;
                quarter[2] = left == below ? left : p;
                quarter[3] = below == right ? right : p;
            }
            for (int q = 0; q < 4; ++q) {
                const int fx = x * 2 + (q & 1);
                const int fy = y * 2 + (q >> 1);
                fine.bits[static_cast<std::size_t>(fy * fine.width + fx)] = quarter[q] ? 1 : 0;
            }
        }
    }
    return fine;
}

constexpr int refinement = 4;  // two doublings

// The glyph, bold strokes widened by one font pixel, at `refinement` times the resolution.
FineGlyph refineGlyph(const FontTable& font, uint8_t character, bool bold) {
    FineGlyph glyph{glyphWidth + 1, glyphHeight,
                    std::vector<uint8_t>(static_cast<std::size_t>((glyphWidth + 1) * glyphHeight))};
    for (int y = 0; y < glyphHeight; ++y) {
        const unsigned row = font[character][y];
        const auto inked = [row](int column) {
            return column >= 0 && column < glyphWidth && ((row >> (7 - column)) & 1u) != 0;
        };
        for (int x = 0; x <= glyphWidth; ++x) {
            glyph.bits[static_cast<std::size_t>(y * glyph.width + x)] =
                inked(x) || (bold && inked(x - 1)) ? 1 : 0;
        }
    }
    for (int factor = 1; factor < refinement; factor *= 2) {
        glyph = doubled(glyph);
    }
    return glyph;
}

// Coverage of position (u, v), in fine pixels, by bilinear interpolation.
double glyphCoverage(const FineGlyph& glyph, double u, double v) {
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
    const int advance = static_cast<int>(std::lround(glyphWidth * style.scale)) + style.spacing;
    const int heightRows = static_cast<int>(std::lround(glyphHeight * style.scale));
    const int widthPixels = advance * static_cast<int>(text.size());
    Mask mask(widthPixels, heightRows);
    for (std::size_t index = 0; index < text.size(); ++index) {
        const FineGlyph glyph = refineGlyph(font, static_cast<uint8_t>(text[index]), style.bold);
        const int left = advance * static_cast<int>(index);
        for (int y = 0; y < heightRows; ++y) {
            for (int x = 0; x < advance; ++x) {
                const double u = (x + 0.5) * refinement / style.scale - 0.5;
                const double v = (y + 0.5) * refinement / style.scale - 0.5;
                if (glyphCoverage(glyph, u, v) >= 0.5) {
                    mask.set(left + x, y);
                }
            }
        }
    }
    return trimmed(mask);
}

}  // namespace vorn::art
