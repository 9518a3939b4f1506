// Keeps ALSA's own error printing off the terminal, so that a missing sound card shows as
// the game's one line.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vorn {

// Before SDL opens audio: ALSA, which SDL loads at run time when it tries that driver,
// prints every step of a failed open (eight lines for a machine without a card) on stderr.
// Gives it a handler that prints nothing. Does nothing where ALSA is not installed, and on
// Windows (the sides are posix/AlsaMessages.cpp and windows/AlsaMessages.cpp).
void quietAlsaMessages();

}  // namespace vorn
