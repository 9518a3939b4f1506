// The picture strip files: their format and their loader.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// A strip file is a 7-byte header (signature 0xFD, the segment and offset it was saved
// from, the length L of the memory image) followed by L bytes: a planar image block of
// width, height, then per row four plane rows (bit values 1, 2, 4, 8), most significant bit
// leftmost. The build-time generator in tools/artwork/ writes these files with the same
// constants.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string_view>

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

// Reads one strip file into `pictureBuffer` (from its first byte) and returns the image
// block it holds. Throws `FatalError` naming `fileName` and the fault when the file cannot be
// read, lacks the signature, declares more than the buffer holds, is shorter than it
// declares, or holds an image block whose size needs more bytes than were loaded.
std::span<const uint8_t> loadPictureStrip(std::istream& in, std::string_view fileName,
                                          PictureBuffer& pictureBuffer);
std::span<const uint8_t> loadPictureStrip(const std::filesystem::path& path,
                                          PictureBuffer& pictureBuffer);

}  // namespace vorn
