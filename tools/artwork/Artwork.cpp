// Choosing a picture to draw, and the strip file encoding shared with the loader's format.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "artwork/Artwork.h"

#include "pictures/PictureStrip.h"

namespace vorn::art {

namespace {

void append16(std::vector<uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Four plane rows (bit values 1, 2, 4, 8) of one pixel row, leftmost pixel in the high bit.
void appendPlaneRows(std::vector<uint8_t>& bytes, const Canvas& picture, int y) {
    for (int plane = 0; plane < 4; ++plane) {
        for (int byteIndex = 0; byteIndex < planeRowBytes(stripWidthPixels); ++byteIndex) {
            uint8_t packed = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int attribute = picture.at(byteIndex * 8 + bit, y);
                if ((attribute >> plane) & 1) {
                    packed |= static_cast<uint8_t>(0x80 >> bit);
                }
            }
            bytes.push_back(packed);
        }
    }
}

}  // namespace

Canvas drawPicture(Picture picture, const FontTable& font) {
    switch (picture) {
        case Picture::titlePicture:
            return drawTitlePicture(font);
        case Picture::boardPicture:
            return drawBoardPicture(font);
        case Picture::resultPicture:
            return drawResultPicture(font);
    }
    return Canvas(0);
}

std::vector<uint8_t> encodeStripFile(const Canvas& picture, int strip) {
    std::vector<uint8_t> bytes;
    bytes.reserve(stripHeaderBytes + stripBlockBytes);
    bytes.push_back(stripSignature);
    // Segment and offset of the memory image it was saved from: the classic video segment
    // 0xA000 and offset 0, which loaders ignore.
    append16(bytes, 0xA000);
    append16(bytes, 0);
    append16(bytes, stripBlockBytes);
    append16(bytes, stripWidthPixels);
    append16(bytes, stripHeightRows);
    for (int row = 0; row < stripHeightRows; ++row) {
        appendPlaneRows(bytes, picture, strip * stripHeightRows + row);
    }
    return bytes;
}

}  // namespace vorn::art
