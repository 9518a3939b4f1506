// The vorn.hsc record format, byte by byte.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "scores/HighScoreCodec.h"

namespace vorn::test {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<uint8_t>;

Bytes recordStart(const Bytes& bytes, std::size_t record, std::size_t count) {
    const auto first = bytes.begin() + static_cast<long>((record - 1) * hscRecordBytes);
    return Bytes(first, first + static_cast<long>(count));
}

// A table whose every string is set and every number distinct.
HighScoreTable fullTable() {
    HighScoreTable table;
    table.soundSetting = 1;
    table.storedMonth = "11";
    for (int i = 1; i <= 10; ++i) {
        HighScoreEntry& row = table.row(i);
        row.name = "player " + std::to_string(i) + std::string(i, '\xE1');  // CP437 bytes
        row.savedLevel = 2 + i % 3;
        row.firstCheckFlag = i % 2;
        row.secondCheckFlag = 1 - i % 2;
        row.savedRunningScore = 1000 * i;
        row.bestScore = 100000 - i;
        const std::string number = std::to_string(i);  // named: see HighScoreFile.cpp
        row.monthName = "m" + number;
        row.monthScore = -i;
    }
    return table;
}

TEST(HighScoreCodec, WritesTheExampleRecords) {
    HighScoreTable table;
    table.soundSetting = 2;
    table.storedMonth = "05";
    table.row(1).name = "ABC";
    table.row(1).savedLevel = 3;
    const Bytes bytes = encodeHighScoreTable(table);
    EXPECT_THAT(recordStart(bytes, 1, 4), ElementsAre(0x02, 0x00, 0x00, 0x00));
    EXPECT_THAT(recordStart(bytes, 2, 4), ElementsAre(0x02, 0x00, 0x30, 0x35));
    EXPECT_THAT(recordStart(bytes, 3, 5), ElementsAre(0x03, 0x00, 0x41, 0x42, 0x43));
    EXPECT_THAT(recordStart(bytes, 4, 4), ElementsAre(0x03, 0x00, 0x00, 0x00));
    EXPECT_EQ(decodeHighScoreTable(bytes), table);
}

TEST(HighScoreCodec, FileEndsWhereTheEmptyStringsPutTheLastValue) {
    HighScoreTable fresh;  // as start-up first saves it: only the month is set
    fresh.soundSetting = 2;
    fresh.storedMonth = "05";
    fresh.row(1).savedLevel = 2;
    const Bytes first = encodeHighScoreTable(fresh);
    EXPECT_EQ(first.size(), 1529u);
    // An empty monthly entry is one record of zeros, and the next row's name follows.
    EXPECT_THAT(recordStart(first, 3, 4), ElementsAre(0, 0, 0, 0));  // row 1 name + level
    EXPECT_EQ(encodeHighScoreTable(fullTable()).size(), 2029u);
}

TEST(HighScoreCodec, RoundTripZeroesOnlyTheNumbersAfterEmptyStrings) {
    HighScoreTable table = fullTable();
    table.row(4).name.clear();       // savedLevel follows it
    table.row(7).monthName.clear();  // monthScore follows it
    const HighScoreTable back = decodeHighScoreTable(encodeHighScoreTable(table));

    HighScoreTable expected = table;
    expected.row(4).savedLevel = 0;
    expected.row(7).monthScore = 0;
    EXPECT_EQ(back, expected);
    EXPECT_EQ(storedForm(table), expected);
}

TEST(HighScoreCodec, KeepsTheOldTailAndTheBytesAfterEachValue) {
    Bytes old(4000);
    for (std::size_t i = 0; i < old.size(); ++i) {
        old[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    HighScoreTable table = fullTable();
    const Bytes written = encodeHighScoreTable(table, old);
    ASSERT_EQ(written.size(), old.size());  // never shortened
    EXPECT_TRUE(std::equal(old.begin() + 2029, old.end(), written.begin() + 2029));
    EXPECT_EQ(written[4], old[4]);  // record 1 after its 4-byte number
    EXPECT_EQ(decodeHighScoreTable(written), table);
}

TEST(HighScoreCodec, ReadsZerosPastTheEnd) {
    EXPECT_EQ(decodeHighScoreTable({}), HighScoreTable{});
    const Bytes soundOnly = {2, 0, 0, 0};
    HighScoreTable expected;
    expected.soundSetting = 2;
    EXPECT_EQ(decodeHighScoreTable(soundOnly), expected);
}

TEST(HighScoreCodec, ANumberAfterAnEmptyStringIsReadFromTheSameRecord) {
    // Record 2 holds a zero length and then "05 00": the month is empty and row 1's name
    // shares record 2, so row 1's name, also zero length, reads as empty, and savedLevel
    // is the four bytes 00 00 05 00 as they stand.
    Bytes bytes(hscRecordBytes * 3, 0);
    bytes[0] = 2;
    bytes[hscRecordBytes + 2] = 5;
    const HighScoreTable table = decodeHighScoreTable(bytes);
    EXPECT_EQ(table.storedMonth, "");
    EXPECT_EQ(table.row(1).name, "");
    EXPECT_EQ(table.row(1).savedLevel, 5 << 16);
}

TEST(HighScoreCodec, RefusesStringsLongerThan23) {
    Bytes bytes(100, 0);
    bytes[hscRecordBytes] = 24;
    EXPECT_THROW(decodeHighScoreTable(bytes), HighScoreFormatError);
    bytes[hscRecordBytes] = 23;
    EXPECT_EQ(decodeHighScoreTable(bytes).storedMonth.size(), 23u);

    HighScoreTable table;
    table.row(2).monthName = std::string(24, 'x');
    EXPECT_THROW(encodeHighScoreTable(table), HighScoreFormatError);
}

TEST(HighScoreCodec, AStringAfterAnEmptyMonthIsStoredEmptyRatherThanShiftingTheFile) {
    HighScoreTable table = fullTable();
    table.storedMonth.clear();
    const HighScoreTable back = decodeHighScoreTable(encodeHighScoreTable(table));
    EXPECT_EQ(back, storedForm(table));
    EXPECT_EQ(back.row(1).name, "");
    EXPECT_EQ(back.row(2), table.row(2));
}

}  // namespace
}  // namespace vorn::test
