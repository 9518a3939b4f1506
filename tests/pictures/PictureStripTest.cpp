// The strip loader: what it accepts, and the one-line fault for every kind of damaged file.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/PictureStrip.h"
#include "platform/FatalError.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

using ::testing::HasSubstr;

// A strip file: header with signature, then an image block of the given size whose declared
// length is `lengthBytes` (the real block length unless a test says otherwise).
std::vector<uint8_t> stripFile(int widthPixels, int heightRows, int lengthBytes = -1,
                               uint8_t signature = stripSignature) {
    // A negative length means "use the real one". For 640 x 120 that is 38404 bytes. Tests pass
    // another number to make the header disagree with the image behind it.
    if (lengthBytes < 0) {
        lengthBytes = static_cast<int>(imageBlockBytes(widthPixels, heightRows));
    }
    // Two-byte values go low byte first: a length of 38404 is 0x9604 and is stored as 0x04, 0x96.
    // The first seven bytes are the header, and the width and height after them already belong to
    // the image block, so they count towards the length.
    const std::array<uint8_t, 11> leading = {signature,
                                             0x00,
                                             0xA0,
                                             0x00,
                                             0x00,
                                             static_cast<uint8_t>(lengthBytes & 0xFF),
                                             static_cast<uint8_t>(lengthBytes >> 8),
                                             static_cast<uint8_t>(widthPixels & 0xFF),
                                             static_cast<uint8_t>(widthPixels >> 8),
                                             static_cast<uint8_t>(heightRows & 0xFF),
                                             static_cast<uint8_t>(heightRows >> 8)};
    // Made at its full size and then filled, as far as it reaches: resizing the 11 bytes is
    // what GCC 12 misreads as out of bounds (docs/DESIGN.md section 9, "Warnings are errors").
    std::vector<uint8_t> bytes(static_cast<std::size_t>(stripHeaderBytes + lengthBytes), 0x5A);
    // The smaller of the two sizes matters for a declared length of 3: the file then has 7 + 3 =
    // 10 bytes, and copying all 11 leading bytes would write past its end.
    std::copy_n(leading.begin(), std::min(leading.size(), bytes.size()), bytes.begin());
    return bytes;
}

// Building from the iterator range keeps zero bytes, which a C string would end at.
std::string asText(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Returns the loader's message, or an empty string when the load succeeds. Only FatalError is
// caught, so another kind of exception still fails the calling test.
std::string loadFault(const std::string& fileBytes) {
    auto buffer = std::make_unique<PictureBuffer>();
    std::istringstream in(fileBytes);
    try {
        loadPictureStrip(in, "vorn_21.dat", *buffer);
    } catch (const FatalError& error) {
        return error.what();
    }
    return "";
}

TEST(PictureStripLoad, AFullStripLoadsAsItsImageBlock) {
    auto buffer = std::make_unique<PictureBuffer>();
    const auto file = stripFile(640, 120);
    std::istringstream in(asText(file));
    const auto block = loadPictureStrip(in, "vorn_11.dat", *buffer);
    // 640 pixels at four bits each take 320 bytes a row, so 120 rows take 38400, plus four bytes
    // of width and height.
    ASSERT_EQ(block.size(), 38404u);
    EXPECT_EQ(block.data(), buffer->data()) << "the block starts at the buffer's first byte";
    // The seven header bytes are skipped in the file because the returned block leaves them out.
    EXPECT_TRUE(std::equal(block.begin(), block.end(), file.begin() + stripHeaderBytes));
}

TEST(PictureStripLoad, AcceptsTheBufferSizeExactlyAndIgnoresBytesPastTheLength) {
    auto buffer = std::make_unique<PictureBuffer>();
    // The declared length decides the size of the block, even where the width and height need
    // less. One byte more than this is refused, see the "longer than the buffer" case.
    auto file = stripFile(640, 120, pictureBufferBytes);
    file.push_back(0xEE);
    std::istringstream in(asText(file));
    EXPECT_EQ(loadPictureStrip(in, "vorn_11.dat", *buffer).size(),
              static_cast<std::size_t>(pictureBufferBytes));
}

struct DamagedStrip {
    // Also becomes the test's name, so it must be unique in the list and hold only letters, digits
    // and spaces.
    const char* what;
    std::string bytes;
    // A part of the expected message, not the whole of it.
    const char* fault;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DamagedStrip& strip, std::ostream* out) {
    *out << strip.what;
}

class PictureStripDamage : public ::testing::TestWithParam<DamagedStrip> {};

TEST_P(PictureStripDamage, EndsWithOneLineNamingTheFileAndTheFault) {
    // If the damaged file loads after all, the message is empty and both substring checks fail.
    const std::string message = loadFault(GetParam().bytes);
    EXPECT_THAT(message, HasSubstr("vorn_21.dat: "));
    EXPECT_THAT(message, HasSubstr(GetParam().fault));
    EXPECT_EQ(message.find('\n'), std::string::npos);
}

// Takes its own copy to shorten. A size above the current one would pad with zeros instead of
// cutting.
std::string truncated(std::vector<uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return asText(bytes);
}

// The cuts sit right at the limits: 5 bytes do not fill the header, 7 + 38403 is one byte short of
// the declared image, and a length of 3 cannot hold the four size bytes. 65535 is the largest
// width or height two bytes can carry, set against only 1000 declared bytes.
INSTANTIATE_TEST_SUITE_P(
    Faults, PictureStripDamage,
    ::testing::Values(
        DamagedStrip{"empty", "", "too short"},
        DamagedStrip{"header cut short", truncated(stripFile(640, 120), 5), "too short"},
        DamagedStrip{"wrong signature", asText(stripFile(640, 120, -1, 0xFE)), "0xFD"},
        DamagedStrip{"longer than the buffer", asText(stripFile(640, 120, pictureBufferBytes + 1)),
                     "does not fit"},
        DamagedStrip{"image cut short", truncated(stripFile(640, 120), 7 + 38403), "truncated"},
        DamagedStrip{"no room for width and height", asText(stripFile(640, 120, 3)),
                     "no width and height"},
        DamagedStrip{"size needs more than loaded", asText(stripFile(640, 120, 38403)),
                     "needs 38404 bytes"},
        DamagedStrip{"huge size in a small image", asText(stripFile(65535, 65535, 1000)), "needs"}),
    [](const auto& param) {
        // GoogleTest refuses spaces in parameter names, so "header cut short" becomes
        // header_cut_short.
        std::string name = param.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(PictureStripLoad, AFileThatCannotBeOpenedIsNamedInTheFault) {
    auto buffer = std::make_unique<PictureBuffer>();
    const vorn::test::TempDir folder;
    const auto directory = folder.path();
    // One path does not exist and the other is a directory, which some standard libraries open
    // without complaint and fail only on reading. Both must end in the same kind of fault.
    for (const auto& path : {directory / "vorn_99.dat", directory}) {
        try {
            loadPictureStrip(path, *buffer);
            // This records the failure without leaving the loop, so the second path is still
            // tried.
            ADD_FAILURE() << path << " loaded";
        } catch (const FatalError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path.string() + ": "));
        }
    }
}

}  // namespace
}  // namespace vorn::test
