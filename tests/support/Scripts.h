// Building headless scripts and what a scripted run needs besides: clicks on board cells, a
// replayable random source, the options of a run.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardGeometry.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessPlatform.h"

namespace vorn::test {

// A headless run of `script` with no picture folder and nothing saved.
inline HeadlessOptions scriptOptions(std::string script) {
    HeadlessOptions options;
    options.script = std::move(script);
    return options;
}

// A headless run of `script` that shows the build's pictures and saves into `saveDir`.
inline HeadlessOptions gameOptions(std::string script, const std::filesystem::path& saveDir) {
    HeadlessOptions options = scriptOptions(std::move(script));
    options.files.dataDirs = {VORN_DATA_DIR};
    options.files.saveDir = saveDir;
    return options;
}

// The BIOS tick count at the platform's current moment, given the script's start time.
inline int64_t ticksNow(const Platform& platform, double startSeconds) {
    return clock::ticksAfterNs(static_cast<int64_t>(startSeconds * 1e9) + platform.monotonicNs());
}

// A small deterministic generator, so that a test can replay the computer's random draws.
class SequenceRandom {
public:
    explicit SequenceRandom(uint64_t seed) : state_(seed * 2862933555777941757ull + 1) {}
    double operator()() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) * 0x1.0p-53;
    }

private:
    uint64_t state_;
};

// The pixel at the middle of a board cell, where a click selects that cell.
inline int cellCentreX(int x) {
    return cellCentre({x, 1}).x;
}
inline int cellCentreY(int y) {
    return cellCentre({1, y}).y;
}

inline std::string clickOn(BoardCell cell) {
    return "click " + std::to_string(cellCentreX(cell.x)) + " " +
           std::to_string(cellCentreY(cell.y));
}

// One human move per entry: wait for the move input, let the redraw pause pass, press the
// left button on the cell and let it go once the computer's turn has begun. A script can
// wait for any later phase straight after, however quickly the game reaches it.
inline std::string pressOn(BoardCell cell) {
    return "move " + std::to_string(cellCentreX(cell.x)) + " " +
           std::to_string(cellCentreY(cell.y)) + "\ndown\nuntil ComputerTurn\nup\n";
}

inline std::string humanMoves(const std::vector<BoardCell>& cells) {
    std::string script;
    for (const BoardCell cell : cells) {
        script += "until HumanInput\nwait 0.4\n" + pressOn(cell);
    }
    return script;
}

// Moves the mouse to (x, y) and presses the left button there. The button is not released:
// the waits for a click end on the press, and a release left in the script would never be
// reached.
inline std::string pressLeftAt(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left\n";
}

}  // namespace vorn::test
