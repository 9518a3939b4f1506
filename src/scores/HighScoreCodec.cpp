// The record format of vorn.hsc: the table to bytes and back, with no file access.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "scores/HighScoreCodec.h"

#include <string>
#include <type_traits>

namespace vorn {

namespace {

// Visits the 82 values in file order; `visit` is called with a number or a string field.
template <typename Table, typename Visitor>
void forEachValue(Table& table, Visitor&& visit) {
    // This order is the file format itself: reader, writer and storedForm all walk the table
    // through here, so moving one line changes every file. Two leading values and ten rows of
    // eight make the 82.
    visit(table.soundSetting);
    visit(table.storedMonth);
    for (int i = HighScoreTable::firstRow; i <= HighScoreTable::lastRow; ++i) {
        auto& row = table.row(i);
        visit(row.name);
        visit(row.savedLevel);
        visit(row.firstCheckFlag);
        visit(row.secondCheckFlag);
        visit(row.savedRunningScore);
        visit(row.bestScore);
        visit(row.monthName);
        visit(row.monthScore);
    }
}

// Carries its position from value to value, so one reader must serve a whole walk. forEachValue
// takes it by reference, which lets the caller ask it afterwards where the values ended.
class RecordReader {
public:
    explicit RecordReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    void operator()(int32_t& number) {
        uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // The lowest byte comes first: 3C 01 00 00 gives 0x13C, which is 316.
            value |= uint32_t{byteAt(start() + i)} << (8 * i);
        }
        number = static_cast<int32_t>(value);
        // The empty string's zero length covers this number's two low bytes, so only the two high
        // ones can make it nonzero: 00 00 01 00 reads as 65536. Only the first such record is
        // kept, counted from 1.
        if (afterEmpty_ && number != 0 && !unwrittenNumberRecord_) {
            unwrittenNumberRecord_ = record_ + 1;
        }
        afterEmpty_ = false;
        valuesEnd_ = start() + 4;
        ++record_;
    }

    void operator()(std::string& text) {
        const std::size_t length = byteAt(start()) | std::size_t{byteAt(start() + 1)} << 8;
        text.clear();
        if (length == 0) {
            // record_ stays put, so a string read next finds the same zero length and is empty
            // too, and a number takes its four bytes from the same start.
            afterEmpty_ = true;
            valuesEnd_ = start() + 2;
            return;  // the next value shares this record
        }
        // Two length bytes and 23 characters fill the 25-byte record exactly; a longer string
        // would run into the next one.
        if (length > hscMaxStringLength) {
            throw HighScoreFormatError("stored string length " + std::to_string(length) +
                                       " in record " + std::to_string(record_ + 1) + " is above " +
                                       std::to_string(hscMaxStringLength));
        }
        for (std::size_t i = 0; i < length; ++i) {
            text.push_back(static_cast<char>(byteAt(start() + 2 + i)));
        }
        afterEmpty_ = false;
        valuesEnd_ = start() + 2 + length;
        ++record_;
    }

    // Where the last value read ends.
    std::size_t valuesEnd() const { return valuesEnd_; }
    // The first record (from 1) whose number follows an empty string and is not 0, which no
    // writer stores; 0 for none.
    std::size_t unwrittenNumberRecord() const { return unwrittenNumberRecord_; }

private:
    std::size_t start() const { return record_ * hscRecordBytes; }
    // The zero past the end lets a short or empty file decode without a failure here; the caller
    // has to compare valuesEnd() with the size to notice it.
    uint8_t byteAt(std::size_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }

    std::span<const uint8_t> bytes_;
    std::size_t record_ = 0;
    bool afterEmpty_ = false;
    std::size_t valuesEnd_ = 0;
    std::size_t unwrittenNumberRecord_ = 0;
};

bool isMonth(const std::string& text) {
    // The size test comes first and guards the two index accesses; "00", "13" and "1" are all
    // refused.
    return text.size() == 2 && (text == "10" || text == "11" || text == "12" ||
                                (text[0] == '0' && text[1] >= '1' && text[1] <= '9'));
}

// Why these values are no table a save of the game leaves, or empty when they may be one.
std::string unsavedValuesFault(const HighScoreTable& table) {
    if (table.soundSetting != soundSettingOff && table.soundSetting != soundSettingOn) {
        return "the sound setting " + std::to_string(table.soundSetting) + " is neither " +
               std::to_string(soundSettingOff) + " nor " + std::to_string(soundSettingOn);
    }
    if (!isMonth(table.storedMonth)) {
        return "the stored month is not one of 01 to 12";
    }
    // Only the first fault is reported, and names and scores are not judged at all.
    for (int i = HighScoreTable::firstRow; i <= HighScoreTable::lastRow; ++i) {
        for (const int32_t flag : {table.row(i).firstCheckFlag, table.row(i).secondCheckFlag}) {
            if (flag != 0 && flag != 1) {
                return "a check flag of row " + std::to_string(i) + " is " + std::to_string(flag) +
                       ", not 0 or 1";
            }
        }
    }
    return {};
}

// Mirrors RecordReader's stepping: record_ moves on after each value except an empty string, so
// both find a value at the same offset.
class RecordWriter {
public:
    explicit RecordWriter(std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    void operator()(const int32_t& number) {
        // After an empty string the number is dropped and four zeros are written, the first two
        // over the zero length already there.
        const auto value = static_cast<uint32_t>(afterEmpty_ ? 0 : number);
        for (std::size_t i = 0; i < 4; ++i) {
            put(start() + i, static_cast<uint8_t>(value >> (8 * i)));
        }
        afterEmpty_ = false;
        ++record_;
    }

    void operator()(const std::string& text) {
        // Checked before the empty case, so a string that is too long throws even where it would
        // have been stored as empty.
        if (text.size() > hscMaxStringLength) {
            throw HighScoreFormatError("a string of " + std::to_string(text.size()) +
                                       " characters is longer than the " +
                                       std::to_string(hscMaxStringLength) + " a record holds");
        }
        // A string after an empty one would overwrite the zero length that the reader
        // needs, so it is stored empty as well.
        if (text.empty() || afterEmpty_) {
            put(start(), 0);
            put(start() + 1, 0);
            afterEmpty_ = true;
            return;
        }
        put(start(), static_cast<uint8_t>(text.size()));
        // The high length byte is 0 because the size is at most 23 here.
        put(start() + 1, 0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            put(start() + 2 + i, static_cast<uint8_t>(text[i]));
        }
        ++record_;
    }

private:
    std::size_t start() const { return record_ * hscRecordBytes; }
    void put(std::size_t at, uint8_t value) {
        // Growing fills the gap with zeros, so unused record bytes in a new file are 0, while
        // those within the old content keep their values.
        if (at >= bytes_.size()) {
            bytes_.resize(at + 1, 0);
        }
        bytes_[at] = value;
    }

    std::vector<uint8_t>& bytes_;
    std::size_t record_ = 0;
    bool afterEmpty_ = false;
};

}  // namespace

HighScoreTable decodeHighScoreTable(std::span<const uint8_t> bytes) {
    // Accepts short content and odd values; only a string length above the limit throws.
    HighScoreTable table;
    RecordReader reader(bytes);
    forEachValue(table, reader);
    return table;
}

HighScoreTable decodeSavedHighScoreTable(std::span<const uint8_t> bytes) {
    // Must come before the checks below, which would refuse an empty file as too short.
    if (bytes.empty()) {
        return HighScoreTable{};
    }
    HighScoreTable table;
    RecordReader reader(bytes);
    forEachValue(table, reader);
    // The required size depends on the empty strings, as each saves a record. With none, the last
    // number starts at 81 * 25 = 2025 and ends at 2029; with a month but all twenty row strings
    // empty, it ends at 61 * 25 + 4 = 1529.
    if (bytes.size() < reader.valuesEnd()) {
        throw HighScoreFormatError("the file ends at byte " + std::to_string(bytes.size()) +
                                   ", before the table's last value (at byte " +
                                   std::to_string(reader.valuesEnd()) + ")");
    }
    if (reader.unwrittenNumberRecord() != 0) {
        throw HighScoreFormatError("the number in record " +
                                   std::to_string(reader.unwrittenNumberRecord()) +
                                   " follows an empty string but is not 0");
    }
    if (const std::string fault = unsavedValuesFault(table); !fault.empty()) {
        throw HighScoreFormatError(fault);
    }
    return table;
}

std::vector<uint8_t> encodeHighScoreTable(const HighScoreTable& table,
                                          std::vector<uint8_t> previous) {
    // The writer holds a reference to `previous` and changes it directly, so the parameter is also
    // the result.
    RecordWriter writer(previous);
    forEachValue(table, writer);
    return previous;
}

HighScoreTable storedForm(const HighScoreTable& table) {
    HighScoreTable stored = table;
    bool afterEmpty = false;
    forEachValue(stored, [&afterEmpty](auto& value) {
        // Clearing has to come before the test below, so that a string emptied here empties its
        // successor in turn: an empty month clears the first row's name, which then zeroes that
        // row's savedLevel. The number ends the chain, and firstCheckFlag is kept.
        if (afterEmpty) {
            value = {};
        }
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
            afterEmpty = value.empty();
        } else {
            afterEmpty = false;
        }
    });
    return stored;
}

}  // namespace vorn
