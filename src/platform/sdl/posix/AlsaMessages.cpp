// Keeps ALSA's own error printing off the terminal.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/AlsaMessages.h"

#include <dlfcn.h>

namespace vorn {

namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

// The game reports the outcome itself ("no audio device ..."), once.
extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietAlsaMessages() {
    // The library SDL itself loads; it stays loaded, so the handler holds when SDL opens it.
    // A program that never loads ALSA gets no handle and nothing changes.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    if (const auto setHandler =
            reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        setHandler(&ignoreAlsaMessage);
    }
}

}  // namespace vorn
