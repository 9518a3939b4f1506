// Measures the audio latency of the desktop backend: from a key-on written to the FM ports to
// the moment its first sample is handed to the audio device, and the device's own buffer.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: bench_sound_latency [KEY_ONS]
// Needs a display and an audio driver; without sound hardware, for example:
//     SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null xvfb-run bench/bench_sound_latency
// The disk driver takes each buffer at the pace a device would play it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "platform/sdl/SdlPlatform.h"
#include "sound/FmCard.h"

namespace vorn {
namespace {

constexpr uint16_t selectPort = 0x228;
constexpr uint16_t dataPort = 0x229;
constexpr int16_t audibleLevel = 200;

// Passes the card's sound on and notes, for every buffer the device asks for, when it asked
// and which span of the game's clock it got.
class TimedSource : public AudioSource {
public:
    TimedSource(Platform& platform, FmCard& card) : platform_(platform), card_(card) {}

    int sampleRateHz() const override { return card_.sampleRateHz(); }

    void render(int64_t fromNs, int16_t* out, std::size_t count) override {
        card_.render(fromNs, out, count);
        const std::lock_guard lock(mutex_);
        const auto realNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
        buffers_.push_back({platform_.monotonicNs(), realNs, fromNs, count, {out, out + count}});
    }

    int64_t quietUntilNs() override { return card_.quietUntilNs(); }
    void skip(int64_t fromNs, std::size_t count) override { card_.skip(fromNs, count); }

    struct Buffer {
        int64_t handedOverNs;  // on the game's clock
        int64_t realNs;        // on the real clock, for the device's pace
        int64_t fromNs;
        std::size_t count;
        std::vector<int16_t> samples;
    };

    std::vector<Buffer> buffers() {
        const std::lock_guard lock(mutex_);
        return buffers_;
    }

private:
    Platform& platform_;
    FmCard& card_;
    std::mutex mutex_;
    std::vector<Buffer> buffers_;
};

void writeRegister(Platform& platform, uint8_t reg, uint8_t value) {
    platform.outPort(selectPort, reg);
    platform.outPort(dataPort, value);
}

// Voice 0 as a plain sine at full level, with an instant attack so that its first sample
// shows, held while keyed on and gone at once when keyed off.
void programPlainSine(Platform& platform) {
    const std::pair<uint8_t, uint8_t> writes[] = {
        {0x20, 0x00}, {0x40, 0x3F}, {0x60, 0x00}, {0x80, 0x00}, {0xC0, 0x01},
        {0x23, 0x21}, {0x43, 0x00}, {0x63, 0xF0}, {0x83, 0x0F}, {0xA0, 0x41},
    };
    for (auto [reg, value] : writes) {
        writeRegister(platform, reg, value);
    }
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The game's time at which the first audible sample after `afterNs` was handed over.
std::optional<int64_t> handedOverAudibleNs(const std::vector<TimedSource::Buffer>& buffers,
                                           int rateHz, int64_t afterNs) {
    for (const TimedSource::Buffer& buffer : buffers) {
        const int64_t spanNs = static_cast<int64_t>(buffer.count) * 1'000'000'000 / rateHz;
        if (buffer.fromNs + spanNs <= afterNs) {
            continue;
        }
        for (std::size_t i = 0; i < buffer.count; ++i) {
            const int64_t sampleNs =
                buffer.fromNs + static_cast<int64_t>(i) * 1'000'000'000 / rateHz;
            if (sampleNs >= afterNs && std::abs(buffer.samples[i]) > audibleLevel) {
                // The sample plays `i` samples after the start of its buffer.
                return buffer.handedOverNs + static_cast<int64_t>(i) * 1'000'000'000 / rateHz;
            }
        }
    }
    return std::nullopt;
}

// How long the device played sound from the first audible sample after `afterNs` on: the
// samples it was handed, counted without gaps, until the sound stopped.
double heardMsAfter(const std::vector<TimedSource::Buffer>& buffers, int rateHz, int64_t afterNs) {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t handed = 0;
    bool started = false;
    for (const TimedSource::Buffer& buffer : buffers) {
        for (std::size_t i = 0; i < buffer.count; ++i, ++handed) {
            const int64_t sampleNs =
                buffer.fromNs + static_cast<int64_t>(i) * 1'000'000'000 / rateHz;
            if (sampleNs < afterNs || std::abs(buffer.samples[i]) <= audibleLevel) {
                continue;
            }
            if (!started) {
                first = handed;
                started = true;
            }
            last = handed;
        }
    }
    return started ? 1000.0 * static_cast<double>(last - first) / rateHz : 0;
}

// The move sound's stream of writes, made as fast as the bus takes them: the game's clock
// runs ahead of the real one by the bus time, and the sweep must still be heard whole.
struct Sweep {
    int64_t startNs;
    double busMs;
    double realMs;
};

Sweep writeSweep(Platform& platform, int steps) {
    const auto realStart = std::chrono::steady_clock::now();
    const int64_t startNs = platform.monotonicNs();
    for (int i = 0; i < steps; ++i) {
        writeRegister(platform, 0xA0, static_cast<uint8_t>((16000 - 8 * i) & 0xFF));
        writeRegister(platform, 0xB0, 0x2E);
    }
    const double busMs = static_cast<double>(platform.monotonicNs() - startNs) / 1e6;
    writeRegister(platform, 0xB0, 0x00);
    const std::chrono::duration<double, std::milli> real =
        std::chrono::steady_clock::now() - realStart;
    return {startNs, busMs, real.count()};
}

// The threads of this process: the audio device runs one of its own while it is open.
std::size_t threadCount() {
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/self/task", error);
    return error ? 0 : static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

constexpr int silentSpellMs = 2500;

struct SilentSpells {
    std::vector<int64_t> keyOnNs;
    bool deviceClosed = false;
};

// Key-ons each after a silence in which the platform is polled as the game's waiting loops
// poll it, so that a backend that lets its device go while the sound rests does so.
SilentSpells keyOnsAfterSilence(Platform& platform, int count) {
    SilentSpells spells;
    const std::size_t threadsPlaying = threadCount();
    for (int i = 0; i < count; ++i) {
        // A loop that finds no key sleeps until input, a second at most at a time.
        const auto spellEnd =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(silentSpellMs);
        while (std::chrono::steady_clock::now() < spellEnd) {
            platform.readKey();
        }
        spells.deviceClosed = spells.deviceClosed || threadCount() < threadsPlaying;
        spells.keyOnNs.push_back(platform.monotonicNs());
        writeRegister(platform, 0xB0, 0x32);
        sleepMs(100);
        writeRegister(platform, 0xB0, 0x00);
        sleepMs(200);
    }
    return spells;
}

void printFigures(const char* what, std::vector<double> ms) {
    if (ms.empty()) {
        std::printf("%s: no figures\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    std::printf("%s: min %.1f ms, median %.1f ms, mean %.1f ms, max %.1f ms (%zu)\n", what,
                ms.front(), ms[ms.size() / 2], mean, ms.back(), ms.size());
}

int measure(int keyOnCount) {
    SdlPlatform platform(FileLocations{}, SdlOptions{1, false, true});
    FmCard card(OplCore::nuked, selectPort, dataPort);
    TimedSource source(platform, card);
    platform.attachPortDevice(selectPort, &card);
    platform.attachPortDevice(dataPort, &card);
    programPlainSine(platform);
    platform.setAudioSource(&source);
    sleepMs(2500);  // past the device's start (a fresh PulseAudio stream waits up to 2 s)

    std::vector<int64_t> keyOnNs;
    for (int i = 0; i < keyOnCount; ++i) {
        keyOnNs.push_back(platform.monotonicNs());
        writeRegister(platform, 0xB0, 0x32);  // key on, block 4
        sleepMs(60);
        writeRegister(platform, 0xB0, 0x00);
        sleepMs(60 + i % 7);  // not in step with the device's buffers
    }
    sleepMs(300);
    const SilentSpells spells = keyOnsAfterSilence(platform, 3);
    constexpr int sweepSteps = 1000;
    const Sweep sweep = writeSweep(platform, sweepSteps);
    sleepMs(300);
    platform.setAudioSource(nullptr);
    platform.detachPortDevice(&card);

    const auto buffers = source.buffers();
    std::vector<double> latencyMs;
    for (int64_t writtenNs : keyOnNs) {
        if (const auto heardNs = handedOverAudibleNs(buffers, card.sampleRateHz(), writtenNs)) {
            latencyMs.push_back(static_cast<double>(*heardNs - writtenNs) / 1e6);
        }
    }
    std::vector<double> intervalMs;
    for (std::size_t i = 1; i < buffers.size(); ++i) {
        intervalMs.push_back(static_cast<double>(buffers[i].realNs - buffers[i - 1].realNs) / 1e6);
    }
    const std::size_t bufferSamples = buffers.empty() ? 0 : buffers.back().count;
    const double bufferMs = 1000.0 * static_cast<double>(bufferSamples) / card.sampleRateHz();
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::printf("audio driver %s, %d Hz, device buffer %zu samples (%.1f ms)\n",
                driver ? driver : "(default)", card.sampleRateHz(), bufferSamples, bufferMs);
    printFigures("time between buffers", intervalMs);
    printFigures("key-on written to its first sample handed to the device", latencyMs);
    std::vector<double> afterSilenceMs;
    for (int64_t writtenNs : spells.keyOnNs) {
        if (const auto heardNs = handedOverAudibleNs(buffers, card.sampleRateHz(), writtenNs)) {
            afterSilenceMs.push_back(static_cast<double>(*heardNs - writtenNs) / 1e6);
        }
    }
    std::printf("after %.1f s of silence, the device %s:\n", silentSpellMs / 1000.0,
                spells.deviceClosed ? "closed and opened again" : "kept open");
    printFigures("  key-on written to its first sample handed to the device", afterSilenceMs);
    if (!latencyMs.empty()) {
        const double mean = std::accumulate(latencyMs.begin(), latencyMs.end(), 0.0) /
                            static_cast<double>(latencyMs.size());
        std::printf(
            "with the device playing one buffer behind: about %.1f ms from write to "
            "sound, plus what the system's mixer adds\n",
            mean + bufferMs);
    }
    std::printf(
        "a sweep of %d steps written in %.1f ms of real time and %.1f ms of bus time was "
        "heard for %.1f ms\n",
        sweepSteps, sweep.realMs, sweep.busMs,
        heardMsAfter(buffers, card.sampleRateHz(), sweep.startNs));
    return latencyMs.size() == keyOnNs.size() ? 0 : 1;
}

}  // namespace
}  // namespace vorn

int main(int argc, char** argv) {
    try {
        return vorn::measure(argc > 1 ? std::max(1, std::atoi(argv[1])) : 40);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_sound_latency: %s\n", error.what());
        return 2;
    }
}
