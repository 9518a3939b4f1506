// FM chip access: the ports from BLASTER and the register writes the game makes.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/Wait.h"
#include "sound/DroPlayback.h"
#include "sound/SoundFixture.h"
#include "support/TempDir.h"

namespace vorn {
namespace {

using test::registerWrites;

struct BlasterCase {
    const char* label;
    std::optional<std::string> blaster;
    int32_t basePort;
};

void PrintTo(const BlasterCase& c, std::ostream* out) {
    *out << c.label;
}

class BlasterValue : public testing::TestWithParam<BlasterCase> {};

TEST_P(BlasterValue, GivesTheBasePort) {
    const std::optional<std::string>& blaster = GetParam().blaster;
    EXPECT_EQ(
        fmBasePortFromBlaster(blaster ? std::optional<std::string_view>(*blaster) : std::nullopt),
        GetParam().basePort);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlasterValue,
    testing::Values(
        BlasterCase{"Unset", std::nullopt, 544}, BlasterCase{"Empty", "", 544},
        BlasterCase{"A220", "A220 I5 D1 T4", 544}, BlasterCase{"A240", "A240 I7 D1 T6", 576},
        BlasterCase{"LowerCaseA", "a220 I5", 544}, BlasterCase{"NoA", "I5 D1 T4", 544},
        BlasterCase{"EndsInA", "I5 D1 T4 A", 544},
        BlasterCase{"LastOfTwoACounts", "A220 I5 D1 A240 T6", 576},
        BlasterCase{"ZeroMeansDefault", "A000 I5", 544},
        BlasterCase{"FewerThanThreeCharacters", "A2", 2},
        BlasterCase{"ThreeCharactersAtMost", "A2405", 576},
        BlasterCase{"HexDigitsOfEitherCase", "A2a0", 0x2A0},
        BlasterCase{"DigitsUpToANonDigit", "A22 I5", 0x22},
        // A sign or a 0x prefix is no digit.
        BlasterCase{"MinusIsNoDigit", "A-20 I5", 544}, BlasterCase{"PlusIsNoDigit", "A+20", 544},
        BlasterCase{"PrefixIsNoDigit", "A0x2", 544},
        // Any length is read the same way.
        BlasterCase{"TenThousandCharactersEndingInA240", std::string(9'996, 'x') + "A240", 576},
        BlasterCase{"TenThousandCharactersAfterA240", "A240" + std::string(9'996, ' '), 576}),
    [](const testing::TestParamInfo<BlasterCase>& param) { return param.param.label; });

class BlasterEnvironment : public test::SoundGame {
protected:
    void TearDown() override { unsetenv("BLASTER"); }
};

TEST_F(BlasterEnvironment, SetsTheSelectAndDataPortsBesideTheBase) {
    setenv("BLASTER", "A240 I7 D1 T6", 1);
    findFmBasePort(game);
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
    writeFmRegister(game, 0xB0, 0);
    EXPECT_GE(platform.monotonicNs() - beforeNs, FmCard::selectSettleNs + FmCard::dataSettleNs);
    game.sound.card.reset();
}

using FmChipWrites = test::SoundGame;

TEST_F(FmChipWrites, OnlyTheLowBytesReachTheChipAndEachWriteIsTraced) {
    std::vector<std::string> trace;
    platform.setTraceSink([&](double, std::string_view line) { trace.emplace_back(line); });
    writeFmRegister(game, 0x1A0, 16000);  // 16000 = 0x3E80
    EXPECT_EQ(ports.writes, registerWrites({{0xA0, 0x80}}));
    EXPECT_EQ(trace, std::vector<std::string>{"fm 160 128"});
}

TEST_F(FmChipWrites, ClearingWritesZeroToRegisters0To224InOrder) {
    clearFmRegisters(game);
    ASSERT_EQ(ports.writes.size(), 225u);
    for (int reg = 0; reg <= 224; ++reg) {
        EXPECT_EQ(ports.writes[reg].reg, reg);
        EXPECT_EQ(ports.writes[reg].value, 0);
    }
}

TEST_F(FmChipWrites, SilencingKeysOffVoices0To2) {
    silenceFmVoices(game);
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
    platform.detachPortDevice(&ports);
    installFmCard(game, options);
    const int64_t firstNs = platform.monotonicNs();
    writeFmRegister(game, 0xA0, 0x41);
    writeFmRegister(game, 0xB0, 0x2E);
    waitSeconds(platform, 0.2);
    const double silencedMs = static_cast<double>(platform.monotonicNs() - firstNs) / 1e6;
    silenceFmVoices(game);
    game.sound.card.reset();
    const auto played = test::playBack(path);
    ASSERT_EQ(played.size(), 5u);
    EXPECT_EQ(played[0], (test::TimedWrite{0, 0xA0, 0x41}));
    EXPECT_EQ(played[1], (test::TimedWrite{0, 0xB0, 0x2E}));
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(played[i].reg, static_cast<int>(0xB0 + i - 2));
        EXPECT_EQ(played[i].value, 0);
        EXPECT_NEAR(static_cast<double>(played[i].timeMs), silencedMs, 1.0);
    }
}

}  // namespace
}  // namespace vorn
