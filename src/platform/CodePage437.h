// Code page 437 and its Unicode code points, for the font generator and for text input.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The Unicode code point of each code page 437 byte; bytes 1..31 and 127 map to the graphic
// forms that the display shows for them.
extern const std::array<char32_t, 256> cp437ToUnicode;

// The printable code page 437 byte (32..126, 128..255) for a code point, if it has one.
std::optional<uint8_t> unicodeToCp437(char32_t codePoint);

// Every character of UTF-8 `text` that code page 437 can print, as bytes; others are
// dropped, as are malformed sequences.
std::string utf8ToCp437(std::string_view text);

// `text` as a message may quote it: well-formed UTF-8 of printable characters as it stands,
// every other byte (controls, DEL, malformed sequences) written as \xNN.
std::string printableText(std::string_view text);

}  // namespace vorn
