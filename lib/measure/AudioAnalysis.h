// Small measurements on rendered mono audio, shared by the sound tests and benchmarks.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace vorn::measure {

inline double rms(std::span<const int16_t> samples) {
    if (samples.empty()) {
        return 0;
    }
    double sum = 0;
    for (int16_t s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// The fundamental frequency by normalised autocorrelation: the first lag (within the
// search range) whose correlation peak comes close to the best one, refined by a parabola
// through its neighbours. Picking the first strong peak rather than the highest avoids
// octave errors on rich FM timbres. Returns 0 for silence.
inline double fundamentalHz(std::span<const int16_t> samples, int sampleRateHz, double minHz = 50,
                            double maxHz = 2000) {
    const auto minLag = static_cast<std::size_t>(sampleRateHz / maxHz);
    const auto maxLag = static_cast<std::size_t>(sampleRateHz / minHz);
    if (samples.size() < 2 * maxLag || rms(samples) < 1) {
        return 0;
    }
    const std::size_t window = samples.size() - maxLag - 1;
    std::vector<double> correlation(maxLag + 2, 0.0);
    for (std::size_t lag = minLag; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        double energyA = 0;
        double energyB = 0;
        for (std::size_t i = 0; i < window; ++i) {
            const double a = samples[i];
            const double b = samples[i + lag];
            sum += a * b;
            energyA += a * a;
            energyB += b * b;
        }
        correlation[lag] = sum / std::sqrt(energyA * energyB + 1e-9);
    }
    double best = 0;
    for (std::size_t lag = minLag + 1; lag <= maxLag; ++lag) {
        best = std::max(best, correlation[lag]);
    }
    for (std::size_t lag = minLag + 1; lag <= maxLag; ++lag) {
        const bool peak =
            correlation[lag] >= correlation[lag - 1] && correlation[lag] >= correlation[lag + 1];
        if (peak && correlation[lag] >= 0.9 * best) {
            const double left = correlation[lag - 1];
            const double mid = correlation[lag];
            const double right = correlation[lag + 1];
            const double denominator = left - 2 * mid + right;
            const double offset = denominator == 0 ? 0 : 0.5 * (left - right) / denominator;
            return sampleRateHz / (static_cast<double>(lag) + offset);
        }
    }
    return 0;
}

// The moments where a periodic sound starts anew: a change of pitch, or the phase reset of
// a key-on that repeats the same pitch. Each sample is compared with the sample one period
// earlier (the period measured on the surrounding 20 ms); the mismatch, relative to the
// signal's energy, stays small while a note holds and jumps for about one period after an
// onset. Returns the times in seconds, at least `minGapSeconds` apart.
inline std::vector<double> onsetSeconds(std::span<const int16_t> samples, int sampleRateHz,
                                        double minGapSeconds = 0.05) {
    const auto frame = static_cast<std::size_t>(sampleRateHz / 50);  // 20 ms
    const std::size_t hop = frame / 2;
    std::vector<std::size_t> periodOfHop;
    for (std::size_t at = 0; at + frame <= samples.size(); at += hop) {
        const double hz = fundamentalHz(samples.subspan(at, frame), sampleRateHz, 100, 1000);
        periodOfHop.push_back(hz > 0 ? static_cast<std::size_t>(sampleRateHz / hz + 0.5) : 0);
    }
    const auto smoothing = static_cast<std::size_t>(sampleRateHz / 500);  // 2 ms
    double mismatch = 0;
    double energy = 0;
    std::vector<double> onsets;
    bool inOnset = false;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        // The period of the last frame that ends at or before this sample.
        const std::size_t hopIndex =
            n < frame ? 0 : std::min((n - frame) / hop, periodOfHop.size() - 1);
        const std::size_t period = periodOfHop.empty() ? 0 : periodOfHop[hopIndex];
        const double now = samples[n];
        const double before = (period > 0 && n >= period) ? samples[n - period] : 0.0;
        const double decay = 1.0 / static_cast<double>(smoothing);
        mismatch += decay * ((now - before) * (now - before) - mismatch);
        energy += decay * (now * now + before * before - energy);
        const double relative = energy > 1e4 ? mismatch / energy : 0;
        const double t = static_cast<double>(n) / sampleRateHz;
        if (!inOnset && relative > 0.5 && (onsets.empty() || t - onsets.back() >= minGapSeconds)) {
            onsets.push_back(t);
            inOnset = true;
        } else if (inOnset && relative < 0.2) {
            inOnset = false;
        }
    }
    return onsets;
}

// The pitch a frequency number and block give on the chip.
inline double oplFrequencyHz(int frequencyNumber, int block) {
    return frequencyNumber * 49716.0 / std::pow(2.0, 20 - block);
}

}  // namespace vorn::measure
