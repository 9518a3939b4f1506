// Shape masks, painting, ordered dithering and value noise for the picture generator.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "artwork/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace vorn::art {

Mask::Mask(int widthPixels, int heightRows)
    : width_(widthPixels),
      height_(heightRows),
      bits_(static_cast<std::size_t>(widthPixels * heightRows), 0) {}

Mask Mask::disc(double radius) {
    return ellipse(radius, radius);
}

// The box is the diameter rounded up, and a pixel belongs when its centre lies inside the ellipse
// around the box's middle. With both radii 2.5 the box is 5 x 5: pixel (1, 0) gives 0.16 + 0.64 =
// 0.8 and is in, corner (0, 0) gives 1.28 and is out.
Mask Mask::ellipse(double radiusX, double radiusY) {
    const int w = static_cast<int>(std::ceil(radiusX * 2));
    const int h = static_cast<int>(std::ceil(radiusY * 2));
    Mask mask(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - w / 2.0) / radiusX;
            const double dy = (y + 0.5 - h / 2.0) / radiusY;
            mask.set(x, y, dx * dx + dy * dy <= 1.0);
        }
    }
    return mask;
}

// `cornerRadius` may be at most half the shorter side, because std::clamp needs its lower bound
// not to exceed its upper one. Away from the corners at least one of the two distances is 0, so
// only corner pixels can fail the test.
Mask Mask::roundRect(int widthPixels, int heightRows, double cornerRadius) {
    Mask mask(widthPixels, heightRows);
    for (int y = 0; y < heightRows; ++y) {
        for (int x = 0; x < widthPixels; ++x) {
            // Distance from the inner rectangle whose corners are the arcs' centres.
            const double cx = std::clamp(x + 0.5, cornerRadius, widthPixels - cornerRadius);
            const double cy = std::clamp(y + 0.5, cornerRadius, heightRows - cornerRadius);
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            mask.set(x, y, dx * dx + dy * dy <= cornerRadius * cornerRadius);
        }
    }
    return mask;
}

// Positions outside the box read as empty, which lets `grown` and `subtract` probe past the edges
// without checks of their own.
bool Mask::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return false;
    }
    return bits_[static_cast<std::size_t>(y * width_ + x)] != 0;
}

void Mask::set(int x, int y, bool on) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        bits_[static_cast<std::size_t>(y * width_ + x)] = on ? 1 : 0;
    }
}

// Result pixel (x, y) lies over source pixel (x - radius, y - radius), so a caller must paint the
// result `radius` further left and up to keep it aligned.
Mask Mask::grown(int radius) const {
    Mask result(width_ + 2 * radius, height_ + 2 * radius);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            bool hit = false;
            for (int dy = -radius; dy <= radius && !hit; ++dy) {
                for (int dx = -radius; dx <= radius && !hit; ++dx) {
                    // The extra `radius` in the limit rounds the brush outwards: radius 1 allows
                    // 2, so diagonal neighbours count; radius 2 allows 6, taking in (2, 1) but not
                    // (2, 2).
                    hit = dx * dx + dy * dy <= radius * radius + radius &&
                          at(x - radius + dx, y - radius + dy);
                }
            }
            result.set(x, y, hit);
        }
    }
    return result;
}

void Mask::subtract(const Mask& other, int dx, int dy) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (other.at(x - dx, y - dy)) {
                set(x, y, false);
            }
        }
    }
}

Canvas::Canvas(int background)
    : pixels_(static_cast<std::size_t>(width * height), static_cast<uint8_t>(background)) {}

void Canvas::set(int x, int y, int attribute) {
    if (x >= 0 && y >= 0 && x < width && y < height) {
        // Attributes wrap to four bits, matching the four planes that the strip encoder writes.
        pixels_[static_cast<std::size_t>(y * width + x)] = static_cast<uint8_t>(attribute & 15);
    }
}

void Canvas::fillRect(int x1, int y1, int x2, int y2, int attribute) {
    fillRect(x1, y1, x2, y2, [attribute](int, int) { return attribute; });
}

// The corners may come in either order and both are included. The shader also runs for pixels off
// the canvas, whose results `set` then drops.
void Canvas::fillRect(int x1, int y1, int x2, int y2, const Shader& shader) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
            set(x, y, shader(x, y));
        }
    }
}

// Bresenham's algorithm, with both end points drawn. `dy` is kept negative so that one error term
// serves every direction.
void Canvas::line(int x1, int y1, int x2, int y2, int attribute) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        set(x1, y1, attribute);
        if (x1 == x2 && y1 == y2) {
            return;
        }
        // Both tests use this same value, so one pass can step in x and y together: (0, 0) to (2,
        // 1) draws (0, 0), (1, 1), (2, 1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y1 += stepY;
        }
    }
}

void Canvas::paint(const Mask& mask, int left, int top, int attribute) {
    paint(mask, left, top, [attribute](int, int) { return attribute; });
}

// The shader receives canvas coordinates, not mask ones, so gradients are given in canvas rows and
// dither patterns line up between neighbouring shapes.
void Canvas::paint(const Mask& mask, int left, int top, const Shader& shader) {
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (mask.at(x, y)) {
                set(left + x, top + y, shader(left + x, top + y));
            }
        }
    }
}

void Canvas::paintOutlined(const Mask& mask, int left, int top, const Shader& fill, int outline,
                           int thickness) {
    // The grown shape is solid, not a ring, so the fill must come second to leave just the border
    // visible.
    paint(mask.grown(thickness), left - thickness, top - thickness, outline);
    paint(mask, left, top, fill);
}

// `ramp` must not be empty. With three entries and level 0.6 the position is 1.2, so 3 of every 16
// pixels take the last entry and the rest the middle one.
int ditherRamp(std::span<const int> ramp, double level, int x, int y) {
    static constexpr std::array<int, 16> bayer = {0, 8,  2, 10, 12, 4, 14, 6,
                                                  3, 11, 1, 9,  15, 7, 13, 5};
    const int steps = static_cast<int>(ramp.size()) - 1;
    const double position = std::clamp(level, 0.0, 1.0) * steps;
    int index = static_cast<int>(std::floor(position));
    const double fraction = position - index;
    // The added half keeps thresholds strictly between 0 and 1, so a level exactly on a ramp entry
    // gives that entry undithered.
    const double threshold = (bayer[static_cast<std::size_t>((y & 3) * 4 + (x & 3))] + 0.5) / 16;
    if (fraction > threshold) {
        ++index;
    }
    return ramp[static_cast<std::size_t>(std::clamp(index, 0, steps))];
}

namespace {

// Unsigned arithmetic wraps by definition, negative coordinates included, so the hash is
// repeatable. Keeping 24 bits and dividing by 2^24 holds the result below 1.
double latticeValue(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777216.0;
}

// The slope is 0 at both ends, which hides creases where lattice cells meet.
double smooth(double t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

double valueNoise(double x, double y, uint32_t seed) {
    // Floor, unlike a plain cast, keeps the fraction in 0 to 1 below zero too: -0.5 falls in cell
    // -1 with fraction 0.5.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = smooth(x - x0);
    const double fy = smooth(y - y0);
    const double top = std::lerp(latticeValue(x0, y0, seed), latticeValue(x0 + 1, y0, seed), fx);
    const double bottom =
        std::lerp(latticeValue(x0, y0 + 1, seed), latticeValue(x0 + 1, y0 + 1, seed), fx);
    return std::lerp(top, bottom, fy);
}

}  // namespace vorn::art
