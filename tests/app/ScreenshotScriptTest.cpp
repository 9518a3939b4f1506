// The screenshot script runs the game headless through all three pictures and leaves a
// 640 x 480 PNG of each, with a few players in the rankings.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// These are the screenshots of the README: to refresh them, run this test with
// VORN_SCREENSHOT_DIR set to docs/screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scores/HighScoreFile.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

int bigEndian32(const std::vector<uint8_t>& bytes, std::size_t at) {
    return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
}

// Five players of this month (the headless date is in May) and of all time, sound on.
HighScoreTable sampleTable() {
    HighScoreTable table;
    table.soundSetting = 2;
    table.storedMonth = "05";
    const struct {
        const char* name;
        int32_t level;
        int32_t best;
        int32_t month;
    } players[] = {{"MIRA", 4, 64318, 41275},
                   {"JONAS", 3, 40726, 28093},
                   {"TEODORA", 3, 33159, 17342},
                   {"BEN", 2, 19084, 9561},
                   {"ALEXANDER", 2, 8433, 3207}};
    int row = 1;
    for (const auto& player : players) {
        HighScoreEntry& entry = table.row(row++);
        entry.name = player.name;
        entry.savedLevel = player.level;
        entry.bestScore = player.best;
        entry.monthName = player.name;
        entry.monthScore = player.month;
    }
    return table;
}

void keepShots(const fs::path& directory) {
    const char* keep = std::getenv("VORN_SCREENSHOT_DIR");
    if (keep == nullptr || *keep == '\0') {
        return;
    }
    for (const char* name : {"title.png", "result.png", "board.png"}) {
        fs::copy_file(directory / name, fs::path(keep) / name,
                      fs::copy_options::overwrite_existing);
    }
}

TEST(ScreenshotScript, WritesAShotOfEachPicture) {
    const fs::path directory = fs::temp_directory_path() / "vorn-screenshot-script";
    fs::remove_all(directory);
    fs::create_directories(directory);
    writeHighScoreFile(directory / "vorn.hsc", sampleTable());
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
    keepShots(directory);
    fs::remove_all(directory);
}

}  // namespace
}  // namespace vorn
