// The three pictures of the game, drawn in code, and their strip file encoding.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "artwork/Canvas.h"
#include "artwork/Lettering.h"
#include "pictures/Picture.h"

namespace vorn::art {

// Behind the menu: the name, the six menu fields, the level and sound marks.
Canvas drawTitlePicture(const FontTable& font);
// Behind every match: wood with the 32 x 24 cells of 20 pixels.
Canvas drawBoardPicture(const FontTable& font);
// Behind the rankings: headings, the framed table area and the menu and quit spots.
Canvas drawResultPicture(const FontTable& font);

Canvas drawPicture(Picture picture, const FontTable& font);

// The complete strip file (header and planar image block) of rows 120 * strip to
// 120 * strip + 119 of `picture`; `strip` counts from 0.
std::vector<uint8_t> encodeStripFile(const Canvas& picture, int strip);

}  // namespace vorn::art
