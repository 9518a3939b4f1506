// What the mouse and the keyboard report: the types that input handling shares.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace vorn {

// The bits of `MouseState::buttons`. The game acts on a click only when the left button is
// the one button down: `buttons == mouseButton::left`.
namespace mouseButton {
inline constexpr int32_t left = 1;
inline constexpr int32_t right = 2;
inline constexpr int32_t middle = 4;
}  // namespace mouseButton

// What `mouseRead` yields: the buttons down (`mouseButton` bits); x 0..639, y 0..479.
struct MouseState {
    int32_t buttons = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const MouseState&) const = default;
};

// One entry of the key buffer. `code` is the code page 437 character (see `keycode`);
// extended keys (function and cursor keys) have code 0 and their PC scan code in `scan`.
struct Key {
    uint8_t code = 0;
    uint8_t scan = 0;
};

// The control characters the game reads by code.
namespace keycode {
inline constexpr uint8_t backspace = 8;
inline constexpr uint8_t tab = 9;
inline constexpr uint8_t enter = 13;
inline constexpr uint8_t escape = 27;
}  // namespace keycode

// Named as the keys are labelled.
// NOLINTBEGIN(readability-identifier-naming)
namespace scan {
inline constexpr uint8_t F1 = 0x3B;  // F1..F10 are consecutive from here
inline constexpr uint8_t F4 = 0x3E;
inline constexpr uint8_t F11 = 0x85;
inline constexpr uint8_t F12 = 0x86;
inline constexpr uint8_t Up = 0x48;
inline constexpr uint8_t Left = 0x4B;
inline constexpr uint8_t Right = 0x4D;
inline constexpr uint8_t Down = 0x50;
inline constexpr uint8_t Home = 0x47;
inline constexpr uint8_t PageUp = 0x49;
inline constexpr uint8_t End = 0x4F;
inline constexpr uint8_t PageDown = 0x51;
inline constexpr uint8_t Insert = 0x52;
inline constexpr uint8_t Delete = 0x53;
}  // namespace scan
// NOLINTEND(readability-identifier-naming)

// The keys that produce no text, as every backend puts them into the key buffer: the
// control characters with their PC scan codes, and the extended keys with code 0.
namespace keys {
inline constexpr Key enter{keycode::enter, 0x1C};
inline constexpr Key backspace{keycode::backspace, 0x0E};
inline constexpr Key escape{keycode::escape, 0x01};
inline constexpr Key tab{keycode::tab, 0x0F};
inline constexpr Key space{' ', 0x39};
// F1 to F12; F11 and F12 do not follow F10's scan code.
constexpr Key function(int number) {
    if (number == 11) {
        return Key{0, scan::F11};
    }
    if (number == 12) {
        return Key{0, scan::F12};
    }
    return Key{0, static_cast<uint8_t>(scan::F1 + number - 1)};
}
constexpr Key extended(uint8_t scanCode) {
    return Key{0, scanCode};
}
}  // namespace keys

}  // namespace vorn
