// The 8 x 16 code page 437 font, generated at build time from Debian's unifont.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace vorn {

// font437[c][row]: the 16 rows of character c, most significant bit the leftmost pixel.
extern const uint8_t font437[256][16];

}  // namespace vorn
