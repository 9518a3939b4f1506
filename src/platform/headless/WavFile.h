// A 16-bit mono WAV file written as the samples arrive.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace vorn {

class WavWriter {
public:
    // Opens the file and writes a header for an empty recording; `ok()` tells whether it could.
    WavWriter(const std::filesystem::path& path, int sampleRateHz);
    void append(std::span<const int16_t> samples);
    // Fixes the lengths in the header. Returns an empty string on success, else the fault.
    std::string finish();
    bool ok() const { return static_cast<bool>(out_); }
    int sampleRateHz() const { return sampleRateHz_; }
    uint64_t sampleCount() const { return sampleCount_; }

private:
    void writeHeader();

    std::filesystem::path path_;
    std::ofstream out_;
    int sampleRateHz_;
    uint64_t sampleCount_ = 0;
};

}  // namespace vorn
