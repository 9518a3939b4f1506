// A band-limited sample rate converter: a Kaiser-windowed sinc at exact rational positions.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

// The window's shape: about 80 dB of stop-band attenuation over a transition band of
// 8% of the input rate (3.9 kHz at 49,716 Hz), centred on the cut-off. With the cut-off at
// the lower Nyquist frequency, whatever still folds back lands within that band's width of
// the top, above 20 kHz at 44,100 Hz and above.
constexpr double kaiserBeta = 8.0;
constexpr int tapCount = 2 * Resampler::halfTaps;

// The modified Bessel function of the first kind, order 0, by its power series.
double besselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    const double quarterSquare = x * x / 4.0;
    for (int k = 1; term > sum * 1e-12; ++k) {
        term *= quarterSquare / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

// The low-pass kernel at `t` input samples from the output position; `cutoff` is its band
// edge as a fraction of the input's Nyquist frequency.
double kernelAt(double t, double cutoff) {
    const double edge = static_cast<double>(Resampler::halfTaps);
    if (std::abs(t) >= edge) {
        return 0.0;
    }
    const double x = cutoff * t * std::numbers::pi;
    const double sinc = x == 0.0 ? 1.0 : std::sin(x) / x;
    const double r = t / edge;
    return cutoff * sinc * besselI0(kaiserBeta * std::sqrt(1.0 - r * r)) / besselI0(kaiserBeta);
}

int16_t toSample(float value) {
    return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

}  // namespace

Resampler::Resampler(int fromHz, int toHz)
    : fromHz_(fromHz),
      toHz_(toHz),
      kernel_(static_cast<std::size_t>(phaseCount + 1) * tapCount),
      buffer_(halfTaps - 1, 0.0f),
      bufferStart_(-(halfTaps - 1)) {
    const double cutoff = std::min(1.0, static_cast<double>(toHz) / fromHz);
    for (int row = 0; row <= phaseCount; ++row) {
        const double fraction = static_cast<double>(row) / phaseCount;
        float* weights = &kernel_[static_cast<std::size_t>(row) * tapCount];
        double sum = 0.0;
        for (int tap = 0; tap < tapCount; ++tap) {
            const double weight = kernelAt(fraction + halfTaps - 1 - tap, cutoff);
            weights[tap] = static_cast<float>(weight);
            sum += weight;
        }
        // Every row passes a constant unchanged, so a resting chip's steady level stays
        // steady instead of picking up a ripple at the rates' beat.
        for (int tap = 0; tap < tapCount; ++tap) {
            weights[tap] = static_cast<float>(weights[tap] / sum);
        }
    }
}

std::size_t Resampler::inputNeeded(std::size_t outputCount) const {
    if (outputCount == 0) {
        return 0;
    }
    const int64_t lastIndex =
        nextIndex_ + (phase_ + static_cast<int64_t>(outputCount - 1) * fromHz_) / toHz_;
    return static_cast<std::size_t>(std::max<int64_t>(lastIndex + halfTaps + 1 - received_, 0));
}

// The kernel rows on either side of the output's position, blended by where it falls between.
float Resampler::outputAt(std::size_t bufferIndex, int64_t phase) const {
    const int64_t scaled = phase * phaseCount;
    const auto row = static_cast<std::size_t>(scaled / toHz_);
    const float blend = static_cast<float>(scaled % toHz_) / static_cast<float>(toHz_);
    const float* lower = &kernel_[row * tapCount];
    const float* upper = lower + tapCount;
    const float* samples = &buffer_[bufferIndex];
    float low = 0.0f;
    float high = 0.0f;
    for (int tap = 0; tap < tapCount; ++tap) {
        low += lower[tap] * samples[tap];
        high += upper[tap] * samples[tap];
    }
    return low + (high - low) * blend;
}

void Resampler::convert(const int16_t* input, std::size_t inputCount, int16_t* out,
                        std::size_t outputCount) {
    // Too few samples (against the contract) are made up with silence rather than read
    // past the end.
    const std::size_t needed = inputNeeded(outputCount);
    buffer_.insert(buffer_.end(), input, input + inputCount);
    if (inputCount < needed) {
        buffer_.resize(buffer_.size() + (needed - inputCount), 0.0f);
    }
    received_ += static_cast<int64_t>(std::max(inputCount, needed));
    for (std::size_t i = 0; i < outputCount; ++i) {
        const int64_t firstTap = nextIndex_ - halfTaps + 1;
        out[i] = toSample(outputAt(static_cast<std::size_t>(firstTap - bufferStart_), phase_));
        phase_ += fromHz_;
        nextIndex_ += phase_ / toHz_;
        phase_ %= toHz_;
    }
    const int64_t keepFrom = std::min(nextIndex_ - halfTaps + 1, received_);
    buffer_.erase(buffer_.begin(), buffer_.begin() + (keepFrom - bufferStart_));
    bufferStart_ = keepFrom;
}

}  // namespace vorn
