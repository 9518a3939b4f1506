// The picture strip files: their format, which files make each picture, and its palette.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// A strip file is a 7-byte header (signature 0xFD, the segment and offset it was saved
// from, the length L of the memory image) followed by L bytes: a planar image block of
// width, height, then per row four plane rows (bit values 1, 2, 4, 8), most significant bit
// leftmost. The build-time generator in tools/ writes these files with the same constants.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string_view>

#include "game/Picture.h"
#include "platform/Screen.h"

namespace vorn {

inline constexpr uint8_t stripSignature = 0xFD;
inline constexpr int stripHeaderBytes = 7;
inline constexpr int stripWidthPixels = 640;
inline constexpr int stripHeightRows = 120;
inline constexpr int stripsPerPicture = 4;
inline constexpr int imageBlockHeaderBytes = 4;

// Bytes of one plane row of an image block `widthPixels` wide.
constexpr int planeRowBytes(int widthPixels) {
    return (widthPixels + 7) / 8;
}
// Bytes of an image block: its 4-byte size header and four plane rows per pixel row. Wide
// enough for any width and height a block header can state.
constexpr int64_t imageBlockBytes(int widthPixels, int heightRows) {
    return imageBlockHeaderBytes + int64_t{heightRows} * 4 * planeRowBytes(widthPixels);
}
inline constexpr int stripBlockBytes =
    static_cast<int>(imageBlockBytes(stripWidthPixels, stripHeightRows));
static_assert(stripBlockBytes == 38404);

// The load target: 9,900 four-byte elements, one strip at a time, with room to spare.
inline constexpr int pictureBufferBytes = 9900 * 4;
using PictureBuffer = std::array<uint8_t, pictureBufferBytes>;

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

// Reads one strip file into `pictureBuffer` (from its first byte) and returns the image
// block it holds. Throws `FatalError` naming `fileName` and the fault when the file cannot be
// read, lacks the signature, declares more than the buffer holds, is shorter than it
// declares, or holds an image block whose size needs more bytes than were loaded.
std::span<const uint8_t> loadPictureStrip(std::istream& in, std::string_view fileName,
                                          PictureBuffer& pictureBuffer);
std::span<const uint8_t> loadPictureStrip(const std::filesystem::path& path,
                                          PictureBuffer& pictureBuffer);

}  // namespace vorn
