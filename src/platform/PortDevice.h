// Something listening on the platform's I/O ports.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace vorn {

// Something listening on I/O ports (the emulated FM card). `write` receives every byte sent
// to one of the ports it was attached to, stamped with the platform's monotonic time, and
// returns how long the emulated bus is busy afterwards; the platform's clock advances by
// that much, so a burst of writes takes the time it took on the real bus.
class PortDevice {
public:
    virtual ~PortDevice() = default;
    virtual int64_t write(uint16_t port, uint8_t value, int64_t timeNs) = 0;
};

}  // namespace vorn
