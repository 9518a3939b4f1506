// Placeholder opponent until Vedez lands. Delete when replaced.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "opponent/Opponent.h"

namespace vorn {
ComputerMoveResult chooseComputerMove(Board&, MatchState&, OpponentState&, int32_t,
                                      const std::function<double()>&, int32_t, int32_t) {
    return ComputerMoveResult::NoEmptyCell;
}
}  // namespace vorn
