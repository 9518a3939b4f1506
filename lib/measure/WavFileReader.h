// Reads back the 16-bit mono WAV files the headless backend writes, for the sound tests and
// benchmarks.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace vorn::measure {

struct WavData {
    int sampleRateHz = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;
};

// Walks the RIFF chunks; an unreadable or malformed file gives an empty result.
inline WavData readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    auto u32 = [&](std::size_t at) {
        return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
    };
    auto u16 = [&](std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); };
    WavData wav;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return wav;
    }
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const uint32_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (body + size > b.size()) {
            break;
        }
        if (id == "fmt " && size >= 16) {
            wav.channels = u16(body + 2);
            wav.sampleRateHz = static_cast<int>(u32(body + 4));
            wav.bitsPerSample = u16(body + 14);
        } else if (id == "data") {
            for (std::size_t i = body; i + 1 < body + size; i += 2) {
                wav.samples.push_back(static_cast<int16_t>(u16(i)));
            }
        }
        at = body + size + (size & 1);
    }
    return wav;
}

// The samples from `fromSeconds` up to `toSeconds` (as far as the recording goes).
inline std::span<const int16_t> samplesBetween(const WavData& wav, double fromSeconds,
                                               double toSeconds) {
    const auto at = [&](double seconds) {
        return std::min(static_cast<std::size_t>(std::max(0.0, seconds) * wav.sampleRateHz),
                        wav.samples.size());
    };
    const std::size_t from = at(fromSeconds);
    return std::span<const int16_t>(wav.samples)
        .subspan(from, std::max(at(toSeconds), from) - from);
}

}  // namespace vorn::measure
