// Stepping a resting Nuked OPL3 chip: phases, feedback, the left mix and the counters.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/NukedRest.h"

#include <algorithm>
#include <array>
#include <span>

namespace vorn {

namespace {

constexpr int opl2Slots = 18;
constexpr int opl2Channels = 9;
constexpr int firstLateSlot = 15;  // the emulator mixes the left channel before these
constexpr uint8_t rhythmEnable = 0x20;
constexpr uint8_t lastOpl2Waveform = 3;
// The emulator's envelope state of a released operator (its envelope_gen_num_release).
constexpr uint8_t releaseState = 4;
// From this attenuation on the exponent table gives nothing but the sign: the envelope
// shifts the table's 12-bit values 12 places or more.
constexpr int16_t signOnlyAttenuation = 0x180;
constexpr int16_t fullAttenuation = 0x1ff;
// The emulator's envelope step tables: per rate, which pattern of steps and how far the
// chip's timer is shifted for it; per pattern, rate fraction and timer phase, the step.
constexpr std::array<std::array<std::array<uint8_t, 8>, 4>, 3> envelopeSteps = {{
    {{{0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0}}},
    {{{0, 1, 0, 1, 0, 1, 0, 1},
      {0, 1, 0, 1, 1, 1, 0, 1},
      {0, 1, 1, 1, 0, 1, 1, 1},
      {0, 1, 1, 1, 1, 1, 1, 1}}},
    {{{1, 1, 1, 1, 1, 1, 1, 1},
      {2, 2, 1, 1, 1, 1, 1, 1},
      {2, 2, 1, 1, 2, 2, 1, 1},
      {2, 2, 2, 2, 2, 2, 1, 1}}},
}};
constexpr std::array<uint8_t, 16> envelopeStepPattern = {0, 1, 1, 1, 1, 1, 1, 1,
                                                         1, 1, 1, 1, 1, 1, 2, 2};
constexpr std::array<int8_t, 16> envelopeTimerShift = {0, 11, 10, 9, 8, 7, 6,  5,
                                                       4, 3,  2,  1, 0, 0, -1, -2};
// Twice the frequency multiplier of each MULT register value, as the emulator holds it.
constexpr std::array<uint8_t, 16> multiplierTimesTwo = {1,  2,  4,  6,  8,  10, 12, 14,
                                                        16, 18, 20, 20, 24, 24, 30, 30};

void updateFeedback(opl3_slot& slot) {
    const uint8_t feedback = slot.channel->fb;
    slot.fbmod =
        feedback != 0 ? static_cast<int16_t>((slot.prout + slot.out) >> (9 - feedback)) : 0;
    slot.prout = slot.out;
}

uint16_t vibratoFrequency(const opl3_slot& slot, const opl3_chip& chip) {
    const uint16_t frequency = slot.channel->f_num;
    if (!slot.reg_vib) {
        return frequency;
    }
    int range = (frequency >> 7) & 7;
    if (!(chip.vibpos & 3)) {
        range = 0;
    } else if (chip.vibpos & 1) {
        range >>= 1;
    }
    range >>= chip.vibshift;
    if (chip.vibpos & 4) {
        range = -range;
    }
    return static_cast<uint16_t>(frequency + range);
}

void advancePhase(opl3_slot& slot, const opl3_chip& chip) {
    const uint32_t base = (uint32_t{vibratoFrequency(slot, chip)} << slot.channel->block) >> 1;
    slot.pg_phase += (base * multiplierTimesTwo[slot.reg_mult]) >> 1;
}

// At full attenuation only the sine's sign survives the exponent table.
void updateRestingOutput(opl3_slot& slot) {
    const auto phase = static_cast<uint16_t>((slot.pg_phase >> 9) + *slot.mod);
    slot.out = slot.reg_wf == 0 && (phase & 0x200) ? int16_t{-1} : int16_t{0};
}

uint8_t envelopeIncrement(const opl3_slot& slot, const opl3_chip& chip) {
    const int rateHigh = slot.eg_rate >> 2;
    const int rateLow = slot.eg_rate & 3;
    const auto& steps = envelopeSteps[envelopeStepPattern[rateHigh]][rateLow];
    const int shift = envelopeTimerShift[rateHigh];
    if (shift <= 0) {
        return static_cast<uint8_t>(steps[chip.timer & 7] << -shift);
    }
    if ((chip.timer & ((1 << shift) - 1)) != 0) {
        return 0;
    }
    return steps[(chip.timer >> shift) & 7];
}

// An operator still releasing, though already too faint to be heard beyond its sign.
void advanceRelease(opl3_slot& slot, const opl3_chip& chip, uint8_t offState) {
    if (slot.eg_gen != releaseState) {
        return;
    }
    slot.eg_inc = envelopeIncrement(slot, chip);
    if (slot.eg_rout >= fullAttenuation) {
        slot.eg_gen = offState;
        slot.eg_rout = fullAttenuation;
        return;
    }
    slot.eg_rout = static_cast<int16_t>(slot.eg_rout + slot.eg_inc);
}

void stepSlot(opl3_slot& slot, const opl3_chip& chip, uint8_t offState) {
    updateFeedback(slot);
    advancePhase(slot, chip);
    advanceRelease(slot, chip, offState);
    updateRestingOutput(slot);
}

// The second bank's channels add nothing while at rest (see `nukedChipAtRest`).
int32_t mixLeft(const opl3_chip& chip) {
    int32_t mix = 0;
    for (const opl3_channel& channel : std::span(chip.channel).first<opl2Channels>()) {
        int16_t sum = 0;
        for (const int16_t* out : channel.out) {
            sum = static_cast<int16_t>(sum + *out);
        }
        mix += static_cast<int16_t>(sum & channel.cha);
    }
    return mix;
}

void advanceCounters(opl3_chip& chip) {
    if (chip.noise & 1) {
        chip.noise ^= 0x800302;
    }
    chip.noise >>= 1;
    if ((chip.timer & 0x3f) == 0x3f) {
        chip.tremolopos = static_cast<uint8_t>((chip.tremolopos + 1) % 210);
    }
    const int tremoloRamp = chip.tremolopos < 105 ? chip.tremolopos : 210 - chip.tremolopos;
    chip.tremolo = static_cast<uint8_t>(tremoloRamp >> chip.tremoloshift);
    if ((chip.timer & 0x3ff) == 0x3ff) {
        chip.vibpos = static_cast<uint8_t>((chip.vibpos + 1) & 7);
    }
    ++chip.timer;
    ++chip.writebuf_samplecnt;
}

bool slotAtRest(const opl3_slot& slot, uint8_t offState) {
    const bool silentEnvelope = slot.eg_gen == offState || (slot.eg_gen == releaseState &&
                                                            slot.eg_rout >= signOnlyAttenuation);
    return slot.key == 0 && silentEnvelope && slot.reg_wf <= lastOpl2Waveform;
}

// The envelope of a released operator whose rate gives no step at any timer value.
bool envelopeStill(const opl3_slot& slot, uint8_t offState) {
    return slot.eg_gen == offState ||
           (slot.eg_gen == releaseState && envelopeStepPattern[slot.eg_rate >> 2] == 0 &&
            slot.eg_rout < fullAttenuation);
}

// How many of the next `samples` timer values, counted from `timer`, have all the bits of
// `mask` set: the samples after which a counter that waits for them moves on.
uint64_t timerHits(uint16_t timer, uint16_t mask, uint64_t samples) {
    const uint64_t first = mask - (timer & mask);
    return samples > first ? (samples - 1 - first) / (uint64_t{mask} + 1) + 1 : 0;
}

// The noise generator is a shift register whose step is linear over bits, so `samples`
// steps are one matrix power, found by repeated squaring.
using BitMatrix = std::array<uint32_t, 32>;  // column i: the image of bit i

uint32_t applyMatrix(const BitMatrix& m, uint32_t bits) {
    uint32_t image = 0;
    for (int i = 0; bits != 0; ++i, bits >>= 1) {
        if (bits & 1) {
            image ^= m[static_cast<std::size_t>(i)];
        }
    }
    return image;
}

BitMatrix composed(const BitMatrix& outer, const BitMatrix& inner) {
    BitMatrix result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = applyMatrix(outer, inner[i]);
    }
    return result;
}

uint32_t noiseAfter(uint32_t noise, uint64_t samples) {
    BitMatrix step{};
    for (std::size_t i = 0; i < step.size(); ++i) {
        uint32_t bit = uint32_t{1} << i;
        if (bit & 1) {
            bit ^= 0x800302;
        }
        step[i] = bit >> 1;
    }
    for (; samples != 0; samples >>= 1, step = composed(step, step)) {
        if (samples & 1) {
            noise = applyMatrix(step, noise);
        }
    }
    return noise;
}

// Phases and counters `samples` samples on, in runs of one vibrato position each. The
// operators' outputs are left as they were: the caller steps the last samples exactly.
void advancePhasesAndCounters(opl3_chip& chip, uint64_t samples) {
    chip.noise = noiseAfter(chip.noise, samples);
    chip.tremolopos =
        static_cast<uint8_t>((chip.tremolopos + timerHits(chip.timer, 0x3f, samples)) % 210);
    const int tremoloRamp = chip.tremolopos < 105 ? chip.tremolopos : 210 - chip.tremolopos;
    chip.tremolo = static_cast<uint8_t>(tremoloRamp >> chip.tremoloshift);
    chip.writebuf_samplecnt += samples;
    while (samples > 0) {
        const uint64_t run = std::min<uint64_t>(samples, 0x400 - (chip.timer & 0x3ff));
        for (opl3_slot& slot : std::span(chip.slot).first<opl2Slots>()) {
            const uint32_t base =
                (uint32_t{vibratoFrequency(slot, chip)} << slot.channel->block) >> 1;
            const uint32_t increment = (base * multiplierTimesTwo[slot.reg_mult]) >> 1;
            slot.pg_phase += static_cast<uint32_t>(increment * run);
        }
        if (((chip.timer + run - 1) & 0x3ff) == 0x3ff) {
            chip.vibpos = static_cast<uint8_t>((chip.vibpos + 1) & 7);
        }
        chip.timer = static_cast<uint16_t>(chip.timer + run);
        samples -= run;
    }
}

// An operator's sign depends on its modulation only where the phase sits on a half-wave
// boundary; away from one, its output no longer remembers the samples before.
bool phaseOffBoundary(const opl3_slot& slot) {
    return ((slot.pg_phase >> 9) & 0x1ff) != 0;
}

bool feedsBack(const opl3_slot& slot) {
    return slot.mod == &slot.fbmod && slot.channel->fb != 0;
}

// Steps the last `samples` exactly after a jump of the phases, and says whether that put
// every operator's output back on the true course: each operator that feeds back needs
// two samples in a row off a boundary, after which its feedback is its own again.
bool stepTailAndCheck(opl3_chip& chip, uint8_t offState, uint64_t samples) {
    std::array<int, opl2Slots> offBoundaryRun{};
    for (uint64_t i = 0; i < samples; ++i) {
        generateRestingSample(chip, offState);
        for (int s = 0; s < opl2Slots; ++s) {
            const opl3_slot& slot = chip.slot[s];
            int& run = offBoundaryRun[static_cast<std::size_t>(s)];
            if (run < 2 && feedsBack(slot)) {
                run = phaseOffBoundary(slot) ? run + 1 : 0;
            }
        }
    }
    for (int s = 0; s < opl2Slots; ++s) {
        if (feedsBack(chip.slot[s]) && offBoundaryRun[static_cast<std::size_t>(s)] < 2) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool nukedChipAtRest(const opl3_chip& chip, uint8_t offState) {
    if ((chip.rhy & rhythmEnable) || chip.newm) {
        return false;
    }
    const bool slotsAtRest =
        std::all_of(std::begin(chip.slot), std::end(chip.slot),
                    [offState](const opl3_slot& s) { return slotAtRest(s, offState); });
    // The OPL3's second bank is out of an OPL2's reach: standing still and silent, it is
    // neither stepped nor mixed here.
    const bool secondBankStill =
        std::all_of(std::begin(chip.channel) + opl2Channels, std::end(chip.channel),
                    [](const opl3_channel& c) { return c.f_num == 0; }) &&
        std::all_of(std::begin(chip.slot) + opl2Slots, std::end(chip.slot),
                    [](const opl3_slot& s) { return s.out == 0; });
    return slotsAtRest && secondBankStill;
}

int16_t generateRestingSample(opl3_chip& chip, uint8_t offState) {
    for (int i = 0; i < firstLateSlot; ++i) {
        stepSlot(chip.slot[i], chip, offState);
    }
    const int32_t mix = mixLeft(chip);
    chip.mixbuff[0] = mix;
    for (int i = firstLateSlot; i < opl2Slots; ++i) {
        stepSlot(chip.slot[i], chip, offState);
    }
    advanceCounters(chip);
    return static_cast<int16_t>(std::clamp<int32_t>(mix, INT16_MIN, INT16_MAX));
}

bool nukedChipStill(const opl3_chip& chip, uint8_t offState) {
    return nukedChipAtRest(chip, offState) &&
           std::all_of(std::begin(chip.slot), std::begin(chip.slot) + opl2Slots,
                       [offState](const opl3_slot& s) { return envelopeStill(s, offState); });
}

void advanceStillChip(opl3_chip& chip, uint8_t offState, uint64_t samples) {
    // Enough exact samples for an output to leave a boundary it touched, at any pitch but
    // the lowest few; below that the whole span is stepped one sample at a time.
    constexpr uint64_t exactTail = 2048;
    if (samples > exactTail) {
        const opl3_chip before = chip;
        advancePhasesAndCounters(chip, samples - exactTail);
        if (stepTailAndCheck(chip, offState, exactTail)) {
            return;
        }
        chip = before;
    }
    for (uint64_t i = 0; i < samples; ++i) {
        generateRestingSample(chip, offState);
    }
}

}  // namespace vorn
