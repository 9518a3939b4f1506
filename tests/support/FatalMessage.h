// The message of the FatalError an action throws, for tests that check what a player is told.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <string>

#include "platform/Platform.h"

namespace vorn::test {

// Empty when the action throws none.
inline std::string fatalMessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FatalError& error) {
        return error.what();
    }
    return "";
}

}  // namespace vorn::test
