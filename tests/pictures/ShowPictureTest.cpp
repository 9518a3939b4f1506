// showPicture on the headless platform: the wait, the strips, the palette, the frame lines,
// and what a damaged or missing strip leaves behind.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "artwork/Artwork.h"
#include "pictures/Picture.h"
#include "pictures/PictureLayout.h"
#include "pictures/PictureStrip.h"
#include "platform/Font.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// A data directory of its own with the twelve generated strips, which a test may damage.
class ShowPictureTest : public ::testing::Test {
protected:
    // Runs before each test, so damage done to a strip by one test is not seen by the next. The
    // files are in place before the platform is pointed at their directory.
    void SetUp() override {
        for (const Picture which :
             {Picture::titlePicture, Picture::boardPicture, Picture::resultPicture}) {
            for (const auto name : pictureLayout(which).stripFiles) {
                fs::copy_file(fs::path(VORN_DATA_DIR) / name, dataDir_ / name);
            }
        }
        HeadlessOptions options;
        options.files.dataDirOverride = dataDir_;
        platform_ = std::make_unique<HeadlessPlatform>(options);
    }

    // Truncating matters when the new file is shorter than the old: otherwise the old tail would
    // stay and a cut strip would look complete.
    void replaceStrip(std::string_view name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(dataDir_ / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // Gives the fault's text, or an empty string when the picture was shown, which then fails a
    // caller looking for a file name.
    std::string showFault(Picture which) {
        try {
            showPicture(*platform_, which);
        } catch (const FatalError& error) {
            return error.what();
        }
        return "";
    }

    Screen& screen() { return platform_->screen(); }

    // Must stay above dataDir_, whose initialiser calls path() on it: members are initialised in
    // the order they are declared. The platform comes last and so is destroyed before the folder.
    vorn::test::TempDir folder_;
    fs::path dataDir_ = folder_.path();
    std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(ShowPictureTest, ShowsEachPictureWithItsPaletteAndFrame) {
    for (const Picture which :
         {Picture::titlePicture, Picture::boardPicture, Picture::resultPicture}) {
        const PictureLayout& layout = pictureLayout(which);
        // The expected pixels are drawn afresh here and not read from the strips, so a strip that
        // no longer matches the artwork fails too.
        const art::Canvas drawn = art::drawPicture(which, font437);
        screen().fillBox(0, 0, 639, 479, 4);  // the stones of an earlier match
        showPicture(*platform_, which);
        for (int y = 0; y < Screen::height; ++y) {
            for (int x = 0; x < Screen::width; ++x) {
                // The frame lines cover the top row and the two leftmost columns, on top of
                // whatever the picture has there.
                const bool frame = y == 0 || x <= 1;
                // ASSERT stops at the first wrong pixel. EXPECT could print a message for each of
                // the 307,200.
                ASSERT_EQ(screen().pixel(x, y), frame ? layout.frameAttribute : drawn.at(x, y))
                    << layout.stripFiles[0] << " at " << x << "," << y;
            }
        }
        for (const PaletteStep& step : layout.palette) {
            EXPECT_EQ(screen().paletteEntry(step.attribute), step.colour)
                << layout.stripFiles[0] << " attribute " << step.attribute;
        }
    }
}

TEST_F(ShowPictureTest, WaitsMoreThanAThirdOfASecondFirst) {
    const double before = platform_->timeOfDay();
    showPicture(*platform_, Picture::boardPicture);
    // The clock moves in ticks of about 0.055 s, so the wait has to span six of them (0.33 s).
    // Five would give only 0.275 s.
    EXPECT_GT(platform_->timeOfDay() - before, 0.3);
}

TEST_F(ShowPictureTest, ADamagedStripStopsWithTheScreenStillBlack) {
    // The header is valid and nothing follows it, so the fault comes from reading the image and
    // not from the signature.
    replaceStrip("vorn_23.dat", {0xFD, 0, 0, 0, 0, 0x99, 0x9A});  // 39,577 bytes promised
    // Makes one entry white beforehand. Without it the loop below could pass merely because the
    // palette had never been set.
    screen().setPaletteEntry(15, 63, 63, 63);
    const std::string fault = showFault(Picture::boardPicture);
    EXPECT_THAT(fault, HasSubstr("vorn_23.dat: truncated"));
    for (int attribute = 0; attribute < 16; ++attribute) {
        EXPECT_EQ(screen().paletteEntry(attribute), PaletteEntry{}) << attribute;
    }
    const art::Canvas drawn = art::drawPicture(Picture::boardPicture, font437);
    // Each strip covers 120 rows: row 239 is the last of strip 2 and row 300 lies in strip 3. The
    // strips ahead of the damaged one are therefore already in the screen buffer, hidden by the
    // black palette.
    EXPECT_EQ(screen().pixel(100, 239), drawn.at(100, 239)) << "strip 2 was drawn";
    EXPECT_EQ(screen().pixel(100, 300), 0) << "strip 3 stays cleared";
}

TEST_F(ShowPictureTest, AMissingStripIsNamed) {
    fs::remove(dataDir_ / "vorn_31.dat");
    EXPECT_THAT(showFault(Picture::resultPicture), HasSubstr("vorn_31.dat"));
}

TEST_F(ShowPictureTest, ANarrowStripLeavesTheRestOfItsRowsCleared) {
    // A 320 x 120 block with every pixel attribute 15.
    const int lengthBytes = static_cast<int>(imageBlockBytes(320, 120));
    // 320 is 0x0140, so its bytes are 0x40 and 0x01. The height 120 fits in the low byte.
    std::vector<uint8_t> narrow = {stripSignature,
                                   0,
                                   0,
                                   0,
                                   0,
                                   static_cast<uint8_t>(lengthBytes & 0xFF),
                                   static_cast<uint8_t>(lengthBytes >> 8),
                                   320 & 0xFF,
                                   320 >> 8,
                                   120,
                                   0};
    // Only the bytes behind the first 11 are added, so header and size stay as written. With every
    // bit set, all four bits of each pixel are 1, which is attribute 15.
    narrow.resize(static_cast<std::size_t>(stripHeaderBytes + lengthBytes), 0xFF);
    replaceStrip("vorn_22.dat", narrow);
    showPicture(*platform_, Picture::boardPicture);
    // vorn_22.dat fills rows 120 to 239. Column 319 is the last one the block reaches and column
    // 320 the first it leaves alone. The last check looks at the far corner of the same strip.
    EXPECT_EQ(screen().pixel(319, 150), 15);
    EXPECT_EQ(screen().pixel(320, 150), 0);
    EXPECT_EQ(screen().pixel(639, 239), 0);
}

}  // namespace
}  // namespace vorn::test
