// Soak benchmark: thousands of headless runs of the whole game with random input and random
// F4 presses, vorn.hsc read back and checked after every run. Not part of the test command.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// usage: bench_soak [--matches N] [--threads T] [--seed S] [--data-dir DIR] [--keep DIR]
//                   [--busy-polling]
//   N matches in all (default 10000), spread over T threads (default 3), each thread with a
//   save folder of its own that lives through all its runs, so the rankings fill and churn.
//   With --keep, thread t's folder is DIR/t and stays afterwards, with the last vorn.hsc.
//   With --busy-polling, no poll idles: the cost that the idle rule saves.
// Prints the matches played, the runs, the faults found (a fault makes the exit status 1),
// the time taken and the CPU time per match.
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/Game.h"
#include "game/PhaseTable.h"
#include "scores/HighScoreFile.h"
#include "soak_checks.h"
#include "soak_player.h"

namespace vorn::soak {
namespace {

struct Options {
    int matches = 10'000;
    int threads = 3;
    uint64_t seed = 1;
    std::filesystem::path dataDir;
    std::filesystem::path keepDir;  // empty: temporary save folders
    bool busyPolling = false;       // every poll runs, as on a machine that never idles
};

struct Totals {
    std::atomic<int> matchesStarted = 0;
    std::atomic<int> matchesScored = 0;
    std::atomic<int> runs = 0;
    std::atomic<int> runsWithF4 = 0;
    std::atomic<int> faults = 0;
    std::mutex reportMutex;
    std::map<std::string, int> endings;  // under reportMutex
};

constexpr int runsPerMonth = 150;
constexpr int faultsShown = 20;
const std::vector<std::string> playerNames = {"ADA",        "BOB", "CLEO", "DAX",   "EVE",   "FINN",
                                              "GUS",        "HAL", "IDA",  "JO JO", "KAREL", "LIN",
                                              "MAXIMILIAN", "NED", "OLGA", "PIA"};

RunPlan drawPlan(std::mt19937_64& rng, int runIndex) {
    auto uniform = [&rng](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng);
    };
    RunPlan plan;
    plan.name =
        playerNames[std::uniform_int_distribution<std::size_t>(0, playerNames.size() - 1)(rng)];
    plan.level = std::uniform_int_distribution<int32_t>(2, 4)(rng);
    plan.toggleSound = uniform(0, 1) < 0.1;
    plan.skipTitleTune = uniform(0, 1) < 0.7;
    plan.playWell = uniform(0, 1) < 0.4;
    if (uniform(0, 1) < 0.3) {
        plan.f4AtSeconds = uniform(0.0, 40.0);
    }
    const int month = (runIndex / runsPerMonth) % 12 + 1;
    char date[16];
    std::snprintf(date, sizeof date, "%02d-15-2026", month);
    plan.date = date;
    return plan;
}

void reportFault(Totals& totals, int thread, int run, const std::string& text) {
    const int number = ++totals.faults;
    if (number > faultsShown) {
        return;
    }
    const std::lock_guard lock(totals.reportMutex);
    std::cerr << "fault (thread " << thread << ", run " << run << "): " << text << "\n";
}

// What a thread remembers of its previous run.
struct PreviousRun {
    std::string month;
    std::uintmax_t fileBytes = 0;
};

// A save rewrites the values from the start and keeps whatever lies beyond them.
void checkNotShortened(const std::filesystem::path& file, PreviousRun& previous, Totals& totals,
                       int thread, int runIndex) {
    const std::uintmax_t bytes = std::filesystem::file_size(file);
    if (bytes < previous.fileBytes) {
        reportFault(totals, thread, runIndex,
                    "vorn.hsc shrank from " + std::to_string(previous.fileBytes) + " to " +
                        std::to_string(bytes) + " bytes");
    }
    previous.fileBytes = bytes;
}

// One start of the program, played until it ends; then the file is read back and checked.
void playOneRun(const Options& options, const std::filesystem::path& saveDir, int thread,
                int runIndex, std::mt19937_64& rng, FileChecker& checker, Totals& totals,
                PreviousRun& previous) {
    const RunPlan plan = drawPlan(rng, runIndex);
    HeadlessOptions headless;
    // A wait longer than any run keeps the script going; the player supplies the input.
    headless.script = "date " + plan.date + "\nwait 1000000\n";
    headless.files.dataDirOverride = options.dataDir;
    headless.files.saveDir = saveDir;
    SoakPlatform platform(std::move(headless), plan, rng());
    platform.setBusyPolling(options.busyPolling);
    Game game(platform);
    platform.attach(game);
    const int status = platform.run([&] {
        struct AudioRelease {
            Platform& platform;
            ~AudioRelease() { platform.setAudioSource(nullptr); }
        } release{platform};
        return runPhaseLoop(game);
    });

    const RunRecord& record = platform.record();
    totals.matchesStarted += record.matchesStarted;
    totals.matchesScored += static_cast<int>(record.scored.size());
    totals.runsWithF4 += record.f4Pressed ? 1 : 0;
    ++totals.runs;
    {
        const std::lock_guard lock(totals.reportMutex);
        for (const auto& [ending, count] : record.endings) {
            totals.endings[ending] += count;
        }
    }
    if (status != 0 || !platform.failure().empty()) {
        reportFault(totals, thread, runIndex,
                    "exit status " + std::to_string(status) + ": " + platform.failure());
    }
    try {
        const HighScoreTable table = readHighScoreFile(saveDir / "vorn.hsc");
        checkNotShortened(saveDir / "vorn.hsc", previous, totals, thread, runIndex);
        const bool monthChanged =
            !previous.month.empty() && previous.month != plan.date.substr(0, 2);
        for (const std::string& fault : checker.check(table, plan, record, monthChanged)) {
            reportFault(totals, thread, runIndex, fault);
        }
    } catch (const FatalError& error) {
        reportFault(totals, thread, runIndex, std::string("vorn.hsc unreadable: ") + error.what());
    }
    previous.month = plan.date.substr(0, 2);
}

// The save folders go to memory where the machine has a tmpfs for it: the soak measures the
// game, and every save's fsync on a disk would take most of its time.
std::filesystem::path scratchRoot() {
    struct statfs info {};
    if (::statfs("/dev/shm", &info) == 0 && info.f_type == TMPFS_MAGIC &&
        ::access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

void soakThread(const Options& options, int thread, Totals& totals) {
    const auto saveDir = options.keepDir.empty()
                             ? scratchRoot() / ("vorn-soak-" + std::to_string(::getpid()) + "-" +
                                                std::to_string(thread))
                             : options.keepDir / std::to_string(thread);
    std::filesystem::remove_all(saveDir);
    std::filesystem::create_directories(saveDir);
    std::mt19937_64 rng(options.seed * 1000 + static_cast<uint64_t>(thread));
    FileChecker checker;
    PreviousRun previous;
    for (int run = 0; totals.matchesStarted < options.matches; ++run) {
        playOneRun(options, saveDir, thread, run, rng, checker, totals, previous);
    }
    if (options.keepDir.empty()) {
        std::filesystem::remove_all(saveDir);
    }
}

// User and system time of every thread of the process so far.
double processCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::filesystem::path defaultDataDir() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return self.parent_path().parent_path() / "data";
}

bool parseOptions(int argc, char** argv, Options& options) {
    options.dataDir = defaultDataDir();
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--busy-polling") {
            options.busyPolling = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (name == "--matches") {
            options.matches = std::stoi(value);
        } else if (name == "--threads") {
            options.threads = std::stoi(value);
        } else if (name == "--seed") {
            options.seed = std::stoull(value);
        } else if (name == "--data-dir") {
            options.dataDir = value;
        } else if (name == "--keep") {
            options.keepDir = value;
        } else {
            return false;
        }
    }
    return options.matches > 0 && options.threads > 0;
}

}  // namespace
}  // namespace vorn::soak

int main(int argc, char** argv) {
    using namespace vorn::soak;
    Options options;
    try {
        if (!parseOptions(argc, argv, options)) {
            std::cerr
                << "usage: bench_soak [--matches N] [--threads T] [--seed S] [--data-dir DIR] "
                   "[--keep DIR] [--busy-polling]\n";
            return 2;
        }
    } catch (const std::exception&) {
        std::cerr << "bench_soak: the numbers must be whole numbers\n";
        return 2;
    }
    Totals totals;
    const auto start = std::chrono::steady_clock::now();
    const double cpuAtStart = processCpuSeconds();
    std::vector<std::thread> threads;
    for (int t = 0; t < options.threads; ++t) {
        threads.emplace_back(soakThread, std::cref(options), t, std::ref(totals));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuSeconds = processCpuSeconds() - cpuAtStart;

    std::printf("matches played:  %d (%d scored, the rest cut short by F4)\n",
                totals.matchesStarted.load(), totals.matchesScored.load());
    std::printf("program runs:    %d (%d with an F4 press)\n", totals.runs.load(),
                totals.runsWithF4.load());
    std::printf("endings:        ");
    for (const auto& [ending, count] : totals.endings) {
        std::printf(" %s %d", ending.c_str(), count);
    }
    std::printf("\n");
    std::printf("faults found:    %d\n", totals.faults.load());
    std::printf("time taken:      %.1f s on %d threads (%.1f ms per match)\n", seconds,
                options.threads, 1000.0 * seconds / std::max(1, totals.matchesStarted.load()));
    std::printf("CPU time:        %.2f s (%.2f ms per match)\n", cpuSeconds,
                1000.0 * cpuSeconds / std::max(1, totals.matchesStarted.load()));
    return totals.faults == 0 ? 0 : 1;
}
