// The FM card's base port as the BLASTER environment variable gives it.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn {

// The FM ports when BLASTER names none; the select and data ports sit at fixed offsets from
// the base.
inline constexpr int32_t defaultFmBasePort = 0x220;
inline constexpr int32_t fmSelectPortOffset = 8;
inline constexpr int32_t fmDataPortOffset = 9;

// The base port a BLASTER value gives: the hexadecimal digits among the three characters
// after its last upper-case "A", or `defaultFmBasePort` when there are none or they read as
// zero.
int32_t fmBasePortFromBlaster(std::optional<std::string_view> blaster);

}  // namespace vorn
