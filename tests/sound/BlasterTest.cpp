// The FM card's base port read from a BLASTER value.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "sound/Blaster.h"

namespace vorn::test {
namespace {

// Checks how the FM card's base port is found in a BLASTER value, one table row for each case. A
// row pairs the value, or none for an unset variable, with the expected port, and its label names
// the test and prints the row. The rows share no state.
struct BlasterCase {
    const char* label;
    std::optional<std::string> blaster;
    int32_t basePort;
};

void PrintTo(const BlasterCase& c, std::ostream* out) {
    *out << c.label;
}

class BlasterValue : public testing::TestWithParam<BlasterCase> {};

TEST_P(BlasterValue, GivesTheBasePort) {
    const std::optional<std::string>& blaster = GetParam().blaster;
    // The row owns the string and the call gets a view of it; an unset value stays distinct from
    // an empty one.
    EXPECT_EQ(
        fmBasePortFromBlaster(blaster ? std::optional<std::string_view>(*blaster) : std::nullopt),
        GetParam().basePort);
}

// Up to three hex digits count after the last A: "A220" is 0x220, or 544, and "A2405" stops at
// 0x240, or 576. With no digits, or digits that come to zero, the result is 544.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlasterValue,
    testing::Values(
        BlasterCase{"Unset", std::nullopt, 544}, BlasterCase{"Empty", "", 544},
        BlasterCase{"A220", "A220 I5 D1 T4", 544}, BlasterCase{"A240", "A240 I7 D1 T6", 576},
        BlasterCase{"LowerCaseA", "a220 I5", 544}, BlasterCase{"NoA", "I5 D1 T4", 544},
        BlasterCase{"EndsInA", "I5 D1 T4 A", 544},
        BlasterCase{"LastOfTwoACounts", "A220 I5 D1 A240 T6", 576},
        BlasterCase{"ZeroMeansDefault", "A000 I5", 544},
        BlasterCase{"FewerThanThreeCharacters", "A2", 2},
        BlasterCase{"ThreeCharactersAtMost", "A2405", 576},
        BlasterCase{"HexDigitsOfEitherCase", "A2a0", 0x2A0},
        BlasterCase{"DigitsUpToANonDigit", "A22 I5", 0x22},
        // A sign or a 0x prefix is no digit.
        BlasterCase{"MinusIsNoDigit", "A-20 I5", 544}, BlasterCase{"PlusIsNoDigit", "A+20", 544},
        BlasterCase{"PrefixIsNoDigit", "A0x2", 544},
        // Any length is read the same way.
        BlasterCase{"TenThousandCharactersEndingInA240", std::string(9'996, 'x') + "A240", 576},
        BlasterCase{"TenThousandCharactersAfterA240", "A240" + std::string(9'996, ' '), 576}),
    [](const testing::TestParamInfo<BlasterCase>& param) { return param.param.label; });

}  // namespace
}  // namespace vorn::test
