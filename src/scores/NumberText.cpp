// Numbers as the screen shows them: a sign place, then the digits.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "scores/NumberText.h"

#include <cstdlib>
#include <limits>

namespace vorn {

std::string numberText(int32_t number) {
    // Widened first so that the magnitude of the most negative number fits.
    const int64_t wide = number;
    // A named string, not a temporary, after the sign: GCC 12 misreads the other way as an
    // overlap (docs/DESIGN.md section 9, "Warnings are errors").
    const std::string digits = std::to_string(std::llabs(wide));
    return (wide < 0 ? "-" : " ") + digits;
}

int32_t textNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        if (magnitude < limit) {
            magnitude = magnitude * 10 + (text[at] - '0');
        }
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

}  // namespace vorn
