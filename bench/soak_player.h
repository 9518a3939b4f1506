// The soak's player: a headless run of the whole game driven by random but legal input.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// It types a name, picks a level, now and then switches the sound, clicks random empty cells
// (and now and then a taken one, which the game refuses; in some matches it lets Vedez's own
// move selection pick its cells, so that it also wins now and then), answers the end-of-match waits
// with a key, and at the result screen quits, goes back to the menu or plays on. A run may
// also get an F4 at a random moment. It watches the game only through its phases, its trace
// and the board, as a player watches the screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"
#include "board/BoardGeometry.h"
#include "game/Game.h"
#include "opponent/Opponent.h"
#include "platform/headless/HeadlessPlatform.h"

namespace vorn::soak {

// What one run is meant to do; the details are drawn as it goes.
struct RunPlan {
    std::string name;                   // typed in the menu
    int32_t level = 2;                  // chosen with the level field
    bool toggleSound = false;           // click the sound field once before starting
    bool skipTitleTune = false;         // Escape during the title tune
    bool playWell = false;              // the human's cells chosen as Vedez would choose them
    std::optional<double> f4AtSeconds;  // virtual seconds after start-up
    std::string date;                   // MM-DD-YYYY of the run
};

// One scored match as the trace reported it.
struct ScoredMatch {
    std::string name;
    int32_t finalScore = 0;
    bool playerRanked = false;  // the result screen ranked it among the players
};

struct RunRecord {
    int matchesStarted = 0;
    std::map<std::string, int> endings;  // how the matches ended, as the trace names it
    std::vector<ScoredMatch> scored;
    bool f4Pressed = false;
};

inline constexpr int64_t nsPerSecond = 1'000'000'000;
inline constexpr double longestRunSeconds = 20'000.0;

inline int64_t nsFromSeconds(double seconds) {
    return static_cast<int64_t>(seconds * static_cast<double>(nsPerSecond));
}

class SoakPlatform : public HeadlessPlatform {
public:
    SoakPlatform(HeadlessOptions options, RunPlan plan, uint64_t seed)
        : HeadlessPlatform(std::move(options)), plan_(std::move(plan)), rng_(seed) {
        setTraceSink([this](double, std::string_view line) { noteTrace(line); });
    }

    void attach(Game& game) { game_ = &game; }
    const RunRecord& record() const { return record_; }

    void notePhase(std::string_view phaseName) override {
        phase_ = std::string(phaseName);
        phaseStartNs_ = monotonicNs();
        nextActionNs_ = phaseStartNs_ + nsFromSeconds(firstActionDelaySeconds());
        menuReady_ = false;
        typed_ = 0;
        levelClicks_ = 0;
        if (phase_ == "MatchSetup") {
            ++record_.matchesStarted;
        }
        if (phase_ == "NextChoice") {
            markPlayerRanked();
        }
        HeadlessPlatform::notePhase(phaseName);
    }

protected:
    void pumpBackend(std::optional<IdleLoop> idle) override {
        act(monotonicNs());
        HeadlessPlatform::pumpBackend(idle);
        if (monotonicNs() > nsFromSeconds(longestRunSeconds)) {
            throw ScriptFailure("the run still went on after " +
                                std::to_string(static_cast<int>(longestRunSeconds)) +
                                " virtual seconds, in phase " + phase_);
        }
    }

private:
    static constexpr Key enterKey{13, 0x1C};
    static constexpr Key escapeKey{27, 0x01};
    static constexpr Key spaceKey{32, 0x39};
    static constexpr Key f4Key{0, scan::F4};

    double firstActionDelaySeconds() {
        if (phase_ == "HumanInput") {
            return 0.35 + uniform(0.0, 0.3);  // after the redraw pause
        }
        return 0.3;
    }
    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng_);
    }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    void waitBeforeNextAction(int64_t nowNs, double seconds) {
        nextActionNs_ = nowNs + nsFromSeconds(seconds);
    }

    void noteTrace(std::string_view line) {
        if (line.starts_with("fm ")) {
            return;
        }
        if (line == "menu ready") {
            menuReady_ = true;
        }
        if (line.starts_with("score ")) {
            noteScore(line);
        }
        if (line.starts_with("end ")) {
            ++record_.endings[std::string(line.substr(4))];
        }
    }

    // "score points runningScore finalScore"
    void noteScore(std::string_view line) {
        const std::string text(line);
        const auto lastBlank = text.rfind(' ');
        ScoredMatch match;
        match.name = game_ ? game_->settings.playerName : std::string();
        match.finalScore = static_cast<int32_t>(std::stol(text.substr(lastBlank + 1)));
        record_.scored.push_back(match);
    }

    void markPlayerRanked() {
        if (!record_.scored.empty()) {
            record_.scored.back().playerRanked = true;
        }
    }

    // --- Hands --------------------------------------------------------------------------
    void press(int x, int y, int64_t nowNs) {
        onMouseMoved(x, y);
        onMouseButton(1, true);
        releaseAtNs_ = nowNs + nsFromSeconds(0.05 + uniform(0.0, 0.05));
    }
    void releaseWhenDue(int64_t nowNs) {
        if (releaseAtNs_ && nowNs >= *releaseAtNs_) {
            onMouseButton(1, false);
            releaseAtNs_.reset();
        }
    }

    void act(int64_t nowNs) {
        releaseWhenDue(nowNs);
        pressF4WhenDue(nowNs);
        if (!game_ || releaseAtNs_ || nowNs < nextActionNs_) {
            return;
        }
        if (phase_ == "Menu") {
            actInMenu(nowNs);
        } else if (phase_ == "HumanInput") {
            clickACell(nowNs);
        } else if (phase_ == "MatchEnd" || phase_ == "Scoring") {
            acknowledge(nowNs);
        } else if (phase_ == "NextChoice") {
            chooseWhatNext(nowNs);
        }
    }

    void pressF4WhenDue(int64_t nowNs) {
        if (plan_.f4AtSeconds && !record_.f4Pressed && nowNs >= nsFromSeconds(*plan_.f4AtSeconds)) {
            onKeyPressed(f4Key);
            record_.f4Pressed = true;
        }
    }

    // --- Menu ---------------------------------------------------------------------------
    void actInMenu(int64_t nowNs) {
        if (!menuReady_) {
            // The title tune is playing (or the menu is settling).
            if (plan_.skipTitleTune && nowNs > phaseStartNs_ + nsFromSeconds(1.0)) {
                onKeyPressed(escapeKey);
                plan_.skipTitleTune = false;
            }
            return;
        }
        if (typed_ < plan_.name.size()) {
            const auto code = static_cast<uint8_t>(plan_.name[typed_++]);
            onKeyPressed(Key{code, 0});
            waitBeforeNextAction(nowNs, 0.3);
        } else if (game_->settings.level != plan_.level && levelClicks_ < 4) {
            ++levelClicks_;
            press(540, 160, nowNs);
            waitBeforeNextAction(nowNs, 0.4);
        } else if (plan_.toggleSound) {
            plan_.toggleSound = false;
            press(320, 420, nowNs);
            waitBeforeNextAction(nowNs, 0.4);
        } else {
            onKeyPressed(enterKey);
            // Should the name have been refused, type it again.
            typed_ = 0;
            waitBeforeNextAction(nowNs, 1.0);
        }
    }

    // --- Match --------------------------------------------------------------------------
    std::vector<BoardCell> cellsHolding(bool empty) const {
        std::vector<BoardCell> cells;
        for (int x = 1; x <= Board::columns; ++x) {
            for (int y = 1; y <= Board::rows; ++y) {
                if ((game_->board.at(x, y) == CellEmpty) == empty) {
                    cells.push_back({x, y});
                }
            }
        }
        return cells;
    }

    // Vedez's answer on the board with the colours swapped, as if the human were Vedez.
    std::optional<BoardCell> wellPlayedCell() {
        const MatchState& real = game_->match;
        if (!Board::onBoard(real.lastX, real.lastY) ||
            game_->board.at(real.lastX, real.lastY) != CellComputer) {
            return std::nullopt;
        }
        Board swapped = game_->board;
        for (int x = 1; x <= Board::columns; ++x) {
            for (int y = 1; y <= Board::rows; ++y) {
                const char code = swapped.at(x, y);
                swapped.set(x, y,
                            code == CellHuman      ? CellComputer
                            : code == CellComputer ? CellHuman
                                                   : code);
            }
        }
        MatchState match = real;
        match.turnNumber = std::max(match.turnNumber, 3);  // no opening replies
        OpponentState opponent;
        const auto random = [this] { return uniform(0.0, 1.0); };
        if (chooseComputerMove(swapped, match, opponent, 2, random, real.lastX, real.lastY) !=
            ComputerMoveResult::stonePlaced) {
            return std::nullopt;
        }
        if (game_->board.at(match.lastX, match.lastY) != CellEmpty) {
            return std::nullopt;
        }
        return BoardCell{match.lastX, match.lastY};
    }

    BoardCell randomCell(const std::vector<BoardCell>& cells) {
        return cells[std::uniform_int_distribution<std::size_t>(0, cells.size() - 1)(rng_)];
    }

    // Mostly an empty cell; now and then a taken one, which the game answers with a flash.
    void clickACell(int64_t nowNs) {
        const std::vector<BoardCell> empty = cellsHolding(true);
        const std::vector<BoardCell> taken = cellsHolding(false);
        std::optional<BoardCell> cell;
        if (!taken.empty() && chance(0.05)) {
            cell = randomCell(taken);
        } else if (plan_.playWell) {
            cell = wellPlayedCell();
        }
        if (!cell && !empty.empty()) {
            cell = randomCell(empty);
        }
        if (!cell) {
            return;
        }
        press(cellCentre(*cell).x, cellCentre(*cell).y, nowNs);
        waitBeforeNextAction(nowNs, 1.0);
    }

    void acknowledge(int64_t nowNs) {
        onKeyPressed(chance(0.5) ? spaceKey : enterKey);
        waitBeforeNextAction(nowNs, 0.7);
    }

    // Quit, back to the menu, or the next match at once.
    void chooseWhatNext(int64_t nowNs) {
        const double pick = uniform(0.0, 1.0);
        if (pick < 0.55) {
            press(580, 370, nowNs);
        } else if (pick < 0.85) {
            onKeyPressed(spaceKey);
        } else {
            press(580, 145, nowNs);
        }
        waitBeforeNextAction(nowNs, 2.0);
    }

    RunPlan plan_;
    std::mt19937_64 rng_;
    Game* game_ = nullptr;
    RunRecord record_;
    std::string phase_;
    int64_t phaseStartNs_ = 0;
    int64_t nextActionNs_ = 0;
    std::optional<int64_t> releaseAtNs_;
    bool menuReady_ = false;
    std::size_t typed_ = 0;
    int levelClicks_ = 0;
};

}  // namespace vorn::soak
