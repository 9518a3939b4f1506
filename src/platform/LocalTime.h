// The machine's local time of day and date, read once when a backend starts.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace vorn {

struct LocalStart {
    double timeOfDaySeconds = 0.0;  // whole seconds since local midnight
    std::string date;               // "MM-DD-YYYY"
};

LocalStart localStartNow();

}  // namespace vorn
