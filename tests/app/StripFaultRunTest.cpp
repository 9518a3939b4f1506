// The game run with damaged picture data: it stops with a line on stderr that names the
// file and the fault, and exits with status 1.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pictures/PictureLayout.h"
#include "pictures/PictureStrip.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Runs the real program on a private copy of the picture data in which one strip is missing or
// replaced. The fixture copies the strips of all three pictures and writes a short script; the
// test then damages the strip its StripFault names, starts the program and checks the exit status,
// stderr and the folder left behind. As only one strip is damaged, the message can be tied to it.
struct StripFault {
    const char* what;
    const char* file;
    // An empty vector differs from none: it leaves a file of zero bytes.
    std::optional<std::vector<uint8_t>> bytes;  // none: the file is missing
    const char* message;                        // what the line on stderr says
};

void PrintTo(const StripFault& fault, std::ostream* out) {
    *out << fault.what;
}

class StripFaultRun : public ::testing::TestWithParam<StripFault> {
protected:
    void SetUp() override {
        fs::create_directories(directory_ / "data");
        for (const Picture which :
             {Picture::titlePicture, Picture::boardPicture, Picture::resultPicture}) {
            for (const auto name : pictureLayout(which).stripFiles) {
                fs::copy_file(fs::path(VORN_DATA_DIR) / name, directory_ / "data" / name);
            }
        }
        // The temporary stream closes at the end of the statement, so the script is on disk before
        // the program starts.
        std::ofstream(directory_ / "title.script") << "until Menu\nkey F4\n";
    }
    // Must stay above directory_, which is initialised from it; members are set up in the order
    // they are declared.
    vorn::test::TempDir folder_;
    fs::path directory_ = folder_.path();
};

TEST_P(StripFaultRun, StopsWithTheFileAndTheFaultOnStderr) {
    const StripFault& fault = GetParam();
    const fs::path strip = directory_ / "data" / fault.file;
    // Removed in every case; the cases with bytes then write the file anew.
    fs::remove(strip);
    if (fault.bytes) {
        std::ofstream(strip, std::ios::binary)
            .write(reinterpret_cast<const char*>(fault.bytes->data()),
                   static_cast<std::streamsize>(fault.bytes->size()));
    }
    // The relative "data" is why the messages read "data/vorn_13.dat". --save-dir "." puts
    // vorn.hsc in directory_, where the last check looks; without it a headless run keeps its
    // scores elsewhere and that check would prove nothing.
    const test::ChildRun run =
        test::runChild(VORN_BINARY, {.arguments = {"--headless", "--script", "title.script",
                                                   "--data-dir", "data", "--save-dir", "."},
                                     .workDir = directory_});
    ASSERT_NE(run.exitStatus, -1);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.errors, HasSubstr(fault.message)) << run.errors;
    // Every strip is checked at start-up, before the score file is first written.
    EXPECT_FALSE(fs::exists(directory_ / "vorn.hsc"));
}

// Builds a header with no image after it. The length goes low byte first: 38404 is 0x9604, stored
// as 0x04, 0x96. It must fit in two bytes, as higher bits are dropped.
std::vector<uint8_t> stripHeader(uint8_t signature, int lengthBytes) {
    return {signature,
            0,
            0xA0,
            0,
            0,
            static_cast<uint8_t>(lengthBytes & 0xFF),
            static_cast<uint8_t>(lengthBytes >> 8)};
}

// No header here has image data behind it, so the messages also fix the order of the checks: the
// signature and the 40000-byte size must be reported before the missing data is.
INSTANTIATE_TEST_SUITE_P(
    DamagedData, StripFaultRun,
    ::testing::Values(StripFault{"missing", "vorn_11.dat", {}, "vorn: cannot find vorn_11.dat"},
                      StripFault{"not_a_strip", "vorn_13.dat", stripHeader(0x89, 38404),
                                 "data/vorn_13.dat: not a picture strip (first byte is not 0xFD)"},
                      StripFault{"truncated", "vorn_14.dat", stripHeader(0xFD, 38404),
                                 "data/vorn_14.dat: truncated"},
                      StripFault{"too_long", "vorn_12.dat", stripHeader(0xFD, 40000),
                                 "data/vorn_12.dat: image of 40000 bytes does not fit"},
                      // Strips of the pictures shown only later, in a match and after it.
                      StripFault{"board_missing", "vorn_22.dat", {}, "cannot find vorn_22.dat"},
                      StripFault{"result_empty", "vorn_31.dat", std::vector<uint8_t>{},
                                 "data/vorn_31.dat: too short for a picture strip header"}),
    [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace vorn::test
