// The one random number generator: uniform in [0, 1), reseedable, replaceable in tests.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <functional>

namespace vorn {

class Random {
public:
    // A uniform number in [0, 1): from the injected source when one is set, otherwise from
    // the built-in generator.
    double next();
    void seed(uint64_t seed);
    // Seeds from a time of day in seconds, as match set-up does.
    void seedFromTime(double secondsSinceMidnight);
    // Tests and tools replace the generator with their own sequence; an empty function
    // restores the built-in one.
    void inject(std::function<double()> source) { injected_ = std::move(source); }

private:
    uint64_t state_ = 0x9E3779B97F4A7C15ull;
    std::function<double()> injected_;
};

}  // namespace vorn
