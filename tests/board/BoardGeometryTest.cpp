// The board's geometry: which cell a pixel lies in.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "board/BoardGeometry.h"

namespace vorn::test {
namespace {

// Checks pixelToCell against a table of pixels on the edges of cells and of the 640 x 480 screen,
// where an error of one pixel would show. Each CellCase gives a pixel and the cell it must fall
// in, and a single parameterized test compares column and row together.
struct CellCase {
    const char* name;
    int x, y;
    BoardCell cell;
};

// Test listings show the case by its name.
void PrintTo(const CellCase& c, std::ostream* out) {
    *out << c.name;
}

class PixelToCell : public ::testing::TestWithParam<CellCase> {};

std::string cellCaseName(const ::testing::TestParamInfo<CellCase>& param) {
    return param.param.name;
}

TEST_P(PixelToCell, MapsTheEdgesOfTheBoardAndTheScreen) {
    EXPECT_EQ(pixelToCell(GetParam().x, GetParam().y), GetParam().cell);
}

// The expected cells fit (pixel + 18) / 20 in whole numbers: 1 gives 0, 2 gives 1, 21 gives 1 and
// 22 gives 2. Index 0 is thus only two pixels wide, and the last column covers 622 to 639.
INSTANTIATE_TEST_SUITE_P(Mouse, PixelToCell,
                         ::testing::Values(CellCase{"LeftEdgeIsColumnZero", 0, 100, {0, 5}},
                                           CellCase{"SecondPixelIsStillZero", 1, 1, {0, 0}},
                                           CellCase{"FirstPixelOfCellOne", 2, 2, {1, 1}},
                                           CellCase{"LastPixelOfCellOne", 21, 21, {1, 1}},
                                           CellCase{"FirstPixelOfCellTwo", 22, 22, {2, 2}},
                                           CellCase{
                                               "LastPixelBeforeTheLastCell", 621, 461, {31, 23}},
                                           CellCase{"FirstPixelOfTheLastCell", 622, 462, {32, 24}},
                                           CellCase{"BottomRightPixel", 639, 479, {32, 24}},
                                           CellCase{"TopLeftPixel", 0, 0, {0, 0}}),
                         cellCaseName);

}  // namespace
}  // namespace vorn::test
