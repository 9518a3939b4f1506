// The desktop backend as the node build of the headless runner sees it: not there.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The runner under node is the program's own main, compiled unchanged, so that its
// headless runs are the same code as the native ones. That main also offers the desktop
// window, which a WebAssembly build for node cannot open; this header stands in for the
// desktop backend's (it comes first on the runner's include path) and refuses to start.
#pragma once

#include <optional>
#include <string>

#include "platform/Platform.h"

namespace vorn {

struct SdlOptions {
    int scale = 0;
    bool fullscreen = false;
    bool sound = true;
};

// There is no desktop to show a box on.
inline bool showErrorBox(const std::string& /*message*/) {
    return false;
}

class SdlPlatform : public Platform {
public:
    SdlPlatform(FileLocations files, SdlOptions /*options*/) : Platform(std::move(files)) {
        throw FatalError("this build has no window: run it with --headless --script FILE");
    }

protected:
    int64_t backendNowNs() const override { return 0; }
    void pumpBackend(std::optional<IdleLoop> /*idle*/) override {}
    void present() override {}
    double startTimeOfDaySeconds() const override { return 0.0; }
    std::string startDate() const override { return {}; }
};

}  // namespace vorn
