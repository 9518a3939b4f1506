// F12: numbered screenshots in the save directory that never reach the game.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Screenshot.h"
#include "support/ScreenText.h"
#include "support/Scripts.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

using test::readPng;
using test::scriptOptions;

// Paints a known picture, shows the cursor over it and reads keys until the script ends;
// returns the keys the game was given.
std::string runPaintedScreen(HeadlessPlatform& platform) {
    std::string keys;
    platform.run([&] {
        Screen& screen = platform.screen();
        // Attribute 3 gets a colour with three different channels, so swapped channels would show
        // in the PNG.
        screen.setPaletteEntry(3, 0, 63, 16);
        screen.fillBox(0, 0, 639, 479, 3);
        screen.setPixel(639, 479, 0);
        platform.mouseReset();
        // The counter goes from -1 after the reset to 0, which makes the cursor visible and gives
        // the screenshot something to leave out.
        platform.mouseShow();
        // The end of the script closes the window, but QuitRequest is thrown only while the
        // binding is on. Without this line the loop below would not end.
        platform.setQuitBinding(true);
        try {
            while (true) {
                if (const auto key = platform.readKey()) {
                    // Keys with code 0 are recorded as '#', so an extended key that got through
                    // would show up in the result.
                    keys += key->code == 0 ? '#' : static_cast<char>(key->code);
                }
            }
        } catch (const QuitRequest&) {
        }
        return 0;
    });
    return keys;
}

class Screenshots : public ::testing::Test {
protected:
    HeadlessOptions options(const std::string& script) const {
        HeadlessOptions o = scriptOptions(script);
        o.files.saveDir = dir;
        return o;
    }

    // Must stay above dir: members are initialised in declaration order, and dir takes its path
    // from folder.
    const test::TempDir folder;
    const std::filesystem::path dir = folder.path();
};

TEST_F(Screenshots, F12WritesTheFirstFreeNumberAndNeverReachesTheGame) {
    // Takes number 1, so the first screenshot has to move on to 0002 and leave this file as it is.
    std::ofstream(dir / "vorn-0001.png") << "the player's own file";
    HeadlessPlatform platform(
        options("move 100 100\nkey a\nkey F12\nwait 0.1\nkey F12\nkey b\nwait 0.1\n"));
    std::vector<std::string> trace;
    platform.setTraceSink([&](double, std::string_view line) { trace.emplace_back(line); });

    EXPECT_EQ(runPaintedScreen(platform), "ab");
    std::ifstream kept(dir / "vorn-0001.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the player's own file");
    EXPECT_EQ(trace,
              (std::vector<std::string>{"screenshot vorn-0002.png", "screenshot vorn-0003.png"}));

    int width = 0;
    int height = 0;
    const auto pixels = readPng(dir / "vorn-0002.png", width, height);
    // Asserted, not just expected, because the lookups below index up to the last pixel.
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // Palette channels are scaled from 0..63 to 0..255: 63 becomes 0xFF and 16 becomes 65, or
    // 0x41. The pointer was moved to this very pixel before the F12.
    EXPECT_EQ(pixels[100 * 640 + 100], 0x00FF41u) << "no cursor: the palette colour of attribute 3";
    EXPECT_EQ(pixels[479 * 640 + 639], 0x000000u);
    EXPECT_TRUE(std::filesystem::exists(dir / "vorn-0003.png"));
}

TEST_F(Screenshots, AnUnwritableSaveDirectoryLeavesTheGameRunning) {
    HeadlessOptions o = options("key F12\nkey c\nwait 0.1\n");
    // The directory is never created, so the write must fail; the game still gets its next key,
    // and the platform reports no failure.
    o.files.saveDir = dir / "missing";
    HeadlessPlatform platform(o);
    EXPECT_EQ(runPaintedScreen(platform), "c");
    EXPECT_TRUE(platform.failure().empty()) << platform.failure();
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(Screenshots, NumbersEndAt9999AndAFullFolderSaysSo) {
    // Leaves 9999 as the only free name. The first save below takes it, and the second finds none
    // and must return an empty path with the reason.
    for (int number = 1; number <= 9998; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "vorn-%04d.png", number);
        std::ofstream(dir / name).put('x');
    }
    const Screen screen;
    const ScreenshotResult last = saveNumberedScreenshot(screen, dir);
    EXPECT_EQ(last.path, dir / "vorn-9999.png") << last.fault;

    const ScreenshotResult none = saveNumberedScreenshot(screen, dir);
    EXPECT_TRUE(none.path.empty());
    EXPECT_EQ(none.fault,
              "every name from vorn-0001.png to vorn-9999.png is taken in " + dir.string());
}

}  // namespace
}  // namespace vorn::test
