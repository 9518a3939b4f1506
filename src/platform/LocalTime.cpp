// The machine's local time of day and date, read once when a backend starts.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/LocalTime.h"

#include <ctime>

#include "platform/system/SystemFiles.h"

namespace vorn {

LocalStart localStartNow() {
    const std::time_t now = std::time(nullptr);
    const std::tm local = localTimeOf(now);
    LocalStart start;
    start.timeOfDaySeconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    char date[16];
    std::strftime(date, sizeof date, "%m-%d-%Y", &local);
    start.date = date;
    return start;
}

}  // namespace vorn
