// Drawing stones and their two animations: the computer's new move and its winning line.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <array>
#include <cmath>
#include <optional>

#include "app/Game.h"
#include "board/FiveScan.h"
#include "board/Match.h"
#include "sound/Sound.h"

namespace vorn {

namespace {

constexpr int stoneRadius = 8;
constexpr int redBlinkRadius = 7;
constexpr int rimColour = 0;
constexpr int highlightColour = 15;
constexpr int shadingColour = 0;
constexpr int darkColour = 0;
constexpr int redColour = 4;

struct PixelOffset {
    int dx;
    int dy;
};

constexpr PixelOffset highlightOffset{-3, -2};

// An arc just inside the rim on the lower right, in drawing order; with the highlight on the
// upper left it gives the stone its relief.
constexpr std::array<PixelOffset, 19> shadingOffsets{{
    {7, -2}, {7, -1}, {7, 0}, {7, 1}, {7, 2}, {6, 2}, {6, 3}, {6, 4},  {5, 4},  {5, 5},
    {4, 5},  {4, 6},  {3, 6}, {2, 6}, {2, 7}, {1, 7}, {0, 7}, {-1, 7}, {-2, 7},
}};

// The sound effects play on voice 0.
// Key on, block 3, frequency high bits 2.
constexpr int32_t keyOnBlock3 = 46;
constexpr int32_t darkToneFrequency = 220;
constexpr int32_t redToneFrequency = 100;

struct Pixel {
    int x;
    int y;
};

Pixel stoneCentre(BoardCell cell) {
    return {20 * cell.x - 9, 20 * cell.y - 10};
}

// The clock reads seconds since midnight; a span across midnight counts on from the wrap.
double secondsSince(double t0, double now) {
    constexpr double secondsPerDay = 86400.0;
    return now >= t0 ? now - t0 : now + secondsPerDay - t0;
}

void soundTone(Game& game, int32_t frequency) {
    writeFmRegister(game, fmFrequencyLowRegister, frequency);
    writeFmRegister(game, fmKeyOnBlockRegister, keyOnBlock3);
}

// A falling sweep whose writes go as fast as the loop runs, until the clock next ticks.
void playMoveSound(Game& game) {
    const double t0 = game.platform.timeOfDay();
    for (int32_t f = 16000; f >= 8; f -= 8) {
        soundTone(game, f);
        if (secondsSince(t0, game.platform.timeOfDay()) > 0) {
            break;
        }
    }
    silenceFmVoices(game);
}

// A falling sweep of one step per clock tick, for about two seconds.
void playWinSound(Game& game) {
    Platform& platform = game.platform;
    const double t0 = platform.timeOfDay();
    for (int32_t f = 32000; f >= 8; f -= 24) {
        soundTone(game, f);
        const double t1 = platform.timeOfDay();
        while (secondsSince(t1, platform.timeOfDay()) <= 0.01) {
        }
        if (secondsSince(t0, platform.timeOfDay()) > 2.0) {
            break;
        }
    }
    silenceFmVoices(game);
}

// The blink's own stone: no cursor handling and no shading, filled from just left of the
// centre.
void drawBlinkStone(Game& game, BoardCell cell, int radius, int colour) {
    Screen& screen = game.platform.screen();
    const Pixel c = stoneCentre(cell);
    screen.drawCircle(c.x, c.y, radius, colour);
    screen.floodFill(c.x - 1, c.y, colour, colour);
    screen.setPixel(c.x + highlightOffset.dx, c.y + highlightOffset.dy, highlightColour);
}

bool leftClickAlone(Game& game) {
    return game.platform.mouseRead().buttons == 1;
}

// Draws the winning stone and the rest of its five in one colour. False when a left click
// ended the blinking between two stones.
bool drawBlinkPhase(Game& game, BoardCell winningStone, int radius, int colour) {
    drawBlinkStone(game, winningStone, radius, colour);
    for (int k = 0; k < game.flow.blinkLength; ++k) {
        const BoardCell cell = game.flow.blinkList[k];
        game.match.lastX = cell.x;
        game.match.lastY = cell.y;
        if (leftClickAlone(game)) {
            return false;
        }
        drawBlinkStone(game, cell, radius, colour);
    }
    return true;
}

// False when a left click ended the blinking during the pause.
bool blinkPause(Game& game, double seconds) {
    const double t0 = game.platform.timeOfDay();
    double now = t0;
    do {
        now = game.platform.timeOfDay();
        if (leftClickAlone(game)) {
            return false;
        }
    } while (secondsSince(t0, now) <= seconds);
    return true;
}

bool blinkPhase(Game& game, BoardCell winningStone, int radius, int colour, int32_t tone,
                double pauseSeconds) {
    silenceFmVoices(game);
    if (soundIsOn(game)) {
        soundTone(game, tone);
    }
    return drawBlinkPhase(game, winningStone, radius, colour) && blinkPause(game, pauseSeconds);
}

// Shows the winning stone in red with the win sound, then finds the rest of its five.
// When the stone lies inside its five, the scan moves (lastX, lastY) to the end it meets
// first and the stone there is shown the same way. A five that the scan cannot reach (one
// whose cells before both ends lie off the board, such as (1, 5) to (5, 1) completed by its
// middle stone) is taken from the winning stone itself, from the end the scan would have met
// first. Should there be no computer five at all, only the winning stone blinks.
void findWinningLine(Game& game) {
    MatchState& match = game.match;
    for (bool scanned = false;; scanned = true) {
        match.stoneColour = redColour;
        drawStone(game);
        if (soundIsOn(game)) {
            playWinSound(game);
        } else {
            waitSeconds(game.platform, 0.1);
        }
        if (const auto line = findLineFromEnd(game.board, match.lastX, match.lastY)) {
            std::copy(line->begin(), line->end(), game.flow.blinkList.begin());
            game.flow.blinkLength = static_cast<int32_t>(line->size());
            return;
        }
        game.opponent.fullScanPending = 0;
        std::optional<BoardCell> end;
        if (const FiveScanResult five = findComputerFiveInWindow(game.board, match);
            five.kind == FiveScanResult::Kind::ComputerFive) {
            end = BoardCell{five.x, five.y};
        } else {
            end = findFiveEndThrough(game.board, match.lastX, match.lastY);
        }
        if (scanned || !end) {
            game.flow.blinkLength = 0;
            return;
        }
        match.lastX = end->x;
        match.lastY = end->y;
    }
}

}  // namespace

void drawStone(Game& game) {
    Platform& platform = game.platform;
    Screen& screen = platform.screen();
    const Pixel c = stoneCentre({game.match.lastX, game.match.lastY});
    const int colour = static_cast<int>(std::lround(game.match.stoneColour));

    platform.mouseHide();
    screen.drawCircle(c.x, c.y, stoneRadius, colour);
    // Bounded by the new colour only, so whatever an earlier stone left inside is repainted.
    screen.floodFill(c.x, c.y, colour, colour);
    screen.drawCircle(c.x, c.y, stoneRadius, rimColour);
    screen.setPixel(c.x + highlightOffset.dx, c.y + highlightOffset.dy, highlightColour);
    for (const PixelOffset offset : shadingOffsets) {
        screen.setPixel(c.x + offset.dx, c.y + offset.dy, shadingColour);
    }
    platform.mouseShow();
}

Phase showComputerMove(Game& game) {
    game.match.computerWinFound = 0;
    // Dark until the next turn's redraw shows it red.
    game.match.stoneColour = darkColour;
    drawStone(game);
    waitSeconds(game.platform, 0.3);
    if (soundIsOn(game)) {
        playMoveSound(game);
    }
    return Phase::TurnStart;
}

void blinkWinningLine(Game& game) {
    findWinningLine(game);
    const BoardCell winningStone{game.match.lastX, game.match.lastY};
    int32_t buttons = 0;
    while (buttons != 1) {
        if (!blinkPhase(game, winningStone, stoneRadius, darkColour, darkToneFrequency, 0.2) ||
            !blinkPhase(game, winningStone, redBlinkRadius, redColour, redToneFrequency, 0.5)) {
            return;
        }
        if (game.platform.readKey()) {
            return;
        }
        buttons = game.platform.mouseRead().buttons;
    }
}

}  // namespace vorn
