// After a computer win: the winning stone in red with the win sound, then its five blinking
// between dark and red with tones until a left click or a key that comes after the five.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/match/WinningLineBlink.h"

#include <algorithm>
#include <optional>

#include "board/FiveScan.h"
#include "game/Game.h"
#include "game/fm/FmPorts.h"
#include "game/fm/StoneSounds.h"
#include "game/match/HumanMove.h"
#include "pictures/StoneDrawing.h"
#include "platform/Wait.h"

namespace vorn {

namespace {

constexpr int32_t darkToneFrequency = 220;
constexpr int32_t redToneFrequency = 100;
constexpr double darkPauseSeconds = 0.2;
constexpr double redPauseSeconds = 0.5;
constexpr double silentWinPauseSeconds = 0.1;

// Draws the winning stone and the rest of its five in one colour. False when a left click
// ended the blinking between two stones.
bool drawBlinkPhase(Game& game, FreshLeftClick& click, BoardCell winningStone, int radius,
                    StoneColour colour) {
    Screen& screen = game.platform.screen();
    drawBlinkStone(screen, winningStone, radius, colour);
    for (int k = 0; k < game.progress.blinkLength; ++k) {
        const BoardCell cell = game.progress.blinkList[k];
        game.match.lastX = cell.x;
        game.match.lastY = cell.y;
        if (click.seen()) {
            return false;
        }
        drawBlinkStone(screen, cell, radius, colour);
    }
    return true;
}

struct BlinkLook {
    int radius;
    StoneColour colour;
    int32_t toneFrequency;
    double pauseSeconds;
};
constexpr BlinkLook darkLook{stoneRadius, StoneColour::dark, darkToneFrequency, darkPauseSeconds};
constexpr BlinkLook redLook{redBlinkRadius, StoneColour::computer, redToneFrequency,
                            redPauseSeconds};

// False when a left click ended the phase.
bool blinkPhase(Game& game, FreshLeftClick& click, BoardCell winningStone, const BlinkLook& look) {
    silenceFmVoices(game);
    if (soundIsOn(game)) {
        soundTone(game, look.toneFrequency);
    }
    return drawBlinkPhase(game, click, winningStone, look.radius, look.colour) &&
           waitUnlessLeftClick(game.platform, click, look.pauseSeconds);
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
        showStone(game, match.lastStone(), StoneColour::computer);
        if (soundIsOn(game)) {
            playWinSound(game);
        } else {
            waitSeconds(game.platform, silentWinPauseSeconds);
        }
        if (const auto line = findLineFromEnd(game.board, match.lastX, match.lastY)) {
            std::copy(line->begin(), line->end(), game.progress.blinkList.begin());
            game.progress.blinkLength = static_cast<int32_t>(line->size());
            return;
        }
        game.opponent.forgetPendingFullScan();
        std::optional<BoardCell> end;
        if (const FiveScanResult five = findComputerFiveInWindow(game.board, match);
            five.kind == FiveScanResult::Kind::computerFive) {
            end = BoardCell{five.x, five.y};
        } else {
            end = findFiveEndThrough(game.board, match.lastX, match.lastY);
        }
        if (scanned || !end) {
            game.progress.blinkLength = 0;
            return;
        }
        match.lastX = end->x;
        match.lastY = end->y;
    }
}

}  // namespace

void blinkWinningLine(Game& game) {
    // The blink waits for the player's answer to the five: a key typed during the match or
    // the last move's button still held came before it, and would end the blink unseen.
    game.platform.flushKeys();
    FreshLeftClick click(game.platform);
    findWinningLine(game);
    const BoardCell winningStone = game.match.lastStone();
    while (blinkPhase(game, click, winningStone, darkLook) &&
           blinkPhase(game, click, winningStone, redLook)) {
        if (game.platform.readKey() || click.seen()) {
            return;
        }
    }
}

}  // namespace vorn
