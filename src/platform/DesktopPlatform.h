// The desktop window as the program opens it, whichever backend the build links for it.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// app/main.cpp opens the desktop window through these two functions alone. The desktop
// builds link them from the SDL backend (platform/sdl); the WebAssembly runner for node,
// which has no window to open, links the ones of platform/web/node, which refuse.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace vorn {

struct DesktopOptions {
    int scale = 0;  // window pixels per screen pixel; 0 picks the largest that fits the desktop
    bool fullscreen = false;
    bool sound = true;  // false: never open an audio device
};

// Opens the window. Throws FatalError when there is no usable display.
std::unique_ptr<Platform> openDesktopPlatform(FileLocations files, const DesktopOptions& options);

// Shows `message` in a desktop message box titled "vorn", for a player who started the game
// from the desktop and has no terminal that shows stderr. Blocks until the box is closed;
// returns false when no box could be shown (no display).
bool showErrorBox(const std::string& message);

}  // namespace vorn
