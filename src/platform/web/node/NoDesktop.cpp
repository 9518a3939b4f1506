// The desktop window as the WebAssembly runner for node offers it: not there.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The runner under node is the program's own main, compiled unchanged, so that its
// headless runs are the same code as the native ones. That main also offers the desktop
// window, which a WebAssembly build for node cannot open: the runner links these in place
// of the SDL backend's, and they refuse.
#include <memory>
#include <string>

#include "platform/DesktopPlatform.h"

namespace vorn {

std::unique_ptr<Platform> openDesktopPlatform(FileLocations /*files*/,
                                              const DesktopOptions& /*options*/) {
    throw FatalError("this build has no window: run it with --headless --script FILE");
}

// There is no desktop to show a box on.
bool showErrorBox(const std::string& /*message*/) {
    return false;
}

}  // namespace vorn
