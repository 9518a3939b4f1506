// The drawing surface of the picture generator: a 640 x 480 attribute image and shape masks.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

namespace vorn::art {

// A shape to be painted: which pixels of a width x height box belong to it.
class Mask {
public:
    Mask(int widthPixels, int heightRows);

    static Mask disc(double radius);
    static Mask ellipse(double radiusX, double radiusY);
    static Mask roundRect(int widthPixels, int heightRows, double cornerRadius);

    int width() const { return width_; }
    int height() const { return height_; }
    bool at(int x, int y) const;
    void set(int x, int y, bool on = true);
    // The shape grown by `radius` pixels in every direction (the box grows with it).
    Mask grown(int radius) const;
    // This shape without `other`, placed `dx`, `dy` from this shape's top left.
    void subtract(const Mask& other, int dx, int dy);

private:
    int width_;
    int height_;
    std::vector<uint8_t> bits_;
};

// Picks the attribute for one pixel of a painted shape.
using Shader = std::function<int(int x, int y)>;

class Canvas {
public:
    static constexpr int width = 640;
    static constexpr int height = 480;

    explicit Canvas(int background);

    int at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width + x)]; }
    // Pixels outside the picture are ignored.
    void set(int x, int y, int attribute);
    void fillRect(int x1, int y1, int x2, int y2, int attribute);
    void fillRect(int x1, int y1, int x2, int y2, const Shader& shader);
    void line(int x1, int y1, int x2, int y2, int attribute);
    // Paints the pixels of `mask` with its top left at (left, top).
    void paint(const Mask& mask, int left, int top, int attribute);
    void paint(const Mask& mask, int left, int top, const Shader& shader);
    // Paints `mask` with a `thickness`-pixel outline around it, drawn first.
    void paintOutlined(const Mask& mask, int left, int top, const Shader& fill, int outline,
                       int thickness);

    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    std::vector<uint8_t> pixels_;
};

// Ordered (4 x 4 Bayer) dithering along `ramp`, darkest first: `level` 0 gives the first
// attribute, 1 the last, values between mix the two neighbours in a fixed pattern.
int ditherRamp(std::span<const int> ramp, double level, int x, int y);
inline int ditherRamp(std::initializer_list<int> ramp, double level, int x, int y) {
    return ditherRamp(std::span<const int>(ramp.begin(), ramp.size()), level, x, y);
}

// Deterministic smooth noise in [0, 1) for textures; the same inputs always give the same
// value on every machine.
double valueNoise(double x, double y, uint32_t seed);

}  // namespace vorn::art
