// numberText and textNumber: the sign place, and reading back what the screen shows.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <limits>

#include "scores/NumberText.h"

namespace vorn::test {
namespace {

// The tests fix the text form of an int32_t, whose first character is a blank or a minus, and
// require textNumber to turn it back into the same number.
TEST(NumberText, HasOneSignPlaceAndNoLeadingZeros) {
    EXPECT_EQ(numberText(0), " 0");
    EXPECT_EQ(numberText(316), " 316");
    EXPECT_EQ(numberText(-7), "-7");
    EXPECT_EQ(numberText(std::numeric_limits<int32_t>::max()), " 2147483647");
    EXPECT_EQ(numberText(std::numeric_limits<int32_t>::min()), "-2147483648");
}

TEST(TextNumber, ReadsWhatNumberTextWrites) {
    // The minimum is the hard case: its magnitude 2147483648 is one more than an int32_t can hold.
    for (int32_t n : {0, 1, 316, 17819, -7, -123456, std::numeric_limits<int32_t>::max(),
                      std::numeric_limits<int32_t>::min()}) {
        EXPECT_EQ(textNumber(numberText(n)), n) << n;
    }
}

TEST(TextNumber, SkipsBlanksStopsAtOtherCharactersAndClamps) {
    EXPECT_EQ(textNumber("   42"), 42);
    // Reading stops at the x, so the 3 is lost; without digits the result is 0.
    EXPECT_EQ(textNumber(" 12x3"), 12);
    EXPECT_EQ(textNumber(""), 0);
    EXPECT_EQ(textNumber(" -"), 0);
    EXPECT_EQ(textNumber(" 99999999999"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(textNumber("-99999999999"), std::numeric_limits<int32_t>::min());
}

}  // namespace
}  // namespace vorn::test
