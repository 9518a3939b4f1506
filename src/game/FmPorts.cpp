// FM chip access as the game sees it: the ports from BLASTER and single register writes.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <charconv>
#include <iterator>
#include <string>
#include <string_view>

#include "game/Game.h"
#include "game/Sound.h"
#include "sound/FmCard.h"
#include "sound/Tunes.h"

namespace vorn {

namespace {

constexpr int32_t defaultFmBasePort = 0x220;
constexpr int32_t selectPortOffset = 8;
constexpr int32_t dataPortOffset = 9;
constexpr int32_t lastClearedRegister = 224;

// Reads hexadecimal digits up to the first character that is not one (no sign, no prefix:
// an unsigned parse takes neither); 0 when there is none.
int32_t leadingHexValue(std::string_view digits) {
    uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return static_cast<int32_t>(value);
}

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

int32_t fmBasePortFromBlaster(std::optional<std::string_view> blaster) {
    if (!blaster) {
        return defaultFmBasePort;
    }
    const std::size_t lastA = blaster->rfind('A');
    if (lastA == std::string_view::npos) {
        return defaultFmBasePort;
    }
    const int32_t port = leadingHexValue(blaster->substr(lastA + 1, 3));
    return port == 0 ? defaultFmBasePort : port;
}

void findFmBasePort(Game& game) {
    const std::optional<std::string> blaster = game.platform.environment("BLASTER");
    SoundState& sound = game.sound;
    sound.fmBasePort = fmBasePortFromBlaster(blaster);
    sound.fmSelectPort = sound.fmBasePort + selectPortOffset;
    sound.fmDataPort = sound.fmBasePort + dataPortOffset;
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
