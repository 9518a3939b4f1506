// Helpers for platform tests: a headless platform driven by a script text.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "platform/Clock.h"
#include "platform/headless/HeadlessPlatform.h"

namespace vorn::testing {

inline HeadlessOptions scriptOptions(std::string script) {
    HeadlessOptions options;
    options.script = std::move(script);
    return options;
}

// The BIOS tick count at the platform's current moment, given the script's start time.
inline int64_t ticksNow(const Platform& platform, double startSeconds) {
    return clock::ticksAfterNs(static_cast<int64_t>(startSeconds * 1e9) + platform.monotonicNs());
}

}  // namespace vorn::testing
