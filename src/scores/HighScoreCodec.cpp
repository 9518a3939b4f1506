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
    visit(table.soundSetting);
    visit(table.storedMonth);
    for (int i = 1; i <= 10; ++i) {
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

class RecordReader {
public:
    explicit RecordReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    void operator()(int32_t& number) {
        uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value |= uint32_t{byteAt(start() + i)} << (8 * i);
        }
        number = static_cast<int32_t>(value);
        ++record_;
    }

    void operator()(std::string& text) {
        const std::size_t length = byteAt(start()) | std::size_t{byteAt(start() + 1)} << 8;
        text.clear();
        if (length == 0) {
            return;  // the next value shares this record
        }
        if (length > hscMaxStringLength) {
            throw HighScoreFormatError("stored string length " + std::to_string(length) +
                                       " in record " + std::to_string(record_ + 1) + " is above " +
                                       std::to_string(hscMaxStringLength));
        }
        for (std::size_t i = 0; i < length; ++i) {
            text.push_back(static_cast<char>(byteAt(start() + 2 + i)));
        }
        ++record_;
    }

private:
    std::size_t start() const { return record_ * hscRecordBytes; }
    uint8_t byteAt(std::size_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }

    std::span<const uint8_t> bytes_;
    std::size_t record_ = 0;
};

class RecordWriter {
public:
    explicit RecordWriter(std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    void operator()(const int32_t& number) {
        const auto value = static_cast<uint32_t>(afterEmpty_ ? 0 : number);
        for (std::size_t i = 0; i < 4; ++i) {
            put(start() + i, static_cast<uint8_t>(value >> (8 * i)));
        }
        afterEmpty_ = false;
        ++record_;
    }

    void operator()(const std::string& text) {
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
        put(start() + 1, 0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            put(start() + 2 + i, static_cast<uint8_t>(text[i]));
        }
        ++record_;
    }

private:
    std::size_t start() const { return record_ * hscRecordBytes; }
    void put(std::size_t at, uint8_t value) {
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
    HighScoreTable table;
    RecordReader reader(bytes);
    forEachValue(table, reader);
    return table;
}

std::vector<uint8_t> encodeHighScoreTable(const HighScoreTable& table,
                                          std::vector<uint8_t> previous) {
    RecordWriter writer(previous);
    forEachValue(table, writer);
    return previous;
}

HighScoreTable storedForm(const HighScoreTable& table) {
    HighScoreTable stored = table;
    bool afterEmpty = false;
    forEachValue(stored, [&afterEmpty](auto& value) {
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
