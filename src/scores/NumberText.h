// Numbers as the screen shows them: a sign place, then the digits.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// A blank for zero and positive numbers, "-" for negative ones, then the digits without
// leading zeros: 316 gives " 316", -7 gives "-7".
std::string numberText(int32_t number);

// The inverse of `numberText`: skips leading blanks, reads an optional sign and the digits
// that follow, and stops at the first other character. Text without digits reads as 0; a
// value beyond the 32-bit range is clamped to it.
int32_t textNumber(std::string_view text);

}  // namespace vorn
