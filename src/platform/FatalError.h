// The failure the game cannot go on from, and the exit status it ends a run with.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stdexcept>

namespace vorn {

// A failure the game cannot go on from (a missing picture, an unwritable score file). The
// message names the file and the fault; main prints it as one line and exits non-zero.
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The exit status of a run that a fatal error (or any other failure) ended.
inline constexpr int fatalErrorStatus = 1;

}  // namespace vorn
