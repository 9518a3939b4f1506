// Stones on the screen: drawStone's pixels, the computer's move animation and sound, and the
// winning-line blink with its tones.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/match/ComputerTurn.h"
#include "game/match/WinningLineBlink.h"
#include "pictures/StoneDrawing.h"
#include "support/MatchHarness.h"

namespace vorn::test {
namespace {

struct Offset {
    int dx;
    int dy;
};

// The arc of shading pixels on the lower right, and the highlight on the upper left.
constexpr Offset shading[19] = {{7, -2}, {7, -1}, {7, 0}, {7, 1},  {7, 2}, {6, 2}, {6, 3},
                                {6, 4},  {5, 4},  {5, 5}, {4, 5},  {4, 6}, {3, 6}, {2, 6},
                                {2, 7},  {1, 7},  {0, 7}, {-1, 7}, {-2, 7}};
constexpr Offset highlight{-3, -2};

bool isShading(int dx, int dy) {
    return std::any_of(std::begin(shading), std::end(shading),
                       [&](Offset o) { return o.dx == dx && o.dy == dy; });
}

void placeStone(Game& game, BoardCell cell, StoneColour colour) {
    game.match.lastX = cell.x;
    game.match.lastY = cell.y;
    drawStone(game.platform, cell, colour);
}

using DrawStone = MatchHarness;

// Over a background of attribute 9 and the remains of a red stone, a blue stone: filled up to
// its rim wherever the red one was, rim and shading in 0, the highlight in 15, and nothing
// outside the circle touched.
TEST_F(DrawStone, RepaintsTheWholeDiscWithRimShadingAndHighlight) {
    for (const BoardCell cell : {BoardCell{1, 1}, BoardCell{16, 11}, BoardCell{32, 24}}) {
        std::vector<int> pixels;
        const int cx = cellCentre(cell).x;
        const int cy = cellCentre(cell).y;
        EXPECT_EQ(
            runRoutine("wait 5",
                       [&](Game& game) {
                           Screen& screen = game.platform.screen();
                           screen.fillBox(0, 0, 639, 479, 9);
                           placeStone(game, cell, StoneColour::computer);
                           placeStone(game, cell, StoneColour::human);
                           for (int dy = -10; dy <= 10; ++dy) {
                               for (int dx = -10; dx <= 10; ++dx) {
                                   const bool onScreen = cx + dx >= 0 && cx + dx < 640 &&
                                                         cy + dy >= 0 && cy + dy < 480;
                                   pixels.push_back(onScreen ? screen.pixel(cx + dx, cy + dy) : -1);
                               }
                           }
                       }),
            0)
            << failure();
        ASSERT_EQ(pixels.size(), 21u * 21u);
        auto at = [&](int dx, int dy) { return pixels[(dy + 10) * 21 + (dx + 10)]; };
        for (int dy = -10; dy <= 10; ++dy) {
            for (int dx = -10; dx <= 10; ++dx) {
                const double distance = std::hypot(dx, dy);
                if (at(dx, dy) < 0) {
                    continue;
                }
                if (dx == highlight.dx && dy == highlight.dy) {
                    EXPECT_EQ(at(dx, dy), 15);
                } else if (isShading(dx, dy)) {
                    EXPECT_EQ(at(dx, dy), 0) << dx << "," << dy;
                } else if (distance < 7.0) {
                    EXPECT_EQ(at(dx, dy), 11) << cell.x << "," << cell.y << " " << dx << "," << dy;
                } else if (distance > 9.0) {
                    EXPECT_EQ(at(dx, dy), 9) << dx << "," << dy;
                }
            }
        }
        for (const Offset rim : {Offset{8, 0}, Offset{-8, 0}, Offset{0, 8}, Offset{0, -8}}) {
            if (at(rim.dx, rim.dy) >= 0) {
                EXPECT_EQ(at(rim.dx, rim.dy), 0);
            }
        }
    }
}

// The drawing hides and shows the cursor once: a hidden cursor stays hidden.
TEST_F(DrawStone, LeavesTheCursorAsItWas) {
    std::vector<int> counters;
    runRoutine("wait 5", [&](Game& game) {
        Platform& platform = game.platform;
        platform.mouseReset();
        placeStone(game, {5, 5}, StoneColour::human);
        counters.push_back(platform.mouseVisibilityCounter());
        platform.mouseShow();
        placeStone(game, {6, 5}, StoneColour::human);
        counters.push_back(platform.mouseVisibilityCounter());
    });
    EXPECT_EQ(counters, (std::vector<int>{-1, 0}));
}

class ComputerMoveAnimation : public MatchHarness {
protected:
    // Shows a computer stone at (10, 10) with the sound setting given; returns how long the
    // routine took and the attribute at the stone's centre right after.
    void showMove(int32_t soundSetting) {
        runRoutine("wait 5", [&](Game& game) {
            game.table.soundSetting = soundSetting;
            game.board.set(10, 10, CellComputer);
            game.match.lastX = 10;
            game.match.lastY = 10;
            game.match.computerWinFound = 1;
            const double start = game.platform.timeOfDay();
            EXPECT_EQ(showComputerMove(game), Phase::turnStart);
            seconds_ = game.platform.timeOfDay() - start;
            centre_ = game.platform.screen().pixel(191, 190);
            winFoundAfter_ = game.match.computerWinFound;
        });
    }
    double seconds_ = 0;
    int centre_ = -1;
    int32_t winFoundAfter_ = -1;
};

TEST_F(ComputerMoveAnimation, WithSoundOffIsTheDarkStoneAndAPauseOnly) {
    showMove(1);
    EXPECT_EQ(centre_, 0);
    EXPECT_EQ(winFoundAfter_, 0);
    EXPECT_GT(seconds_, 0.3);
    EXPECT_LT(seconds_, 0.3 + 0.06);
    EXPECT_TRUE(fmWrites().empty());
}

// The move sound falls in steps of 8 from 16000 as fast as the loop runs, and stops at the
// clock's next tick with all three voices keyed off.
TEST_F(ComputerMoveAnimation, WithSoundOnSweepsDownUntilTheClockTicks) {
    showMove(2);
    const std::vector<std::string>& writes = fmWrites();
    ASSERT_GE(writes.size(), 7u);
    EXPECT_EQ(writes[0], "fm 160 128");  // 16000: only the low byte reaches the chip
    EXPECT_EQ(writes[1], "fm 176 46");
    EXPECT_EQ(writes[2], "fm 160 120");  // 15992
    EXPECT_EQ(writes[3], "fm 176 46");
    EXPECT_EQ(std::vector<std::string>(writes.end() - 3, writes.end()),
              (std::vector<std::string>{"fm 176 0", "fm 177 0", "fm 178 0"}));
    for (std::size_t i = 0; i + 3 < writes.size(); i += 2) {
        ASSERT_TRUE(writes[i].starts_with("fm 160 ")) << i;
        ASSERT_EQ(writes[i + 1], "fm 176 46") << i;
    }
    EXPECT_LE((writes.size() - 3) / 2, 2000u);
    EXPECT_LT(fmSeconds().back() - fmSeconds().front(), 0.06);
    EXPECT_LT(seconds_, 0.3 + 0.06 + 0.06);
}

// A computer five on row 5, columns 10 to 14, with the winning stone at `winning`.
void setUpFive(Game& game, BoardCell winning, int length = 5) {
    for (int k = 0; k < length; ++k) {
        game.board.set(10 + k, 5, CellComputer);
        game.match.lastX = 10 + k;
        game.match.lastY = 5;
        drawStone(game.platform, {10 + k, 5}, StoneColour::computer);
    }
    MatchState& match = game.match;
    match.searchMinX = 1;
    match.searchMaxX = Board::columns;
    match.searchMinY = 1;
    match.searchMaxY = Board::rows;
    match.lastX = winning.x;
    match.lastY = winning.y;
    match.computerWon = 1;
}

// The game clock's step (1193182 / 65536 Hz).
constexpr double biosTickSeconds = 65536.0 / 1193182.0;

class WinningLineBlink : public MatchHarness {
protected:
    // Blinks with the sound setting given until the script's click; records where the blink
    // left (lastX, lastY).
    void blink(const std::string& script, int32_t soundSetting, BoardCell winning, int length = 5,
               const std::function<void(Board&)>& alsoOnTheBoard = {}) {
        EXPECT_EQ(runRoutine(script,
                             [&](Game& game) {
                                 game.table.soundSetting = soundSetting;
                                 setUpFive(game, winning, length);
                                 if (alsoOnTheBoard) {
                                     alsoOnTheBoard(game.board);
                                 }
                                 game.platform.mouseHide();
                                 blinkStart_ = game.platform.timeOfDay();
                                 blinkWinningLine(game);
                                 returned_ = true;
                                 end_ = {game.match.lastX, game.match.lastY};
                             }),
                  0)
            << failure();
    }

    // The moment of the first FM write `line` later than `after`, both counted from the
    // blink's first write; -1 when there is none.
    double firstWrite(const std::string& line, double after = -1.0) const {
        for (std::size_t i = 0; i < fmWrites().size(); ++i) {
            const double at = fmSeconds()[i] - fmSeconds().front();
            if (fmWrites()[i] == line && at > after) {
                return at;
            }
        }
        return -1.0;
    }

    double blinkStart_ = 0;
    bool returned_ = false;
    BoardCell end_;
};

// The win sound falls from 32000 in steps of 24, one step per tick, for two seconds; then
// the blink's dark tone (220) and red tone (100) alternate, each after the voices are keyed
// off, until the click: the dark phase pauses 0.2 s, the red one 0.5 s.
TEST_F(WinningLineBlink, WinSoundThenDarkAndRedTonesUntilAClick) {
    blink("wait 4\nmove 400 300\ndown\nwait 1\n", 2, {10, 5});
    ASSERT_TRUE(returned_);
    const std::vector<std::string>& writes = fmWrites();
    ASSERT_GE(writes.size(), 4u);
    EXPECT_EQ(writes[0], "fm 160 0");  // 32000
    EXPECT_EQ(writes[1], "fm 176 46");
    EXPECT_EQ(writes[2], "fm 160 232");  // 31976
    const double darkTone = firstWrite("fm 160 220");
    EXPECT_GT(darkTone, 2.0);
    EXPECT_LT(darkTone, 2.0 + 0.12);
    const auto dark = std::find(writes.begin(), writes.end(), "fm 160 220");
    ASSERT_GE(dark - writes.begin(), 3);
    EXPECT_EQ(
        std::vector<std::string>(dark - 3, dark + 2),
        (std::vector<std::string>{"fm 176 0", "fm 177 0", "fm 178 0", "fm 160 220", "fm 176 46"}));
    // Each pause ends on the first clock tick that reaches its length.
    const double redTone = firstWrite("fm 160 100");
    EXPECT_GT(redTone - darkTone, 0.2);
    EXPECT_LT(redTone - darkTone, 0.2 + biosTickSeconds);
    const double nextDarkTone = firstWrite("fm 160 220", redTone);
    EXPECT_GT(nextDarkTone - redTone, 0.5);
    EXPECT_LT(nextDarkTone - redTone, 0.5 + biosTickSeconds);
}

// Inside its five, the winning stone has no four stones beyond it: the scan moves the blink
// to the end it reaches first (column 10), whose stone gets the red drawing and the win sound
// once more, and the blink runs from there to column 14.
TEST_F(WinningLineBlink, MiddleStoneOfTheFiveBlinksFromTheEndTheScanMeetsFirst) {
    blink("wait 6\nmove 400 300\ndown\nwait 1\n", 2, {12, 5});
    ASSERT_TRUE(returned_);
    EXPECT_GT(firstWrite("fm 160 220"), 4.0);
    EXPECT_EQ(end_, (BoardCell{14, 5}));
}

// A human five that went unnoticed (earlier in the scan's order than the computer's) does not
// turn the computer's win into a lost-match remark: the blink's scan looks for the computer's
// five only, and the match ends once, as the computer's.
TEST_F(WinningLineBlink, UnnoticedHumanFiveDoesNotDivertTheBlink) {
    blink("wait 1\n" + shotCommand("blink.png") + "\nwait 1\nmove 400 300\ndown\nwait 1\n", 1,
          {12, 5}, 5, [](Board& board) {
              for (int y = 10; y <= 14; ++y) {
                  board.set(3, y, CellHuman);
              }
          });
    ASSERT_TRUE(returned_);
    EXPECT_EQ(end_, (BoardCell{14, 5}));
    EXPECT_NE(shot("blink.png").at(20, 16), boardColour(14)) << "no lost-match box";
    EXPECT_EQ(game().match.humanWon, 0);
}

// Should the computer's stone stand in no five at all (four only), the blink takes that one
// stone alone rather than searching for ever, and still ends on a click.
TEST_F(WinningLineBlink, WithoutAnyFiveOnlyTheWinningStoneBlinks) {
    // The picture takes about 0.33 s; the first dark phase follows 0.11 s after it, for 0.22 s.
    const std::string script =
        "wait 0.6\n" + shotCommand("dark.png") + "\nwait 5\nmove 400 300\ndown\nwait 1\n";
    blink(script, 1, {13, 5}, 4);
    ASSERT_TRUE(returned_);
    const ShownFrame dark = shot("dark.png");
    EXPECT_EQ(stoneCentreIn(dark, {13, 5}), boardColour(0));
    EXPECT_EQ(stoneCentreIn(dark, {12, 5}), boardColour(4));
}

// A five that the scan cannot reach, its cells before both ends being off the board, and the
// winning stone in its middle: the whole five blinks, from its end nearest column 1.
TEST_F(WinningLineBlink, FiveOutOfTheScansReachBlinksFromItsFirstEnd) {
    const std::vector<BoardCell> five = {{1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 1}};
    const std::string script =
        "wait 0.65\n" + shotCommand("dark.png") + "\nwait 5\nmove 400 300\ndown\nwait 1\n";
    blink(script, 1, {3, 3}, 0, [&](Board& board) {
        for (const BoardCell cell : five) {
            board.set(cell.x, cell.y, CellComputer);
        }
    });
    ASSERT_TRUE(returned_);
    EXPECT_EQ(end_, (BoardCell{5, 1}));
    const ShownFrame dark = shot("dark.png");
    for (const BoardCell cell : five) {
        EXPECT_EQ(stoneCentreIn(dark, cell), boardColour(0)) << cell.x << " " << cell.y;
    }
}

// A key ends the blink as well, at the end of a red phase.
TEST_F(WinningLineBlink, KeyEndsTheBlinking) {
    blink("wait 3\nkey SPACE\nwait 2\n", 1, {10, 5});
    EXPECT_TRUE(returned_);
}

}  // namespace
}  // namespace vorn::test
