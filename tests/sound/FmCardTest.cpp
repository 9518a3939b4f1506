// The emulated card: port decoding, bus time, sample-exact writes, pitch and OPL2 behaviour.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "measure/AudioAnalysis.h"
#include "sound/FmCard.h"

namespace vorn {

// Beside OplCore, for gtest to find it by the argument's namespace.
void PrintTo(OplCore core, std::ostream* out) {
    *out << (core == OplCore::nuked ? "nuked" : "mame");
}

}  // namespace vorn

namespace vorn::test {
namespace {

constexpr int rateHz = OplChip::nativeRateHz;
// The card is given its two ports when it is built, so the tests can tell these from ports it must
// ignore.
constexpr uint16_t selectPort = 0x228;
constexpr uint16_t dataPort = 0x229;

// Multiplies before dividing to keep the precision, and rounds down: at 49,716 Hz sample 3000
// becomes 60,342,746 ns. The product fits 64 bits up to about 9.2 billion samples.
int64_t nsAtSample(int64_t sample) {
    return sample * 1'000'000'000 / rateHz;
}

// Voice 0 as a plain sine: carrier at multiplier 1, full level, instant attack, held
// while keyed on; the modulator never starts (attack rate 0), connection additive.
void programPlainSine(FmCard& card, int64_t timeNs) {
    // Registers ending in 0 set up the modulator and those ending in 3 the carrier. The carrier's
    // decay rate is 0, so the note holds its peak without the sustain bit. No pitch is set here;
    // `keyOn` has to follow before anything sounds.
    const std::pair<uint8_t, uint8_t> writes[] = {
        {0x20, 0x00}, {0x40, 0x3F}, {0x60, 0x00}, {0x80, 0x00}, {0xC0, 0x01},
        {0x23, 0x01}, {0x43, 0x00}, {0x63, 0xF0}, {0x83, 0x00},
    };
    for (auto [reg, value] : writes) {
        card.writeRegister(reg, value, timeNs);
    }
}

// Splits the ten-bit frequency number over two registers and writes the low byte first, so that
// the pitch is complete when the key-on bit 0x20 arrives. For 577 (0x241) in block 4 they get 0x41
// and 0x32. A number above 1023 would spill into the block bits.
void keyOn(FmCard& card, int frequencyNumber, int block, int64_t timeNs) {
    card.writeRegister(0xA0, static_cast<uint8_t>(frequencyNumber & 0xFF), timeNs);
    card.writeRegister(0xB0, static_cast<uint8_t>(0x20 | (block << 2) | (frequencyNumber >> 8)),
                       timeNs);
}

std::vector<int16_t> renderSamples(FmCard& card, int64_t fromSample, std::size_t count) {
    std::vector<int16_t> out(count);
    card.render(nsAtSample(fromSample), out.data(), out.size());
    return out;
}

// Samples `from` up to but not including `to`. The result is a view, so the vector must outlive
// it.
std::span<const int16_t> slice(const std::vector<int16_t>& v, std::size_t from, std::size_t to) {
    return std::span<const int16_t>(v).subspan(from, to - from);
}

class EachCore : public testing::TestWithParam<OplCore> {};

// The name becomes part of the test's name, where gtest accepts only letters, digits and
// underscores.
std::string coreName(const testing::TestParamInfo<OplCore>& core) {
    return core.param == OplCore::nuked ? "nuked" : "mame";
}

INSTANTIATE_TEST_SUITE_P(Cores, EachCore, testing::Values(OplCore::nuked, OplCore::mame), coreName);

TEST(FmCard, SelectAndDataPortsCostTheChipSettleTimeAndOtherPortsNothing) {
    FmCard card(OplCore::nuked, selectPort, dataPort);
    EXPECT_EQ(card.write(selectPort, 0xB0, 0), 3'300);
    // The return value is the bus time in nanoseconds, and this write is stamped with the end of
    // the first one's 3,300.
    EXPECT_EQ(card.write(dataPort, 0x20, 3'300), 23'000);
    EXPECT_EQ(card.write(0x388, 0xB0, 30'000), 0);
    EXPECT_EQ(card.write(0x22A, 0x20, 30'000), 0);
}

TEST_P(EachCore, ARegisterWrittenThroughThePortsIsHeard) {
    FmCard card(GetParam(), selectPort, dataPort);
    programPlainSine(card, 0);
    int64_t timeNs = 0;
    // Each register takes a select write and then a data write, with time moving on by what each
    // one cost. The value 0x2E is key on, block 3 and top bits 2, which with 0x41 makes frequency
    // number 577.
    for (auto [reg, value] : {std::pair{0xA0, 0x41}, std::pair{0xB0, 0x2E}}) {
        timeNs += card.write(selectPort, static_cast<uint8_t>(reg), timeNs);
        timeNs += card.write(dataPort, static_cast<uint8_t>(value), timeNs);
    }
    const auto out = renderSamples(card, 0, 4096);
    EXPECT_GT(measure::rms(out), 1000);
    EXPECT_NEAR(measure::fundamentalHz(out, rateHz), measure::oplFrequencyHz(577, 3),
                measure::oplFrequencyHz(577, 3) * 0.01);
}

TEST_P(EachCore, PitchFollowsFrequencyNumberAndBlock) {
    // Pitch grows with the number times two to the power of the block: 686 in block 2 gives 2744
    // and 363 in block 3 gives 2904, so the second note is higher despite its smaller number.
    const std::pair<int, int> notes[] = {{686, 2}, {363, 3}, {514, 3}, {647, 3}, {385, 4}};
    for (auto [frequencyNumber, block] : notes) {
        FmCard card(GetParam(), selectPort, dataPort);
        programPlainSine(card, 0);
        keyOn(card, frequencyNumber, block, 0);
        const auto out = renderSamples(card, 0, 8192);
        const double expectedHz = measure::oplFrequencyHz(frequencyNumber, block);
        // The first 1024 samples are skipped to keep the start of the note out of the measurement.
        EXPECT_NEAR(measure::fundamentalHz(slice(out, 1024, 8192), rateHz), expectedHz,
                    expectedHz * 0.01)
            << frequencyNumber << " block " << block;
    }
}

TEST_P(EachCore, AWriteTakesEffectAtTheSampleItWasStampedWith) {
    FmCard card(GetParam(), selectPort, dataPort);
    programPlainSine(card, 0);
    keyOn(card, 577, 4, nsAtSample(3000));
    const auto out = renderSamples(card, 0, 6000);
    // The key-on is stamped at sample 3000. The silent stretch ends ten samples before it, and the
    // loud one begins a hundred after it to leave room for the attack.
    EXPECT_LT(measure::rms(slice(out, 0, 2990)), 1.0);
    EXPECT_GT(measure::rms(slice(out, 3100, 6000)), 1000);
}

TEST(FmCard, WritesAfterTheSpanWaitForTheNextAndLateWritesLandAtItsStart) {
    FmCard card(OplCore::nuked, selectPort, dataPort);
    programPlainSine(card, 0);
    keyOn(card, 577, 4, nsAtSample(5000));
    // This span ends at sample 2000, so the key-on stamped at 5000 has to stay queued and unheard.
    EXPECT_LT(measure::rms(renderSamples(card, 0, 2000)), 1.0);
    // Rendering resumes past the stamp: the write is applied at once, not dropped.
    EXPECT_GT(measure::rms(renderSamples(card, 6000, 2000)), 1000);
}

TEST_P(EachCore, KeyOffEndsTheNoteAfterItsRelease) {
    FmCard card(GetParam(), selectPort, dataPort);
    programPlainSine(card, 0);
    card.writeRegister(0x23, 0x21, 0);  // held at the sustain level while keyed on
    card.writeRegister(0x83, 0x0F, 0);  // fastest release
    keyOn(card, 577, 4, 0);
    // Clearing the whole register drops the key-on bit and also the block and top frequency bits,
    // so the release sounds at another pitch. Only loudness is measured afterwards.
    card.writeRegister(0xB0, 0x00, nsAtSample(2000));
    const auto out = renderSamples(card, 0, 8000);
    const double noteRms = measure::rms(slice(out, 500, 2000));
    EXPECT_GT(noteRms, 1000);
    // MAME's core leaves a faint residue after the release; 34 dB down counts as silent.
    EXPECT_LT(measure::rms(slice(out, 6000, 8000)), noteRms / 50);
}

// A half-sine carrier never swings far negative; a sine does.
int16_t lowestSampleWithHalfSineCarrier(OplCore core, bool enableWaveformSelection) {
    FmCard card(core, selectPort, dataPort);
    programPlainSine(card, 0);
    // Bit 0x20 of register 1 lets the waveform registers take effect; the next write picks the
    // half sine for the carrier.
    card.writeRegister(0x01, enableWaveformSelection ? 0x20 : 0x00, 0);
    card.writeRegister(0xE3, 0x01, 0);
    keyOn(card, 577, 4, 0);
    const auto out = renderSamples(card, 0, 4096);
    return *std::min_element(out.begin(), out.end());
}

TEST_P(EachCore, WaveformsStaySineUntilRegisterOneAllowsThem) {
    const int16_t sinePeak = lowestSampleWithHalfSineCarrier(GetParam(), false);
    const int16_t halfSinePeak = lowestSampleWithHalfSineCarrier(GetParam(), true);
    EXPECT_LT(sinePeak, -1000);
    // Both values are lowest samples, so a negative bound is meant: if the sine reaches -4000, the
    // half sine must stay above -400. The check before it ensures that the sine swings far enough
    // for this to tell them apart.
    EXPECT_GT(halfSinePeak, sinePeak / 10);
}

TEST(FmCard, WaveformChosenBeforeSelectionWasAllowedAppliesOnceItIs) {
    FmCard card(OplCore::nuked, selectPort, dataPort);
    programPlainSine(card, 0);
    // The waveform is written before selection is allowed, the reverse of the helper's order, so
    // the chip has to remember it.
    card.writeRegister(0xE3, 0x01, 0);
    card.writeRegister(0x01, 0x20, 0);
    keyOn(card, 577, 4, 0);
    const auto out = renderSamples(card, 0, 4096);
    EXPECT_GT(*std::min_element(out.begin(), out.end()), -100);
}

TEST(FmCard, KeepsTheChipCurrentWhenNobodyRenders) {
    FmCard card(OplCore::nuked, selectPort, dataPort);
    programPlainSine(card, 0);
    // Queues more writes than the card holds, with no rendering to drain them. They only change
    // the low frequency byte, which `keyOn` then replaces, so the right pitch shows that the last
    // writes survived and came last.
    for (std::size_t i = 0; i < FmCard::maxQueuedWrites + 100; ++i) {
        card.writeRegister(0xA0, static_cast<uint8_t>(i), static_cast<int64_t>(i));
    }
    keyOn(card, 577, 4, static_cast<int64_t>(FmCard::maxQueuedWrites + 100));
    const auto out = renderSamples(card, 0, 4096);
    EXPECT_NEAR(measure::fundamentalHz(out, rateHz), measure::oplFrequencyHz(577, 4),
                measure::oplFrequencyHz(577, 4) * 0.01);
}

TEST(OplCoreNames, KnowsTheTwoCoresAndNothingElse) {
    EXPECT_EQ(oplCoreFromName("nuked"), OplCore::nuked);
    EXPECT_EQ(oplCoreFromName("mame"), OplCore::mame);
    // Names are matched with their case, and an unknown or empty name gives no core.
    EXPECT_EQ(oplCoreFromName("Nuked"), std::nullopt);
    EXPECT_EQ(oplCoreFromName(""), std::nullopt);
    EXPECT_EQ(oplCoreChoices(), "nuked, mame");
}

}  // namespace
}  // namespace vorn::test
