// Runs matches through the headless backend and reads back their trace and screenshots.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardGeometry.h"
#include "game/Game.h"
#include "game/Phase.h"
#include "game/Picture.h"
#include "game/PictureStrip.h"
#include "platform/Font.h"
#include "platform/Frame.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scores/HighScoreFile.h"
#include "support/TempDir.h"
#include "support/TraceDump.h"

namespace vorn::testing {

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

struct ShownFrame {
    std::vector<uint32_t> argb;
    uint32_t at(int x, int y) const { return argb.at(static_cast<std::size_t>(y) * 640 + x); }
};

inline ShownFrame readShot(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ShownFrame frame;
    frame.argb.assign(640 * 480, 0);
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        return frame;
    }
    image.format = PNG_FORMAT_BGRA;
    png_image_finish_read(&image, nullptr, frame.argb.data(), 0, nullptr);
    for (uint32_t& pixel : frame.argb) {
        pixel |= 0xFF000000u;
    }
    return frame;
}

inline uint32_t shownColour(PaletteEntry entry) {
    return shownArgb(entry);
}

// How an attribute looks on the board picture.
inline uint32_t boardColour(int attribute) {
    PaletteEntry entry{};
    for (const PaletteStep& step : boardLayout.palette) {
        if (step.attribute == attribute) {
            entry = step.colour;
        }
    }
    return shownColour(entry);
}

// The centre pixel of a stone at that cell.
inline uint32_t stoneCentreIn(const ShownFrame& frame, BoardCell cell) {
    return frame.at(cellCentreX(cell.x), cellCentreY(cell.y));
}

// Reads printed text back from a screenshot: each character cell must show its glyph's
// pixels in `ink` and every other pixel in `paper`; a cell that matches no glyph reads '?'.
inline std::string textInShot(const ShownFrame& frame, uint32_t ink, uint32_t paper, int row,
                              int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) {
        char found = '?';
        for (int code = 32; code < 127 && found == '?'; ++code) {
            bool same = true;
            for (int y = 0; y < 16 && same; ++y) {
                for (int x = 0; x < 8 && same; ++x) {
                    const bool glyphInk = (font437[code][y] >> (7 - x)) & 1;
                    const uint32_t pixel = frame.at((c - 1) * 8 + x, (row - 1) * 16 + y);
                    same = pixel == (glyphInk ? ink : paper);
                }
            }
            if (same) {
                found = static_cast<char>(code);
            }
        }
        text.push_back(found);
    }
    return text;
}

// A game on the headless backend in a directory of its own, entered at any phase.
class MatchHarness : public ::testing::Test {
protected:
    void SetUp() override {
        HighScoreTable table;
        table.soundSetting = 1;
        table.storedMonth = "05";  // the scripts run on 05-15-2026
        seedTable(table);
    }

    void seedTable(const HighScoreTable& table) { writeHighScoreFile(dir_ / "vorn.hsc", table); }
    HighScoreTable storedTable() const { return readHighScoreFile(dir_ / "vorn.hsc"); }

    std::string shotCommand(const std::string& name) const {
        return "shot " + (dir_ / name).string();
    }
    ShownFrame shot(const std::string& name) const { return readShot(dir_ / name); }

    // Runs `script` from `first`. `prepare` sets the game up first (level, name, board...);
    // it runs on the platform, so it may draw and wait, and F4 there leads to Quit.
    // The computer's random numbers come from `SequenceRandom(randomSeed)`.
    int run(const std::string& script, Phase first, const std::function<void(Game&)>& prepare,
            uint64_t randomSeed = 1) {
        HeadlessOptions options;
        options.script = script;
        options.files.dataDirs = {VORN_DATA_DIR};
        options.files.saveDir = dir_;
        platform_ = std::make_unique<HeadlessPlatform>(options);
        dump_ = std::make_unique<test::TraceDump>();
        platform_->setTraceSink([this](double seconds, std::string_view line) {
            dump_->line(seconds, line);
            if (!line.starts_with("fm ")) {
                trace_.emplace_back(line);
                traceSeconds_.push_back(seconds);
            } else {
                fmWrites_.emplace_back(line);
                fmSeconds_.push_back(seconds);
            }
        });
        game_ = std::make_unique<Game>(*platform_);
        game_->soundOptions.noSound = true;
        if (std::filesystem::exists(dir_ / "vorn.hsc")) {
            game_->table = readHighScoreFile(dir_ / "vorn.hsc");
        }
        game_->platform.screen().setGraphicsMode();
        game_->platform.random().inject(SequenceRandom(randomSeed));
        game_->platform.setQuitBinding(true);  // as start-up leaves it
        const int status = platform_->run([&] {
            try {
                prepare(*game_);
            } catch (const QuitRequest&) {
                return runPhaseLoop(*game_, Phase::Quit);
            }
            return runPhaseLoop(*game_, first);
        });
        failure_ = platform_->failure();
        return status;
    }

    // Runs `routine` alone on a game set up as for a match, after the board picture is shown.
    int runRoutine(const std::string& script, const std::function<void(Game&)>& routine) {
        return run(script, Phase::End, [&](Game& game) {
            game.settings.level = 2;
            game.settings.playerName = "Alice";
            game.board.clear();
            showPicture(game, Picture::boardPicture);
            routine(game);
        });
    }

    // A match at `level` for `name`, entered at MatchSetup with the sound as the table has it.
    int runMatch(const std::string& script, int32_t level, const std::string& name = "Alice",
                 uint64_t randomSeed = 1) {
        return run(
            script, Phase::MatchSetup,
            [&](Game& game) {
                game.settings.level = level;
                game.settings.playerName = name;
            },
            randomSeed);
    }

    bool traced(const std::string& line) const {
        return std::find(trace_.begin(), trace_.end(), line) != trace_.end();
    }
    std::vector<std::string> tracedWith(const std::string& prefix) const {
        std::vector<std::string> lines;
        std::copy_if(trace_.begin(), trace_.end(), std::back_inserter(lines),
                     [&](const std::string& line) { return line.starts_with(prefix); });
        return lines;
    }

    // The moment of the first trace line equal to `line`; negative when there is none.
    double secondsOf(const std::string& line) const {
        const auto found = std::find(trace_.begin(), trace_.end(), line);
        return found == trace_.end() ? -1.0 : traceSeconds_[found - trace_.begin()];
    }

    Game& game() { return *game_; }
    const std::vector<std::string>& trace() const { return trace_; }
    const std::vector<std::string>& fmWrites() const { return fmWrites_; }
    const std::vector<double>& fmSeconds() const { return fmSeconds_; }
    const std::string& failure() const { return failure_; }
    const std::filesystem::path& dir() const { return dir_; }

private:
    // A failed test leaves its screenshots and score file behind for a look.
    vorn::test::TempDir folder_;
    std::filesystem::path dir_ = folder_.path();
    std::unique_ptr<test::TraceDump> dump_;
    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<Game> game_;
    std::vector<std::string> trace_;
    std::vector<double> traceSeconds_;
    std::vector<std::string> fmWrites_;
    std::vector<double> fmSeconds_;
    std::string failure_;
};

}  // namespace vorn::testing
