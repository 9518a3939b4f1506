// Pieces that more than one picture is built from: stones, centred lettering.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <initializer_list>
#include <string_view>

#include "artwork/Canvas.h"
#include "artwork/Lettering.h"

namespace vorn::art {

// The colours of a shaded stone: its body ramp (dark to light), rim and highlight.
struct StoneColours {
    std::initializer_list<int> body;
    int rim;
    int highlight;
};

// A lit sphere: light from the upper left, a rim, a small highlight.
void drawShadedStone(Canvas& canvas, int centreX, int centreY, double radius,
                     const StoneColours& colours);

// Paints `mask` centred on `centreX` with its top at `top`; returns its left edge.
int paintCentred(Canvas& canvas, const Mask& mask, int centreX, int top, const Shader& shader);

// A vertical gradient along `ramp` over rows top..bottom, lightest at the top.
Shader verticalGradient(std::initializer_list<int> ramp, int top, int bottom);

}  // namespace vorn::art
