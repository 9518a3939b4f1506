// Stones, centred lettering and gradients shared by the pictures.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "artwork/ArtParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorn::art {

// Rim and body are set pixel by pixel within the radius, then the highlight is painted over them,
// so it must come last.
void drawShadedStone(Canvas& canvas, int centreX, int centreY, double radius,
                     const StoneColours& colours) {
    const std::vector<int> ramp(colours.body);
    const int reach = static_cast<int>(std::ceil(radius));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const double distance = std::hypot(dx, dy);
            if (distance > radius) {
                continue;
            }
            int attribute = colours.rim;
            // The outer 1.5 pixels keep the rim colour: with radius 8, whatever lies further out
            // than 6.5.
            if (distance <= radius - 1.5) {
                // Brightest towards the upper left, a soft fall-off to the lower right.
                const double lx = dx / radius + 0.45;
                const double ly = dy / radius + 0.5;
                // Light peaks at 0.45 radius left of and 0.5 above the centre, where 1.15 is
                // clamped to 1; the centre itself gets about 0.58.
                const double light = std::clamp(1.15 - std::hypot(lx, ly) * 0.85, 0.0, 1.0);
                const int x = centreX + dx;
                const int y = centreY + dy;
                attribute = ditherRamp(ramp, light, x, y);
            }
            canvas.set(centreX + dx, centreY + dy, attribute);
        }
    }
    const double spot = std::max(1.0, radius * 0.22);
    const int spotX = centreX - static_cast<int>(std::lround(radius * 0.38));
    const int spotY = centreY - static_cast<int>(std::lround(radius * 0.42));
    canvas.paint(Mask::disc(spot), spotX - static_cast<int>(spot), spotY - static_cast<int>(spot),
                 colours.highlight);
}

// Returns the left edge it worked out. An even width puts the extra pixel on the left: width 4
// covers centreX - 2 to centreX + 1.
int paintCentred(Canvas& canvas, const Mask& mask, int centreX, int top, const Shader& shader) {
    const int left = centreX - mask.width() / 2;
    canvas.paint(mask, left, top, shader);
    return left;
}

// The ramp is copied because the list's values do not outlive the call, while the returned shader
// does.
Shader verticalGradient(std::initializer_list<int> ramp, int top, int bottom) {
    const std::vector<int> steps(ramp);
    return [steps, top, bottom](int x, int y) {
        // Falls from 1 at top to 0 at bottom: for 10 to 30, row 15 gives 0.75. The max avoids
        // dividing by zero when both are equal.
        const double level = 1.0 - static_cast<double>(y - top) / std::max(1, bottom - top);
        return ditherRamp(steps, level, x, y);
    };
}

}  // namespace vorn::art
