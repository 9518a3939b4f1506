// Records OPL2 register writes with their timing as a DOSBox Raw OPL (version 2.0) file.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The format counts time in whole milliseconds: writes that fall within one millisecond are
// stored back to back, and the gap to the next write is stored as a delay. Writes to the
// timer registers and to register numbers the chip does not have change no sound and are
// not recorded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

namespace vorn {

class DroWriter {
public:
    // Creates or truncates the file; throws FatalError when it cannot be written.
    explicit DroWriter(const std::filesystem::path& path);
    ~DroWriter();
    DroWriter(const DroWriter&) = delete;
    DroWriter& operator=(const DroWriter&) = delete;

    // `timeNs` must not decrease from one call to the next; the first write is time zero.
    void write(int64_t timeNs, uint8_t reg, uint8_t value);
    // Completes the header (lengths) and flushes; the file stays open for more writes.
    void flush();

private:
    void writeDelay(int64_t delayMs);
    void writePair(uint8_t code, uint8_t value);
    void writeHeader();

    std::filesystem::path path_;
    std::ofstream file_;
    std::optional<int64_t> startNs_;
    int64_t positionMs_ = 0;
    uint32_t pairCount_ = 0;
};

}  // namespace vorn
