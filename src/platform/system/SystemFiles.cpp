// What both sides of the system's files share: whole reads and writes made of the system's
// single ones.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/system/SystemFiles.h"

namespace vorn {

bool SystemFile::readToEnd(std::vector<uint8_t>& bytes) {
    uint8_t buffer[4096];
    for (;;) {
        const std::ptrdiff_t got = readSome(buffer, sizeof buffer);
        if (got <= 0) {
            return got == 0;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

bool SystemFile::writeAll(std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::ptrdiff_t wrote = writeSome(bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace vorn
