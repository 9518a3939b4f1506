// The three pictures' layouts: the strip files that make each one, its palette and its frame.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "pictures/Picture.h"
#include "pictures/PictureStrip.h"
#include "platform/Screen.h"

namespace vorn {

// One palette write of `showPicture`.
struct PaletteStep {
    int attribute;
    PaletteEntry colour;
};
using PicturePalette = std::array<PaletteStep, 16>;

// Everything `showPicture` needs to know about one picture.
struct PictureLayout {
    std::array<std::string_view, stripsPerPicture> stripFiles;  // top to bottom
    PicturePalette palette;                                     // in the order it is set
    int frameAttribute;
};

// The title sets attribute 15 first and attribute 0 last; the menu later recolours 7 and 8
// (level marks) and 11 and 12 (sound marks). Both sound marks start in the menu's unlit
// colour, so that neither shows as lit while the title tune plays, before the menu lights one.
inline constexpr PictureLayout titleLayout = {
    {"vorn_11.dat", "vorn_12.dat", "vorn_13.dat", "vorn_14.dat"},
    {{{15, {0, 0, 0}},
      {1, {0, 0, 63}},
      {2, {33, 33, 33}},
      {3, {41, 0, 0}},
      {4, {49, 0, 0}},
      {5, {57, 0, 0}},
      {6, {63, 0, 0}},
      {7, {63, 0, 30}},
      {8, {63, 0, 33}},
      {9, {63, 33, 0}},
      {10, {63, 63, 0}},
      {11, {15, 36, 27}},
      {12, {15, 36, 27}},
      {13, {0, 63, 0}},
      {14, {63, 2, 32}},
      {0, {63, 63, 63}}}},
    15,
};

// Stones are drawn over this one in 11 (the human), 4 (the computer), 0 (rim and shading)
// and 15 (highlight).
inline constexpr PictureLayout boardLayout = {
    {"vorn_21.dat", "vorn_22.dat", "vorn_23.dat", "vorn_24.dat"},
    {{{0, {11, 5, 3}},
      {1, {32, 14, 4}},
      {2, {37, 17, 2}},
      {3, {36, 17, 8}},
      {4, {55, 0, 0}},
      {5, {43, 17, 3}},
      {6, {41, 19, 5}},
      {7, {44, 20, 5}},
      {8, {40, 23, 6}},
      {9, {46, 24, 4}},
      {10, {48, 29, 5}},
      {11, {0, 0, 32}},
      {12, {43, 24, 10}},
      {13, {49, 29, 10}},
      {14, {49, 30, 14}},
      {15, {58, 52, 46}}}},
    0,
};

// The tables print in 15 (black) with 8 (dark red) for the rows just entered.
inline constexpr PictureLayout resultLayout = {
    {"vorn_31.dat", "vorn_32.dat", "vorn_33.dat", "vorn_34.dat"},
    {{{0, {63, 62, 41}},
      {1, {52, 42, 0}},
      {2, {0, 47, 0}},
      {3, {47, 47, 0}},
      {4, {0, 0, 47}},
      {5, {47, 0, 47}},
      {6, {0, 47, 47}},
      {7, {54, 54, 0}},
      {8, {50, 0, 0}},
      {9, {51, 0, 0}},
      {10, {0, 63, 0}},
      {11, {63, 63, 0}},
      {12, {51, 0, 0}},
      {13, {63, 0, 63}},
      {14, {0, 63, 63}},
      {15, {0, 0, 0}}}},
    15,
};

constexpr const PictureLayout& pictureLayout(Picture picture) {
    switch (picture) {
        case Picture::titlePicture:
            return titleLayout;
        case Picture::boardPicture:
            return boardLayout;
        case Picture::resultPicture:
            return resultLayout;
    }
    return titleLayout;
}

}  // namespace vorn
