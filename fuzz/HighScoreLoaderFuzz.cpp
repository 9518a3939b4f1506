// Fuzzes the vorn.hsc loader: any file is refused with a clear error or loads a table that a
// save writes back and a second load reads as the stored form of that table.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/FatalError.h"
#include "scores/HighScoreCodec.h"
#include "scores/HighScoreFile.h"

namespace {

const std::filesystem::path& fuzzedFile() {
    static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                              ("vorn-fuzz-" + std::to_string(::getpid()) + ".hsc");
    return path;
}

void writeBytes(std::span<const uint8_t> bytes) {
    std::ofstream out(fuzzedFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::abort();
    }
}

// The file layer must give the same answer as the codec on the same bytes.
std::optional<vorn::HighScoreTable> readThroughFile(std::span<const uint8_t> bytes) {
    writeBytes(bytes);
    try {
        return vorn::readHighScoreFile(fuzzedFile());
    } catch (const vorn::FatalError&) {
        return std::nullopt;
    }
}

void checkSaveAndReload(const vorn::HighScoreTable& table, std::span<const uint8_t> bytes) {
    const vorn::HighScoreTable expected = vorn::storedForm(table);
    // A save over the old content keeps its length and its bytes beyond the values.
    const std::vector<uint8_t> saved =
        vorn::encodeHighScoreTable(table, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (saved.size() < bytes.size() || vorn::decodeHighScoreTable(saved) != expected) {
        std::abort();
    }
    if (vorn::decodeHighScoreTable(vorn::encodeHighScoreTable(table)) != expected) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::optional<vorn::HighScoreTable> decoded;
    try {
        decoded = vorn::decodeSavedHighScoreTable(bytes);
    } catch (const vorn::HighScoreFormatError&) {
    }
    if (readThroughFile(bytes) != decoded) {
        std::abort();
    }
    if (decoded) {
        checkSaveAndReload(*decoded, bytes);
    }
    return 0;
}
