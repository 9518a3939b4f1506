// A headless game whose FM ports are recorded, for the sound tests.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/fm/FmPorts.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sound/FmCard.h"
#include "support/ScriptedGame.h"

namespace vorn::test {

struct RegisterWriteSeen {
    int reg;
    int value;
    int64_t timeNs;
    bool operator==(const RegisterWriteSeen& other) const {
        return reg == other.reg && value == other.value;
    }
};

// Listens on the select and data ports like the card (with its bus times) and keeps every
// completed register write. `onWrite` runs after each one, to look at the game mid-tune.
class RecordingPorts : public PortDevice {
public:
    RecordingPorts(uint16_t selectPort, uint16_t dataPort)
        : selectPort_(selectPort), dataPort_(dataPort) {}

    int64_t write(uint16_t port, uint8_t value, int64_t timeNs) override {
        if (port == selectPort_) {
            selected_ = value;
            return FmCard::selectSettleNs;
        }
        if (port != dataPort_) {
            return 0;  // as on the card, any other port costs nothing
        }
        writes.push_back({selected_, value, timeNs});
        if (onWrite) {
            onWrite(writes.back());
        }
        return FmCard::dataSettleNs;
    }

    std::vector<RegisterWriteSeen> writes;
    std::function<void(const RegisterWriteSeen&)> onWrite;

private:
    uint16_t selectPort_;
    uint16_t dataPort_;
    int selected_ = -1;
};

inline std::vector<RegisterWriteSeen> registerWrites(
    std::initializer_list<std::pair<int, int>> pairs) {
    std::vector<RegisterWriteSeen> out;
    for (auto [reg, value] : pairs) {
        out.push_back({reg, value, 0});
    }
    return out;
}

class SoundGame : public ::testing::Test {
protected:
    explicit SoundGame(const std::string& script = "")
        : game(scripted.start(script, {.sound = true})), platform(scripted.platform()) {
        platform.screen().setGraphicsMode();
        platform.attachPortDevice(static_cast<uint16_t>(game.sound.fmSelectPort), &ports);
        platform.attachPortDevice(static_cast<uint16_t>(game.sound.fmDataPort), &ports);
    }
    ~SoundGame() override { platform.detachPortDevice(&ports); }

    ScriptedGame scripted;
    Game& game;
    HeadlessPlatform& platform;
    RecordingPorts ports{552, 553};
};

}  // namespace vorn::test
