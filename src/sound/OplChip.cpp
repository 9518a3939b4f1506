// The two OPL2 cores: Nuked OPL3 held to OPL2 behaviour, and MAME's YM3812.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/OplChip.h"

#include <adplug/emuopl.h>

#include <array>

#include "sound/NukedRest.h"

namespace vorn {

std::optional<OplCore> oplCoreFromName(std::string_view name) {
    if (name == "nuked") {
        return OplCore::nuked;
    }
    if (name == "mame") {
        return OplCore::mame;
    }
    return std::nullopt;
}

std::string_view oplCoreChoices() {
    return "nuked, mame";
}

namespace {

constexpr uint8_t testRegister = 0x01;
constexpr uint8_t waveformSelectEnable = 0x20;  // bit 5 of register 1 on an OPL2
constexpr uint8_t firstWaveformRegister = 0xE0;
constexpr uint8_t lastWaveformRegister = 0xF5;

// Nuked OPL3 in its OPL2-compatible mode. Two things differ from a real OPL2 and are put
// right here: an OPL3 always honours the waveform registers, where an OPL2 plays sine
// until register 1 bit 5 allows the others; and an OPL3 is stereo, where an OPL2 is mono
// (in OPL2 mode both channels carry the same signal, so the left one is the mono output).
//
// The chip is driven through Nuked's immediate register write rather than libadplug's
// CNemuopl wrapper, whose write buffer spaces writes at least two samples apart and would
// stretch a fast frequency sweep; the card in front of this chip already spaces writes
// by the real bus settle time.
//
// A chip whose voices have all faded below hearing is stepped by the cheaper resting model
// (sound/NukedRest.h), which yields the same samples; any register write hands it back
// to the full emulator, which looks again after `restCheckSamples`.
class NukedOpl2 : public OplChip {
public:
    // About 1.3 ms: a release that ends is noticed soon, and the check costs next to nothing.
    static constexpr int restCheckSamples = 64;

    NukedOpl2() : chip_(std::make_unique<opl3_chip>()) {
        OPL3_Reset(chip_.get(), nativeRateHz);
        offState_ = chip_->slot[0].eg_gen;
    }

    void writeRegister(uint8_t reg, uint8_t value) override {
        resting_ = false;
        samplesToRestCheck_ = restCheckSamples;
        writeToChip(reg, value);
    }

    void generate(int16_t* out, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = resting_ ? generateRestingSample(*chip_, offState_) : generateEmulated();
        }
    }

    void allowResting(bool allowed) override {
        restingAllowed_ = allowed;
        resting_ = resting_ && allowed;
    }

    bool resting() const override { return resting_; }

    bool still() const override { return resting_ && nukedChipStill(*chip_, offState_); }

    void skip(std::size_t count) override {
        if (still()) {
            advanceStillChip(*chip_, offState_, count);
        } else {
            OplChip::skip(count);
        }
    }

private:
    int16_t generateEmulated() {
        std::array<Bit16s, 4> frame{};  // room beyond the stereo pair, whatever the build
        OPL3_Generate(chip_.get(), frame.data());
        if (--samplesToRestCheck_ == 0) {
            samplesToRestCheck_ = restCheckSamples;
            resting_ = restingAllowed_ && nukedChipAtRest(*chip_, offState_);
        }
        return frame[0];
    }

    void writeToChip(uint8_t reg, uint8_t value) {
        if (reg == testRegister) {
            setWaveformSelection((value & waveformSelectEnable) != 0);
            return;
        }
        if (reg >= firstWaveformRegister && reg <= lastWaveformRegister) {
            waveforms_[reg - firstWaveformRegister] = value;
            writeWaveform(reg);
            return;
        }
        OPL3_WriteReg(chip_.get(), reg, value);
    }

    void setWaveformSelection(bool enabled) {
        if (enabled == waveformSelection_) {
            return;
        }
        waveformSelection_ = enabled;
        for (int reg = firstWaveformRegister; reg <= lastWaveformRegister; ++reg) {
            writeWaveform(static_cast<uint8_t>(reg));
        }
    }

    void writeWaveform(uint8_t reg) {
        // An OPL2 has four waveforms (two bits); with selection off every operator is sine.
        const uint8_t stored = waveforms_[reg - firstWaveformRegister];
        const uint8_t effective = waveformSelection_ ? stored & 0x03 : 0;
        OPL3_WriteReg(chip_.get(), reg, effective);
    }

    std::unique_ptr<opl3_chip> chip_;
    std::array<uint8_t, lastWaveformRegister - firstWaveformRegister + 1> waveforms_{};
    bool waveformSelection_ = false;
    uint8_t offState_ = 0;  // a released operator's envelope state, as a reset leaves it
    bool resting_ = false;
    bool restingAllowed_ = true;
    int samplesToRestCheck_ = restCheckSamples;
};

// MAME's YM3812 as a single mono OPL2; it handles waveform selection itself.
class MameOpl2 : public OplChip {
public:
    MameOpl2() : chip_(nativeRateHz, true, false) {
        chip_.settype(Copl::TYPE_OPL2);
        chip_.init();
    }

    void writeRegister(uint8_t reg, uint8_t value) override { chip_.write(reg, value); }

    void generate(int16_t* out, std::size_t count) override {
        chip_.update(out, static_cast<int>(count));
    }

private:
    CEmuopl chip_;
};

}  // namespace

void OplChip::skip(std::size_t count) {
    std::array<int16_t, 512> unheard{};
    for (std::size_t done = 0; done < count; done += unheard.size()) {
        generate(unheard.data(), std::min(unheard.size(), count - done));
    }
}

std::unique_ptr<OplChip> OplChip::create(OplCore core) {
    switch (core) {
        case OplCore::mame:
            return std::make_unique<MameOpl2>();
        case OplCore::nuked:
            break;
    }
    return std::make_unique<NukedOpl2>();
}

}  // namespace vorn
