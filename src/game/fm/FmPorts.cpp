// FM chip access as the game sees it: the card on the ports BLASTER names, single register
// writes.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/fm/FmPorts.h"

#include <charconv>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "game/Game.h"
#include "sound/Blaster.h"
#include "sound/FmCard.h"
#include "sound/Tunes.h"

namespace vorn {

namespace {

constexpr int32_t lastClearedRegister = 224;

// "fm REG VALUE", made without the heap: a traced game writes thousands of registers a move.
class FmTraceLine {
public:
    FmTraceLine(uint8_t reg, uint8_t value) {
        char* end = std::to_chars(text_ + 3, std::end(text_), reg).ptr;
        *end++ = ' ';
        end = std::to_chars(end, std::end(text_), value).ptr;
        length_ = static_cast<std::size_t>(end - text_);
    }
    std::string_view text() const { return {text_, length_}; }

private:
    char text_[12] = {'f', 'm', ' '};
    std::size_t length_ = 0;
};

}  // namespace

void findFmBasePort(Game& game) {
    const std::optional<std::string> blaster = game.platform.environment("BLASTER");
    SoundState& sound = game.sound;
    sound.fmBasePort = fmBasePortFromBlaster(blaster);
    sound.fmSelectPort = sound.fmBasePort + fmSelectPortOffset;
    sound.fmDataPort = sound.fmBasePort + fmDataPortOffset;
}

void installFmCard(Game& game, const SoundOptions& options) {
    const std::optional<OplCore> core = oplCoreFromName(options.oplCore);
    if (!core) {
        throw FatalError("unknown OPL core \"" + options.oplCore + "\" (choose one of " +
                         std::string(oplCoreChoices()) + ")");
    }
    Platform& platform = game.platform;
    game.sound.card.reset();
    // The platform holds plain pointers to the card; the deleter takes them back before the
    // card goes, so the audio thread never renders from a destroyed card.
    auto* card = new FmCard(*core, static_cast<uint16_t>(game.sound.fmSelectPort),
                            static_cast<uint16_t>(game.sound.fmDataPort));
    game.sound.card = std::shared_ptr<FmCard>(card, [&platform](FmCard* c) {
        platform.setAudioSource(nullptr);
        platform.detachPortDevice(c);
        delete c;
    });
    if (!options.captureDroPath.empty()) {
        card->startCapture(options.captureDroPath);
    }
    platform.attachPortDevice(card->selectPort(), card);
    platform.attachPortDevice(card->dataPort(), card);
    if (!options.noSound) {
        platform.setAudioSource(card);
    }
}

void writeFmRegister(Game& game, int32_t reg, int32_t value) {
    const auto regByte = static_cast<uint8_t>(reg & 0xFF);
    const auto valueByte = static_cast<uint8_t>(value & 0xFF);
    Platform& platform = game.platform;
    platform.outPort(static_cast<uint16_t>(game.sound.fmSelectPort), regByte);
    platform.outPort(static_cast<uint16_t>(game.sound.fmDataPort), valueByte);
    if (platform.tracing()) {
        platform.trace(FmTraceLine(regByte, valueByte).text());
    }
}

void clearFmRegisters(Game& game) {
    for (int32_t reg = 0; reg <= lastClearedRegister; ++reg) {
        writeFmRegister(game, reg, 0);
    }
}

void silenceFmVoices(Game& game) {
    for (int32_t voice = 0; voice < tuneVoiceCount; ++voice) {
        writeFmRegister(game, fmKeyOnBlockRegister + voice, 0);
    }
}

bool soundIsOn(const Game& game) {
    return game.table.soundSetting == soundSettingOn;
}

}  // namespace vorn
