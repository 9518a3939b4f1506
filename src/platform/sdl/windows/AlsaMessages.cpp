// Windows has no ALSA: SDL's audio there (WASAPI, DirectSound) prints nothing of its own.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/AlsaMessages.h"

namespace vorn {

void quietAlsaMessages() {}

}  // namespace vorn
