// One OPL2 (YM3812) chip behind one of libadplug's emulator cores.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Knows nothing of ports, time or the game: a register write changes the chip at once, and
// `generate` produces the next samples at the chip's own rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace vorn {

enum class OplCore {
    nuked,  // Nuked OPL3 run as an OPL2: the closest to the real chip
    mame,   // the YM3812 core from MAME
};

// "nuked" or "mame"; nothing for any other name.
std::optional<OplCore> oplCoreFromName(std::string_view name);
// The names `oplCoreFromName` accepts, for an error message: "nuked, mame".
std::string_view oplCoreChoices();

class OplChip {
public:
    // The YM3812's own output rate: its 14.31818 MHz crystal divided by 288.
    static constexpr int nativeRateHz = 49716;

    static std::unique_ptr<OplChip> create(OplCore core);

    virtual ~OplChip() = default;
    virtual void writeRegister(uint8_t reg, uint8_t value) = 0;
    // The next `count` mono samples at `nativeRateHz`.
    virtual void generate(int16_t* out, std::size_t count) = 0;
    // Whether a chip may step its silent state by a cheaper model that gives the same
    // samples (on by default; off to check that claim against the full emulator). A core
    // without such a model ignores it.
    virtual void allowResting(bool /*allowed*/) {}
    // Whether the last sample came from that cheaper model.
    virtual bool resting() const { return false; }
    // Whether the chip is resting with nothing left moving but its phases and counters, so
    // that `skip` can step it forward cheaply.
    virtual bool still() const { return false; }
    // Steps the chip `count` samples forward exactly as `generate` would, without their
    // samples.
    virtual void skip(std::size_t count);
};

}  // namespace vorn
