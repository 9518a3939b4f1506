// The FM card's base port as the BLASTER environment variable gives it.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn {

// The base port a BLASTER value gives: the hexadecimal digits among the three characters
// after its last upper-case "A", or 544 (0x220) when there are none or they read as zero.
int32_t fmBasePortFromBlaster(std::optional<std::string_view> blaster);

}  // namespace vorn
