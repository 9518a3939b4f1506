// The key buffer and the F4 quit binding, including a closed window.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "support/ScreenText.h"
#include "support/Scripts.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

using test::scriptOptions;

std::string drainKeys(Platform& platform) {
    std::string codes;
    while (const auto key = platform.readKey()) {
        codes += key->code == 0 ? '#' : static_cast<char>(key->code);
    }
    return codes;
}

// Polls until the virtual clock passes `seconds`.
void pollUntil(Platform& platform, double seconds) {
    // A timed wait, as the game's: it reads the clock, so it cannot sleep past a tick.
    while (platform.monotonicNs() < static_cast<int64_t>(seconds * 1e9)) {
        platform.timeOfDay();
        platform.mouseRead();
    }
}

TEST(KeyBuffer, KeepsOrderAndExtendedKeysReadAsCodeZero) {
    HeadlessPlatform platform(
        scriptOptions("key a\nkey F1\nkey ENTER\nkey UP\nkey SPACE\nwait 1\n"));
    pollUntil(platform, 0.1);
    const auto first = platform.readKey();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->code, 'a');
    const auto f1 = platform.readKey();
    ASSERT_TRUE(f1);
    EXPECT_EQ(f1->code, 0);
    EXPECT_EQ(f1->scan, scan::F1);
    EXPECT_EQ(drainKeys(platform), "\r# ");
    EXPECT_FALSE(platform.readKey());
}

TEST(KeyBuffer, HoldsFifteenKeysAndFlushEmptiesIt) {
    HeadlessPlatform platform(scriptOptions("type abcdefghijklmnopqrst\nkey x\nkey y\nwait 1\n"));
    pollUntil(platform, 2.0);
    EXPECT_EQ(drainKeys(platform), "abcdefghijklmno");

    HeadlessPlatform other(scriptOptions("type hello\nwait 1\n"));
    pollUntil(other, 1.0);
    other.flushKeys();
    EXPECT_FALSE(other.readKey());
}

TEST(QuitBinding, F4WithTheBindingOnThrowsFromTheNextPoll) {
    HeadlessPlatform platform(scriptOptions("key a\nkey F4\nwait 1\n"));
    platform.setQuitBinding(true);
    EXPECT_THROW(platform.mouseRead(), QuitRequest);
    EXPECT_EQ(drainKeys(platform), "a") << "F4 never reaches the buffer";
    EXPECT_NO_THROW(pollUntil(platform, 0.5)) << "one press, one request";
}

TEST(QuitBinding, F4WhileTheBindingIsOffIsLost) {
    HeadlessPlatform platform(scriptOptions("key F4\nwait 1\n"));
    platform.setQuitBinding(true);
    {
        QuitBindingOff saving(platform);
        EXPECT_NO_THROW(platform.readKey());
    }
    EXPECT_TRUE(platform.quitBinding()) << "the guard restored the binding";
    EXPECT_NO_THROW(pollUntil(platform, 0.5));
    EXPECT_FALSE(platform.readKey());
}

TEST(QuitBinding, BindingOffFromTheStartStillDropsF4) {
    HeadlessPlatform platform(scriptOptions("key F4\nwait 1\n"));
    EXPECT_NO_THROW(platform.readKey());
    platform.setQuitBinding(true);
    EXPECT_NO_THROW(pollUntil(platform, 0.5));
}

// The end of a script closes the window; the request waits while the binding is off.
TEST(QuitBinding, AWindowCloseWaitsUntilTheBindingIsOn) {
    HeadlessPlatform platform(scriptOptions("wait 0.2\n"));
    platform.setQuitBinding(false);
    pollUntil(platform, 1.0);
    platform.setQuitBinding(true);
    EXPECT_THROW(platform.mouseRead(), QuitRequest);
}

}  // namespace
}  // namespace vorn::test
