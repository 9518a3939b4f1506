// The OPL capture: the file layout, the delay codes, and that a standard player reads it.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <adplug/adplug.h>
#include <adplug/opl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "sound/DroWriter.h"

namespace vorn {
namespace {

constexpr int64_t nsPerMs = 1'000'000;

struct TimedWrite {
    int64_t timeMs;
    int reg;
    int value;
    bool operator==(const TimedWrite&) const = default;
};

// An OPL that only records what a player writes, with the player's time in milliseconds.
class RecordingOpl : public Copl {
public:
    void write(int reg, int val) override {
        writes.push_back({static_cast<int64_t>(nowMs), reg, val});
    }
    void init() override {}
    double nowMs = 0;
    std::vector<TimedWrite> writes;
};

class DroCapture : public testing::Test {
protected:
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("vorn-dro-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dro");
    void TearDown() override { std::filesystem::remove(path); }

    std::vector<uint8_t> bytes() const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<TimedWrite> playBack() const {
        RecordingOpl opl;
        std::unique_ptr<CPlayer> player(CAdPlug::factory(path.string(), &opl));
        if (!player) {
            ADD_FAILURE() << "the player did not accept the capture";
            return {};
        }
        opl.writes.clear();  // whatever the player wrote while loading
        for (int tick = 0; tick < 100000 && player->update(); ++tick) {
            opl.nowMs += 1000.0 / player->getrefresh();
        }
        return opl.writes;
    }
};

uint32_t littleEndian(const std::vector<uint8_t>& b, std::size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | b.at(at + static_cast<std::size_t>(i));
    }
    return value;
}

TEST_F(DroCapture, HeaderDescribesAnInterleavedUncompressedOpl2Capture) {
    {
        DroWriter writer(path);
        writer.write(5 * nsPerMs, 0xB0, 0x20);
        writer.write(8 * nsPerMs, 0xB0, 0x00);
    }
    const auto b = bytes();
    ASSERT_GE(b.size(), 26u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "DBRAWOPL");
    EXPECT_EQ(littleEndian(b, 8, 2), 2u);  // version 2.0
    EXPECT_EQ(littleEndian(b, 10, 2), 0u);
    EXPECT_EQ(littleEndian(b, 12, 4), 3u);  // two writes and one delay
    EXPECT_EQ(littleEndian(b, 16, 4), 3u);  // milliseconds from the first write to the last
    EXPECT_EQ(b[20], 0);                    // OPL2
    EXPECT_EQ(b[21], 0);
    EXPECT_EQ(b[22], 0);
    const uint8_t tableSize = b[25];
    EXPECT_EQ(b.size(), 26u + tableSize + 3 * 2);
    EXPECT_LT(tableSize, 128);
    EXPECT_NE(b[23], b[24]);
    EXPECT_GE(b[23], tableSize);
    EXPECT_GE(b[24], tableSize);
}

TEST_F(DroCapture, AStandardPlayerReadsBackEveryWriteAtItsMillisecond) {
    const std::vector<TimedWrite> written = {
        {0, 0x20, 0xC2},   {0, 0xA0, 0x41},    {0, 0xB0, 0x2E},
        {1, 0xE5, 0x03},   {40, 0xA0, 0x65},   {300, 0xBD, 0x00},
        {300, 0x01, 0x20}, {1500, 0xB0, 0x00}, {70000, 0xC8, 0x0F},
    };
    {
        DroWriter writer(path);
        for (const TimedWrite& w : written) {
            // A fraction of a millisecond later still belongs to the same millisecond.
            writer.write(w.timeMs * nsPerMs + 400'000, static_cast<uint8_t>(w.reg),
                         static_cast<uint8_t>(w.value));
        }
    }
    EXPECT_EQ(playBack(), written);
}

TEST_F(DroCapture, LeavesOutTimerAndNonexistentRegisters) {
    {
        DroWriter writer(path);
        writer.write(0, 0x02, 0xFF);  // timer 1
        writer.write(0, 0x04, 0x80);  // timer control
        writer.write(0, 0x06, 0x00);  // not a register of the chip
        writer.write(0, 0x36, 0x00);
        writer.write(0, 0xA9, 0x00);
        writer.write(0, 0xF6, 0x00);
        writer.write(0, 0xF5, 0x01);  // the last waveform register
    }
    EXPECT_EQ(playBack(), (std::vector<TimedWrite>{{0, 0xF5, 0x01}}));
}

TEST_F(DroCapture, FlushMakesTheFileCompleteWhileRecordingGoesOn) {
    DroWriter writer(path);
    writer.write(0, 0xB0, 0x20);
    writer.write(2 * nsPerMs, 0xB0, 0x00);
    writer.flush();
    EXPECT_EQ(playBack(), (std::vector<TimedWrite>{{0, 0xB0, 0x20}, {2, 0xB0, 0x00}}));
}

TEST(DroWriterFailure, AnUnwritablePathIsAFatalError) {
    EXPECT_ANY_THROW(DroWriter("/nonexistent-dir/capture.dro"));
}

}  // namespace
}  // namespace vorn
