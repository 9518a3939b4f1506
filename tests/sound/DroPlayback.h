// Plays an OPL capture back through libadplug's standard player and notes what it writes.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <adplug/adplug.h>
#include <adplug/opl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace vorn::test {

struct TimedWrite {
    int64_t timeMs;
    int reg;
    int value;
    bool operator==(const TimedWrite&) const = default;
};

// An OPL that only records what a player writes, with the player's time in milliseconds.
class RecordingOpl : public Copl {
public:
    void write(int reg, int val) override {
        writes.push_back({static_cast<int64_t>(nowMs), reg, val});
    }
    void init() override {}
    double nowMs = 0;
    std::vector<TimedWrite> writes;
};

// Every write the player makes while playing the file once (not those of loading it).
inline std::vector<TimedWrite> playBack(const std::filesystem::path& path) {
    RecordingOpl opl;
    std::unique_ptr<CPlayer> player(CAdPlug::factory(path.string(), &opl));
    if (!player) {
        ADD_FAILURE() << "the player did not accept the capture " << path;
        return {};
    }
    opl.writes.clear();
    for (int tick = 0; tick < 100000 && player->update(); ++tick) {
        opl.nowMs += 1000.0 / player->getrefresh();
    }
    return opl.writes;
}

}  // namespace vorn::test
