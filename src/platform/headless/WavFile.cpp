// A 16-bit mono WAV file written as the samples arrive.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/WavFile.h"

#include <array>

namespace vorn {

namespace {

// Writes 16-bit mono PCM to disk as samples come in, keeping only their count. The constructor
// puts a header for zero samples in front, append adds samples behind it, and finish goes back to
// write the real lengths and closes the file. Numbers go out lowest byte first, whatever the
// machine's own order.
void putLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path, int sampleRateHz)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc), sampleRateHz_(sampleRateHz) {
    if (out_) {
        writeHeader();
    }
}

void WavWriter::writeHeader() {
    // 100 samples give 200 data bytes and a RIFF size of 236: the 44-byte header without its first
    // 8 bytes, plus the data.
    const uint32_t dataBytes = static_cast<uint32_t>(sampleCount_ * 2);
    out_.seekp(0);
    out_.write("RIFF", 4);
    putLittleEndian(out_, 36 + dataBytes, 4);
    out_.write("WAVEfmt ", 8);
    putLittleEndian(out_, 16, 4);  // format chunk size
    putLittleEndian(out_, 1, 2);   // PCM
    putLittleEndian(out_, 1, 2);   // mono
    putLittleEndian(out_, static_cast<uint32_t>(sampleRateHz_), 4);
    putLittleEndian(out_, static_cast<uint32_t>(sampleRateHz_) * 2, 4);  // bytes per second
    putLittleEndian(out_, 2, 2);                                         // bytes per frame
    putLittleEndian(out_, 16, 2);                                        // bits per sample
    out_.write("data", 4);
    putLittleEndian(out_, dataBytes, 4);
}

void WavWriter::append(std::span<const int16_t> samples) {
    for (const int16_t sample : samples) {
        putLittleEndian(out_, static_cast<uint16_t>(sample), 2);
    }
    sampleCount_ += samples.size();
}

std::string WavWriter::finish() {
    if (!out_) {
        return "cannot write " + path_.string();
    }
    // Leaves the write position right behind the header, so append must not follow.
    writeHeader();
    out_.close();
    // Closing flushes buffered bytes, so a failed write may show only now.
    if (!out_) {
        return "cannot write " + path_.string();
    }
    return {};
}

}  // namespace vorn
