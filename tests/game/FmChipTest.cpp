// FM chip access: the ports BLASTER sets and the register writes the game makes.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "game/SoundFixture.h"
#include "platform/Wait.h"
#include "sound/DroPlayback.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

using test::registerWrites;

class BlasterEnvironment : public test::SoundGame {
protected:
    // The variable belongs to the whole process, so it is removed after each test, even one cut
    // short by a failed ASSERT. Otherwise a later test would inherit its ports.
    void TearDown() override { unsetenv("BLASTER"); }
};

TEST_F(BlasterEnvironment, SetsTheSelectAndDataPortsBesideTheBase) {
    setenv("BLASTER", "A240 I7 D1 T6", 1);
    findFmBasePort(game);
    // A240 is read as hexadecimal: 0x240 is 576, and the select and data ports lie 8 and 9 above
    // it, at 584 and 585. With the variable gone, the second call must replace these with 0x228
    // and 0x229, not keep them.
    EXPECT_EQ(game.sound.fmBasePort, 576);
    EXPECT_EQ(game.sound.fmSelectPort, 584);
    EXPECT_EQ(game.sound.fmDataPort, 585);
    unsetenv("BLASTER");
    findFmBasePort(game);
    EXPECT_EQ(game.sound.fmSelectPort, 552);
    EXPECT_EQ(game.sound.fmDataPort, 553);
}

// A value of any length sets the ports, with no message: start-up goes on.
TEST_F(BlasterEnvironment, ATenThousandCharacterValueStillSetsThePorts) {
    // One port field stands before the long filler and another after it. The expected 584 is 0x240
    // + 8, so the value has to be read to its end and the last field wins.
    setenv("BLASTER", ("A220 I5 D1 " + std::string(9'978, 'T') + " A240 D1").c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(findFmBasePort(game));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(game.sound.fmSelectPort, 584);
    EXPECT_EQ(game.sound.fmDataPort, 585);
}

TEST_F(BlasterEnvironment, TheCardListensWhereverBlasterPutsIt) {
    setenv("BLASTER", "A240 I7 D1 T6", 1);
    findFmBasePort(game);
    installFmCard(game, SoundOptions{});
    ASSERT_TRUE(game.sound.card);
    EXPECT_EQ(game.sound.card->selectPort(), 584);
    EXPECT_EQ(game.sound.card->dataPort(), 585);
    // Each write holds the bus for the chip's settle times.
    const int64_t beforeNs = platform.monotonicNs();
    // The write itself has to move the platform's clock on, by at least the select and data settle
    // times together.
    writeFmRegister(game, 0xB0, 0);
    EXPECT_GE(platform.monotonicNs() - beforeNs, FmCard::selectSettleNs + FmCard::dataSettleNs);
    game.sound.card.reset();
}

using FmChipWrites = test::SoundGame;

TEST_F(FmChipWrites, OnlyTheLowBytesReachTheChipAndEachWriteIsTraced) {
    std::vector<std::string> trace;
    platform.setTraceSink([&](double, std::string_view line) { trace.emplace_back(line); });
    writeFmRegister(game, 0x1A0, 16000);  // 16000 = 0x3E80
    // The register 0x1A0 is cut to 0xA0 and the value to 0x80. The trace shows the same pair in
    // decimal, 160 and 128.
    EXPECT_EQ(ports.writes, registerWrites({{0xA0, 0x80}}));
    EXPECT_EQ(trace, std::vector<std::string>{"fm 160 128"});
}

TEST_F(FmChipWrites, ClearingWritesZeroToRegisters0To224InOrder) {
    clearFmRegisters(game);
    // Stops here on a wrong count, since the loop below indexes up to 224.
    ASSERT_EQ(ports.writes.size(), 225u);
    for (int reg = 0; reg <= 224; ++reg) {
        EXPECT_EQ(ports.writes[reg].reg, reg);
        EXPECT_EQ(ports.writes[reg].value, 0);
    }
}

TEST_F(FmChipWrites, SilencingKeysOffVoices0To2) {
    silenceFmVoices(game);
    // Bit 5 of these registers is the key-on bit, so writing zero releases the voice; it clears
    // the octave and the high pitch bits too.
    EXPECT_EQ(ports.writes, registerWrites({{0xB0, 0}, {0xB1, 0}, {0xB2, 0}}));
}

class FmCardInstall : public test::SoundGame {};

TEST_F(FmCardInstall, AnUnknownCoreIsAnErrorThatNamesTheChoices) {
    SoundOptions options;
    options.oplCore = "ymf262";
    try {
        installFmCard(game, options);
        FAIL() << "no error";
    } catch (const FatalError& error) {
        EXPECT_NE(std::string(error.what()).find("ymf262"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("nuked, mame"), std::string::npos);
    }
}

TEST_F(FmCardInstall, CaptureRecordsTheGamesWritesWhenTheCardGoesAway) {
    const test::TempDir folder;
    const auto path = folder / "capture.dro";
    SoundOptions options;
    options.captureDroPath = path.string();
    options.noSound = true;
    // Takes the fixture's own port recorder off the platform before the card goes in, as this test
    // reads the writes back from the capture instead.
    platform.detachPortDevice(&ports);
    installFmCard(game, options);
    const int64_t firstNs = platform.monotonicNs();
    writeFmRegister(game, 0xA0, 0x41);
    writeFmRegister(game, 0xB0, 0x2E);
    waitSeconds(platform, 0.2);
    // Read before the voices are silenced, so it gives the time expected for the three key-offs,
    // counted from the first write.
    const double silencedMs = static_cast<double>(platform.monotonicNs() - firstNs) / 1e6;
    silenceFmVoices(game);
    // The capture is complete only once the card is destroyed, so this has to come before the
    // playback.
    game.sound.card.reset();
    const auto played = test::playBack(path);
    ASSERT_EQ(played.size(), 5u);
    EXPECT_EQ(played[0], (test::TimedWrite{0, 0xA0, 0x41}));
    EXPECT_EQ(played[1], (test::TimedWrite{0, 0xB0, 0x2E}));
    for (std::size_t i = 2; i < 5; ++i) {
        // Entries 2 to 4 are the key-offs: i = 2 gives 0xB0 and i = 4 gives 0xB2.
        EXPECT_EQ(played[i].reg, static_cast<int>(0xB0 + i - 2));
        EXPECT_EQ(played[i].value, 0);
        EXPECT_NEAR(static_cast<double>(played[i].timeMs), silencedMs, 1.0);
    }
}

}  // namespace
}  // namespace vorn::test
