// The desktop window of the SDL backend, as the program opens it.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/DesktopPlatform.h"

#include <memory>
#include <utility>

#include "platform/sdl/SdlPlatform.h"

namespace vorn {

std::unique_ptr<Platform> openDesktopPlatform(FileLocations files, const DesktopOptions& options) {
    return std::make_unique<SdlPlatform>(std::move(files), options);
}

}  // namespace vorn
