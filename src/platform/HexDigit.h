// The value of one hexadecimal digit, shared by the BLASTER parser and the font generator.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vorn {

// 0..15 for 0-9, A-F and a-f; -1 for any other character.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

}  // namespace vorn
