// Reading the FM card's base port from a BLASTER value.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/Blaster.h"

#include <charconv>

namespace vorn {

namespace {

// Reads hexadecimal digits up to the first character that is not one (no sign, no prefix:
// an unsigned parse takes neither); 0 when there is none.
int32_t leadingHexValue(std::string_view digits) {
    uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t fmBasePortFromBlaster(std::optional<std::string_view> blaster) {
    if (!blaster) {
        return defaultFmBasePort;
    }
    const std::size_t lastA = blaster->rfind('A');
    if (lastA == std::string_view::npos) {
        return defaultFmBasePort;
    }
    const int32_t port = leadingHexValue(blaster->substr(lastA + 1, 3));
    return port == 0 ? defaultFmBasePort : port;
}

}  // namespace vorn
