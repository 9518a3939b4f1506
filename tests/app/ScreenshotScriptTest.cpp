// The screenshot script runs the game headless through all three pictures and leaves a
// 640 x 480 PNG of each.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vorn {
namespace {

namespace fs = std::filesystem;

int bigEndian32(const std::vector<uint8_t>& bytes, std::size_t at) {
    return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
}

TEST(ScreenshotScript, WritesAShotOfEachPicture) {
    const fs::path directory = fs::temp_directory_path() / "vorn-screenshot-script";
    fs::remove_all(directory);
    fs::create_directories(directory);
    const std::string command = "cd '" + directory.string() +
                                "' && '" VORN_BINARY "' --headless --script '" VORN_TEST_SOURCE_DIR
                                "/app/screenshots.script' > run.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (directory / "run.log");
    for (const char* name : {"title.png", "result.png", "board.png"}) {
        std::ifstream in(directory / name, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        ASSERT_GT(bytes.size(), 24u) << name;
        EXPECT_EQ(bytes[1], 'P') << name;
        EXPECT_EQ(bigEndian32(bytes, 16), 640) << name;
        EXPECT_EQ(bigEndian32(bytes, 20), 480) << name;
    }
    fs::remove_all(directory);
}

}  // namespace
}  // namespace vorn
