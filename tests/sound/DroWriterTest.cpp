// The OPL capture: the file layout, the delay codes, and that a standard player reads it.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "sound/DroPlayback.h"
#include "sound/DroWriter.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

// Records register writes into a capture file, then checks the file in two ways: byte by byte
// against the expected header, and by playing it back and comparing the writes and their times.
// Times go in as nanoseconds and come back as milliseconds. A capture is read only after its
// writer is destroyed or flushed.
constexpr int64_t nsPerMs = 1'000'000;

using test::TimedWrite;

class DroCapture : public testing::Test {
protected:
    const test::TempDir folder;
    // Built from `folder`, so it has to be declared after it.
    std::filesystem::path path = folder / "capture.dro";

    std::vector<uint8_t> bytes() const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<TimedWrite> playBack() const { return test::playBack(path); }
};

// Builds the value from the highest byte down: bytes 02 01 give 0x0102, or 258. Reading past the
// end throws from `at`, which fails the test.
uint32_t littleEndian(const std::vector<uint8_t>& b, std::size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | b.at(at + static_cast<std::size_t>(i));
    }
    return value;
}

TEST_F(DroCapture, HeaderDescribesAnInterleavedUncompressedOpl2Capture) {
    {
        // The inner block destroys the writer before the file is read.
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
    // Behind the 26 header bytes and the register table come three pairs of two bytes: write,
    // delay, write.
    EXPECT_EQ(b.size(), 26u + tableSize + 3 * 2);
    EXPECT_LT(tableSize, 128);
    // The two delay codes must differ and lie outside the table's indices, or a register write
    // would be taken for a delay.
    EXPECT_NE(b[23], b[24]);
    EXPECT_GE(b[23], tableSize);
    EXPECT_GE(b[24], tableSize);
}

TEST_F(DroCapture, AStandardPlayerReadsBackEveryWriteAtItsMillisecond) {
    // Gaps of 260, 1,200 and 68,500 ms do not fit a single byte of milliseconds, so they exercise
    // the longer delays too. Equal times check that order is kept without a delay.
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
    // The writer is still alive during the playback below, so the complete header and data must
    // come from this call and not from the destructor.
    writer.flush();
    EXPECT_EQ(playBack(), (std::vector<TimedWrite>{{0, 0xB0, 0x20}, {2, 0xB0, 0x00}}));
}

TEST(DroWriterFailure, AnUnwritablePathIsAFatalError) {
    EXPECT_ANY_THROW(DroWriter("/nonexistent-dir/capture.dro"));
}

}  // namespace
}  // namespace vorn::test
