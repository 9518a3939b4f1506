// The sample rate converter: pitch, speed and level kept, nothing folded back, a stream whole.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include "platform/Resampler.h"

namespace vorn::test {
namespace {

constexpr int chipRateHz = 49716;

std::vector<int16_t> sine(double hz, double amplitude, int rateHz, std::size_t count) {
    std::vector<int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rateHz;
        samples[i] =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * t)));
    }
    return samples;
}

// Feeds the whole input in chunks of the output sizes given, round robin, as an audio
// callback would ask for them, the last one as long as the input allows.
std::vector<int16_t> convertInChunks(Resampler& resampler, const std::vector<int16_t>& input,
                                     const std::vector<std::size_t>& chunkSizes) {
    std::vector<int16_t> output;
    std::size_t used = 0;
    for (std::size_t n = 0;; ++n) {
        std::size_t outputs = chunkSizes[n % chunkSizes.size()];
        while (outputs > 0 && used + resampler.inputNeeded(outputs) > input.size()) {
            --outputs;
        }
        if (outputs == 0) {
            return output;
        }
        const std::size_t needed = resampler.inputNeeded(outputs);
        std::vector<int16_t> chunk(outputs);
        resampler.convert(input.data() + used, needed, chunk.data(), outputs);
        used += needed;
        output.insert(output.end(), chunk.begin(), chunk.end());
    }
}

// How much of `samples` (from `skip` on) is a sine of `hz`: its amplitude, and the power of
// everything else against it in dB (an output at the wrong speed or pitch has almost none of
// the sine in it).
struct SineFit {
    double amplitude = 0.0;
    double restDb = 0.0;
};

SineFit fitSine(const std::vector<int16_t>& samples, std::size_t skip, double hz, int rateHz) {
    const auto angle = [&](std::size_t i) {
        return 2 * std::numbers::pi * hz * static_cast<double>(i) / rateHz;
    };
    double sinSum = 0.0;
    double cosSum = 0.0;
    const auto count = static_cast<double>(samples.size() - skip);
    for (std::size_t i = skip; i < samples.size(); ++i) {
        sinSum += samples[i] * std::sin(angle(i));
        cosSum += samples[i] * std::cos(angle(i));
    }
    const double a = 2 * sinSum / count;
    const double b = 2 * cosSum / count;
    double rest = 0.0;
    for (std::size_t i = skip; i < samples.size(); ++i) {
        const double error = samples[i] - a * std::sin(angle(i)) - b * std::cos(angle(i));
        rest += error * error;
    }
    const double amplitude = std::hypot(a, b);
    return {amplitude, 10 * std::log10(rest / count / (amplitude * amplitude / 2))};
}

struct RatePair {
    int fromHz;
    int toHz;
};

std::ostream& operator<<(std::ostream& out, const RatePair& pair) {
    return out << pair.fromHz << " to " << pair.toHz << " Hz";
}

class ResamplerRates : public testing::TestWithParam<RatePair> {};

// A tone keeps its frequency and level at the new rate, with no audible distortion: the
// output is the same sine sampled at the output rate, but for 70 dB below it.
TEST_P(ResamplerRates, ATonePlaysAtItsPitchAndLevel) {
    const RatePair rates = GetParam();
    Resampler resampler(rates.fromHz, rates.toHz);
    const std::vector<int16_t> input = sine(1000.0, 16000.0, rates.fromHz, rates.fromHz);
    const std::vector<int16_t> output = convertInChunks(resampler, input, {512, 441, 1, 100});
    // One second in, one second out but for the kernel's delay, whatever the chunks.
    const double delayed = resampler.delaySeconds() * rates.toHz;
    EXPECT_NEAR(static_cast<double>(output.size()), rates.toHz - delayed, 2.0);

    const std::size_t settled = 200;
    const SineFit fit = fitSine(output, settled, 1000.0, rates.toHz);
    EXPECT_NEAR(fit.amplitude, 16000.0, 16000.0 * 0.002);
    EXPECT_LT(fit.restDb, -70.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, ResamplerRates,
                         testing::Values(RatePair{chipRateHz, 44100}, RatePair{chipRateHz, 48000},
                                         RatePair{chipRateHz, 22050}, RatePair{chipRateHz, 96000},
                                         RatePair{44100, chipRateHz}));

// Above the output's Nyquist frequency a tone would fold back as another tone below it: the
// kernel keeps it out from just past the transition band on (a linear interpolation passes
// it at -8 dB).
TEST(Resampler, ToneAboveTheOutputBandDoesNotFoldBack) {
    for (const int toHz : {44100, 32000, 22050}) {
        Resampler resampler(chipRateHz, toHz);
        const double hz = toHz / 2.0 + 0.04 * chipRateHz;
        const std::vector<int16_t> input = sine(hz, 16000.0, chipRateHz, chipRateHz / 4);
        const std::vector<int16_t> output = convertInChunks(resampler, input, {512});
        double peak = 0.0;
        for (std::size_t i = 200; i < output.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<double>(output[i])));
        }
        EXPECT_LT(20 * std::log10(std::max(peak, 0.5) / 16000.0), -70.0)
            << hz << " Hz at " << toHz << " Hz";
    }
}

// A resting chip's constant level comes out as the same constant, with no ripple.
TEST(Resampler, ConstantStaysConstant) {
    Resampler resampler(chipRateHz, 44100);
    const std::vector<int16_t> level(chipRateHz * 10, -37);
    const std::vector<int16_t> output = convertInChunks(resampler, level, {512});
    ASSERT_GT(output.size(), 44100u * 9);
    for (std::size_t i = Resampler::halfTaps; i < output.size(); ++i) {
        ASSERT_EQ(output[i], -37) << "at output sample " << i;
    }
}

// The stream is one stream: cutting it into other chunks gives the same samples.
TEST(Resampler, ChunksDoNotChangeTheOutput) {
    const std::vector<int16_t> input = sine(3100.0, 12000.0, chipRateHz, 20000);
    Resampler whole(chipRateHz, 44100);
    Resampler pieces(chipRateHz, 44100);
    const std::vector<int16_t> once = convertInChunks(whole, input, {17000});
    const std::vector<int16_t> chunked = convertInChunks(pieces, input, {1, 7, 512, 300});
    ASSERT_GE(chunked.size(), once.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        ASSERT_EQ(once[i], chunked[i]) << "at output sample " << i;
    }
}

}  // namespace
}  // namespace vorn::test
