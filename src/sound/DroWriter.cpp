// DOSBox Raw OPL version 2.0 writer.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/DroWriter.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/FatalError.h"

namespace vorn {

namespace {

// No real code can equal this marker, because the map below hands out only 120 codes and the two
// delay codes follow directly as 120 and 121.
constexpr uint8_t noCode = 0xFF;

// The register of every code, in the order DOSBox itself assigns them, limited to the
// registers an OPL2 has: test/waveform enable, keyboard split, rhythm; then the five
// operator registers of each operator slot; then the three registers of each voice.
struct CodeMap {
    std::array<uint8_t, 128> registerOfCode{};
    std::array<uint8_t, 256> codeOfRegister{};
    uint8_t size = 0;

    // The order of the loops fixes the codes: 0x01 gets 0, 0x08 gets 1, 0xBD gets 2, 0x20 gets 3.
    // The header stores this table, so the codes in the pairs and the table must come from the
    // same map.
    constexpr CodeMap() {
        codeOfRegister.fill(noCode);
        for (uint8_t reg : {0x01, 0x08, 0xBD}) {
            add(reg);
        }
        for (int slot = 0; slot < 24; ++slot) {
            // Operator offsets come in groups of six with a gap of two, so 6, 7, 14, 15, 22 and 23
            // are skipped and 18 slots remain.
            if ((slot & 7) < 6) {
                for (int group : {0x20, 0x40, 0x60, 0x80, 0xE0}) {
                    add(static_cast<uint8_t>(group + slot));
                }
            }
        }
        for (int voice = 0; voice < 9; ++voice) {
            for (int group : {0xA0, 0xB0, 0xC0}) {
                add(static_cast<uint8_t>(group + voice));
            }
        }
    }

    // Fills both directions at once, using the count so far as the new code. Adding a register
    // twice would waste a code.
    constexpr void add(uint8_t reg) {
        registerOfCode[size] = reg;
        codeOfRegister[reg] = size;
        ++size;
    }
};

constexpr CodeMap codeMap;
constexpr uint8_t shortDelayCode = codeMap.size;     // delay of (value + 1) ms
constexpr uint8_t longDelayCode = codeMap.size + 1;  // delay of (value + 1) * 256 ms
constexpr uint8_t hardwareOpl2 = 0;
constexpr uint8_t formatInterleaved = 0;
constexpr uint8_t compressionNone = 0;
constexpr int64_t nsPerMs = 1'000'000;

void putLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

DroWriter::DroWriter(const std::filesystem::path& path)
    : path_(path), file_(path, std::ios::binary | std::ios::trunc) {
    if (!file_) {
        throw FatalError("cannot write the OPL capture " + path.string());
    }
    // Reserves the header's space with zero lengths, so that the pairs land behind it; `flush`
    // fills in the real lengths later.
    writeHeader();
}

DroWriter::~DroWriter() {
    try {
        flush();
    } catch (...) {
        // A capture that cannot be completed on the way out is left as far as it got.
    }
}

void DroWriter::write(int64_t timeNs, uint8_t reg, uint8_t value) {
    const uint8_t code = codeMap.codeOfRegister[reg];
    if (code == noCode) {
        return;
    }
    if (!startNs_) {
        startNs_ = timeNs;
    }
    // Measured from the first write and not from the previous one, so that rounding down does not
    // add up: writes at 0, 1.9 and 3.8 ms land on 0, 1 and 3.
    const int64_t atMs = std::max<int64_t>(0, (timeNs - *startNs_) / nsPerMs);
    if (atMs > positionMs_) {
        writeDelay(atMs - positionMs_);
        positionMs_ = atMs;
    }
    writePair(code, value);
}

void DroWriter::writeDelay(int64_t delayMs) {
    // For 1000 ms this writes one long delay of 3 units (value 2, 768 ms), and the remaining 232
    // ms become a short delay with value 231. The cap of 256 units keeps the value within a byte.
    while (delayMs >= 256) {
        const int64_t units = std::min<int64_t>(delayMs / 256, 256);
        writePair(longDelayCode, static_cast<uint8_t>(units - 1));
        delayMs -= units * 256;
    }
    if (delayMs > 0) {
        writePair(shortDelayCode, static_cast<uint8_t>(delayMs - 1));
    }
}

void DroWriter::writePair(uint8_t code, uint8_t value) {
    const char pair[2] = {static_cast<char>(code), static_cast<char>(value)};
    file_.write(pair, 2);
    // Delay pairs count too, since the header's length covers every pair.
    ++pairCount_;
}

void DroWriter::flush() {
    // The header has the same size each time, so rewriting it in place leaves the pairs intact.
    // Going back to the old end matters, as the next pair would otherwise overwrite the first
    // ones.
    const auto end = file_.tellp();
    file_.seekp(0);
    writeHeader();
    file_.seekp(end);
    file_.flush();
    // Stream errors stick, so a pair that failed to write earlier is also reported here.
    if (!file_) {
        throw FatalError("cannot write the OPL capture " + path_.string());
    }
}

void DroWriter::writeHeader() {
    std::string header = "DBRAWOPL";
    putLittleEndian(header, 2, 2);  // version 2.0
    putLittleEndian(header, 0, 2);
    putLittleEndian(header, pairCount_, 4);
    putLittleEndian(header, static_cast<uint32_t>(positionMs_), 4);
    header.push_back(static_cast<char>(hardwareOpl2));
    header.push_back(static_cast<char>(formatInterleaved));
    header.push_back(static_cast<char>(compressionNone));
    header.push_back(static_cast<char>(shortDelayCode));
    header.push_back(static_cast<char>(longDelayCode));
    header.push_back(static_cast<char>(codeMap.size));
    header.append(codeMap.registerOfCode.begin(), codeMap.registerOfCode.begin() + codeMap.size);
    file_.write(header.data(), static_cast<std::streamsize>(header.size()));
}

}  // namespace vorn
