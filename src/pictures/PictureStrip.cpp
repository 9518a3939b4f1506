// Loading one picture strip file into the picture buffer, with every size checked.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/PictureStrip.h"

#include <fstream>
#include <istream>
#include <string>

#include "platform/Platform.h"

namespace vorn {

namespace {

[[noreturn]] void failStrip(std::string_view fileName, std::string_view fault) {
    throw FatalError(std::string(fileName) + ": " + std::string(fault));
}

int littleEndian16(const uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8);
}

// Reads exactly `count` bytes; false when the stream ends first or fails.
bool readExactly(std::istream& in, uint8_t* target, std::size_t count) {
    in.read(reinterpret_cast<char*>(target), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
}

// The block's own width and height must be covered by the bytes that were loaded, so the
// blit never reads past them.
void checkImageBlock(std::span<const uint8_t> block, std::string_view fileName) {
    if (block.size() < imageBlockHeaderBytes) {
        failStrip(fileName, "image block of " + std::to_string(block.size()) +
                                " bytes has no width and height");
    }
    const int widthPixels = littleEndian16(block.data());
    const int heightRows = littleEndian16(block.data() + 2);
    const int64_t needed = imageBlockBytes(widthPixels, heightRows);
    if (needed > static_cast<int64_t>(block.size())) {
        failStrip(fileName, "image block of " + std::to_string(widthPixels) + " x " +
                                std::to_string(heightRows) + " pixels needs " +
                                std::to_string(needed) + " bytes, file holds " +
                                std::to_string(block.size()));
    }
}

}  // namespace

std::span<const uint8_t> loadPictureStrip(std::istream& in, std::string_view fileName,
                                          PictureBuffer& pictureBuffer) {
    std::array<uint8_t, stripHeaderBytes> header{};
    if (!readExactly(in, header.data(), header.size())) {
        failStrip(fileName, in.bad() ? "cannot be read" : "too short for a picture strip header");
    }
    if (header[0] != stripSignature) {
        failStrip(fileName, "not a picture strip (first byte is not 0xFD)");
    }
    // The segment and offset the image was saved from (bytes 1 to 4) mean nothing here.
    const int lengthBytes = littleEndian16(header.data() + 5);
    if (lengthBytes > pictureBufferBytes) {
        failStrip(fileName, "image of " + std::to_string(lengthBytes) +
                                " bytes does not fit the picture buffer of " +
                                std::to_string(pictureBufferBytes));
    }
    if (!readExactly(in, pictureBuffer.data(), static_cast<std::size_t>(lengthBytes))) {
        if (in.bad()) {
            failStrip(fileName, "cannot be read");
        }
        failStrip(fileName, "truncated: the header promises " + std::to_string(lengthBytes) +
                                " bytes of image");
    }
    const std::span<const uint8_t> block(pictureBuffer.data(),
                                         static_cast<std::size_t>(lengthBytes));
    checkImageBlock(block, fileName);
    return block;
}

std::span<const uint8_t> loadPictureStrip(const std::filesystem::path& path,
                                          PictureBuffer& pictureBuffer) {
    std::error_code ignored;
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path, ignored)) {
        failStrip(path.string(), "cannot be opened for reading");
    }
    return loadPictureStrip(in, path.string(), pictureBuffer);
}

}  // namespace vorn
