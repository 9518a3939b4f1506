// How fast each OPL core renders the game's sound: a second of three voices held, a
// second of the move sweep's stream of writes, and a second of the silence after a
// chord (the chip at rest, or kept on the full emulator), per core; and what converting a
// second of it to another device rate costs, as the browser build does where it must.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Resampler.h"
#include "sound/FmCard.h"
#include "sound/Tunes.h"

namespace vorn {
namespace {

constexpr uint16_t selectPort = 0x228;
constexpr uint16_t dataPort = 0x229;
constexpr std::size_t bufferSamples = 512;  // what the desktop asks for at a time
constexpr int64_t nsPerSecond = 1'000'000'000;

int64_t nsAtSample(int64_t sample) {
    return sample * nsPerSecond / OplChip::nativeRateHz;
}

// The title tune's instruments with a chord held on voices 0 to 2.
void holdChord(FmCard& card) {
    for (const RegisterWrite& w : instrumentSetup()) {
        card.writeRegister(w.reg, w.value, 0);
    }
    for (uint8_t voice = 0; voice < 3; ++voice) {
        card.writeRegister(static_cast<uint8_t>(0xA0 + voice), 174, 0);
        card.writeRegister(static_cast<uint8_t>(0xB0 + voice), 42, 0);
    }
}

void renderOneSecond(FmCard& card, benchmark::State& state, int64_t& renderedSamples) {
    std::vector<int16_t> out(bufferSamples);
    for (std::size_t done = 0; done < static_cast<std::size_t>(OplChip::nativeRateHz);
         done += bufferSamples) {
        card.render(nsAtSample(renderedSamples), out.data(), out.size());
        renderedSamples += static_cast<int64_t>(out.size());
    }
    benchmark::DoNotOptimize(out.data());
    state.SetItemsProcessed(state.items_processed() + OplChip::nativeRateHz);
}

void heldChord(benchmark::State& state, OplCore core) {
    FmCard card(core, selectPort, dataPort);
    holdChord(card);
    int64_t renderedSamples = 0;
    for (auto _ : state) {
        renderOneSecond(card, state, renderedSamples);
    }
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A frequency step every 52.6 us of bus time (two register writes), as the move sound makes.
void sweepWrites(benchmark::State& state, OplCore core) {
    FmCard card(core, selectPort, dataPort);
    holdChord(card);
    constexpr int64_t stepNs = 2 * (FmCard::selectSettleNs + FmCard::dataSettleNs);
    int64_t renderedSamples = 0;
    int64_t writtenNs = 0;
    int32_t f = 16000;
    for (auto _ : state) {
        const int64_t untilNs = nsAtSample(renderedSamples + OplChip::nativeRateHz);
        for (; writtenNs < untilNs; writtenNs += stepNs) {
            card.writeRegister(0xA0, static_cast<uint8_t>(f & 0xFF), writtenNs);
            card.writeRegister(0xB0, 46, writtenNs);
            f = f > 8 ? f - 8 : 16000;
        }
        renderOneSecond(card, state, renderedSamples);
    }
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The chord released, and rendered from well after its last release has faded.
void restingChip(benchmark::State& state, OplCore core, bool restingAllowed) {
    FmCard card(core, selectPort, dataPort);
    card.allowChipResting(restingAllowed);
    holdChord(card);
    for (uint8_t voice = 0; voice < 3; ++voice) {
        card.writeRegister(static_cast<uint8_t>(0xB0 + voice), 10, nsAtSample(4096));
    }
    int64_t renderedSamples = 0;
    for (int second = 0; second < 12; ++second) {
        renderOneSecond(card, state, renderedSamples);
    }
    state.SetItemsProcessed(0);
    for (auto _ : state) {
        renderOneSecond(card, state, renderedSamples);
    }
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["resting"] = card.chipResting() ? 1 : 0;
}

// A second of the held chord, rendered once, converted in the page's buffers of 512 samples
// at the device's rate.
void rateConversion(benchmark::State& state, int toHz) {
    FmCard card(OplCore::nuked, selectPort, dataPort);
    holdChord(card);
    std::vector<int16_t> chord(2 * OplChip::nativeRateHz);
    card.render(0, chord.data(), chord.size());
    Resampler resampler(OplChip::nativeRateHz, toHz);
    std::vector<int16_t> out(bufferSamples);
    for (auto _ : state) {
        std::size_t used = 0;
        for (int done = 0; done < toHz; done += static_cast<int>(bufferSamples)) {
            const std::size_t needed = resampler.inputNeeded(out.size());
            used = used + needed > chord.size() ? 0 : used;
            resampler.convert(chord.data() + used, needed, out.data(), out.size());
            used += needed;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(heldChord, nuked, OplCore::nuked)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(heldChord, mame, OplCore::mame)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sweepWrites, nuked, OplCore::nuked)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sweepWrites, mame, OplCore::mame)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(restingChip, nuked, OplCore::nuked, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(restingChip, nukedFullEmulator, OplCore::nuked, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(restingChip, mame, OplCore::mame, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rateConversion, to44100, 44100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rateConversion, to48000, 48000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn

BENCHMARK_MAIN();
