// The emulated FM sound card: an OPL2 on two I/O ports, heard at the moment of each write.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The program's side writes bytes to the register-select and data ports (or whole register
// writes, for callers without ports such as a capture player); each completed write is
// stamped with its monotonic time and queued. The sound side renders samples for a span
// of that same time and applies every queued write at the sample where it happened, so a
// burst of writes between two audio buffers is heard spread out as it was made, not
// collapsed at the buffer start.
//
// Threads: the writing side and `render` may run on different threads (the desktop's
// audio callback). The queue is guarded by a short-held mutex; `render` never waits for
// the writer beyond taking the writes that are due.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/PortDevice.h"
#include "sound/OplChip.h"

namespace vorn {

class DroWriter;

class FmCard : public PortDevice, public AudioSource {
public:
    // Bus time the chip needs after a register-select write and after a data write before
    // it takes the next byte (12 and 84 cycles of its 3.58 MHz clock).
    static constexpr int64_t selectSettleNs = 3'300;
    static constexpr int64_t dataSettleNs = 23'000;
    // Writes kept while nobody renders (no audio device); older ones then go straight to
    // the chip so the queue cannot grow without bound.
    static constexpr std::size_t maxQueuedWrites = 1 << 16;

    FmCard(OplCore core, uint16_t selectPort, uint16_t dataPort);
    ~FmCard() override;
    FmCard(const FmCard&) = delete;
    FmCard& operator=(const FmCard&) = delete;

    uint16_t selectPort() const { return selectPort_; }
    uint16_t dataPort() const { return dataPort_; }

    // From the ports: a byte to the select port picks the register, a byte to the data port
    // writes it. Returns the bus settle time; other ports cost nothing and are ignored.
    int64_t write(uint16_t port, uint8_t value, int64_t timeNs) override;
    // One complete register write at `timeNs`, without the ports.
    void writeRegister(uint8_t reg, uint8_t value, int64_t timeNs);

    // Records every register write from now on into a DOSBox Raw OPL file.
    void startCapture(const std::filesystem::path& path);

    // Lets a silent chip be stepped by its cheaper model with the same output (the default),
    // or keeps it on the full emulator throughout, to compare the two.
    void allowChipResting(bool allowed);
    // Whether the chip's last rendered sample came from that cheaper model.
    bool chipResting();

    int sampleRateHz() const override { return OplChip::nativeRateHz; }
    void render(int64_t fromNs, int16_t* out, std::size_t count) override;

private:
    struct StampedWrite {
        int64_t timeNs;
        uint8_t reg;
        uint8_t value;
    };

    void applyOverflow();
    void takeWritesBefore(int64_t endNs);
    std::size_t sampleIndexOf(int64_t timeNs, int64_t fromNs, std::size_t count) const;

    uint16_t selectPort_;
    uint16_t dataPort_;
    uint8_t selectedRegister_ = 0;
    std::unique_ptr<DroWriter> capture_;

    std::mutex queueMutex_;
    std::vector<StampedWrite> queue_;  // in time order, as written

    std::mutex chipMutex_;  // held by render while it generates, and by overflow handling
    std::unique_ptr<OplChip> chip_;
    std::vector<StampedWrite> due_;  // render's own buffer, kept to avoid allocating
};

}  // namespace vorn
