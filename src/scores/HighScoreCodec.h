// The record format of vorn.hsc: the table to bytes and back, with no file access.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The file is a run of 25-byte records. Each value starts at the first byte of its own
// record: a number as 4 bytes little-endian two's complement, a string as a 2-byte length
// and its characters. An empty string has no record of its own: its zero length is the
// first two bytes of the next value, so the value after an empty string is always stored
// as zero. Bytes past the end read as zeros, and bytes of a record after its value are
// neither read nor written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "scores/HighScoreTable.h"

namespace vorn {

inline constexpr std::size_t hscRecordBytes = 25;
inline constexpr std::size_t hscMaxStringLength = 23;

// Content that the format cannot hold: a string longer than 23 characters, stored or found.
class HighScoreFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the 82 values in file order. Throws HighScoreFormatError for a stored length
// above 23.
HighScoreTable decodeHighScoreTable(std::span<const uint8_t> bytes);

// Reads the file as the game's saves leave it: an empty file is a new table, and any other
// must hold all 82 values within its bytes, a number after an empty string stored as 0, the
// sound setting off or on, a month of 01 to 12 and check flags of 0 or 1. Throws
// HighScoreFormatError saying what no save writes.
HighScoreTable decodeSavedHighScoreTable(std::span<const uint8_t> bytes);

// Writes the 82 values in file order over `previous` (the file's old content), which keeps
// every byte the values do not cover; the result is never shorter than `previous`. Throws
// HighScoreFormatError for a string longer than 23 characters.
std::vector<uint8_t> encodeHighScoreTable(const HighScoreTable& table,
                                          std::vector<uint8_t> previous = {});

// The table as a save and a load turn it into: every value that follows an empty string
// becomes zero (a number) or empty (a string).
HighScoreTable storedForm(const HighScoreTable& table);

}  // namespace vorn
