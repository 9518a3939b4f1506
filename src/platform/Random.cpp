// The game's one random generator: splitmix64, 53-bit doubles in [0, 1).
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Random.h"

#include <cmath>

namespace vorn {

namespace {

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

double Random::next() {
    if (injected_) {
        return injected_();
    }
    return static_cast<double>(splitmix64(state_) >> 11) * 0x1.0p-53;
}

void Random::seed(uint64_t seed) {
    state_ = seed;
}

// The clock reading has hundredths; the generator's mixing spreads neighbouring seeds.
void Random::seedFromTime(double secondsSinceMidnight) {
    seed(static_cast<uint64_t>(std::llround(secondsSinceMidnight * 100.0)));
}

}  // namespace vorn
