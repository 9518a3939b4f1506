// A band-limited sample rate converter for a stream of 16-bit mono samples.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// For an output device that will not run at the source's rate. Each output sample is the
// input convolved with a Kaiser-windowed sinc low-pass, its cut-off at the lower rate's
// Nyquist frequency, taken at the output sample's exact position: the positions step by the
// exact ratio of the two rates in integers, so the speed is exact and never drifts, and the
// band-limited kernel keeps what lies above the output's Nyquist frequency from folding back
// as audible tones. The kernel is tabulated at `phaseCount` positions between two input
// samples and interpolated linearly between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

class Resampler {
public:
    // Input samples on each side of an output sample's position that its kernel weighs.
    static constexpr int halfTaps = 32;
    static constexpr int phaseCount = 256;

    Resampler(int fromHz, int toHz);

    int fromHz() const { return fromHz_; }
    int toHz() const { return toHz_; }
    // How long an input sample takes to reach the output: half the kernel.
    double delaySeconds() const { return static_cast<double>(halfTaps) / fromHz_; }

    // How many more input samples the next `outputCount` output samples need.
    std::size_t inputNeeded(std::size_t outputCount) const;
    // The next `outputCount` output samples; `input` holds exactly `inputNeeded(outputCount)`
    // further samples of the stream.
    void convert(const int16_t* input, std::size_t inputCount, int16_t* out,
                 std::size_t outputCount);

private:
    float outputAt(std::size_t bufferIndex, int64_t phase) const;

    int fromHz_;
    int toHz_;
    // `phaseCount + 1` rows of `2 * halfTaps` weights: row r is the kernel for an output
    // position r / phaseCount of the way from one input sample to the next.
    std::vector<float> kernel_;
    // The input samples still needed, from stream index `bufferStart_` on; the stream starts
    // in silence.
    std::vector<float> buffer_;
    int64_t bufferStart_ = 0;
    int64_t received_ = 0;  // input samples taken so far
    // The next output's position: input index `nextIndex_` plus `phase_ / toHz_`.
    int64_t nextIndex_ = 0;
    int64_t phase_ = 0;
};

}  // namespace vorn
