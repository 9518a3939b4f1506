// Placeholder match phases until the real ones land. Delete when replaced.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/Game.h"
#include "board/Match.h"

namespace vorn {
Phase startMatch(Game&) { return Phase::BoardScreen; }
Phase openMatch(Game&) { return Phase::TurnStart; }
Phase startTurn(Game&) { return Phase::HumanInput; }
Phase readHumanMove(Game& game) {
    while (game.platform.mouseRead().buttons != 1) {
    }
    return Phase::ComputerTurn;
}
Phase computerTurn(Game&) { return Phase::MoveShown; }
Phase showComputerMove(Game&) { return Phase::TurnStart; }
Phase showWinner(Game&) { return Phase::MatchEnd; }
Phase showLostMessage(Game&) { return Phase::MatchEnd; }
Phase announceDraw(Game&) { return Phase::MatchEnd; }
Phase endMatch(Game&) { return Phase::Scoring; }
void drawStone(Game&) {}
}  // namespace vorn
