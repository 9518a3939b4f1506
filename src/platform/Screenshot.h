// Numbered PNG screenshots of the screen, as the player takes them with F12.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "platform/Screen.h"

namespace vorn {

struct ScreenshotResult {
    std::filesystem::path path;  // the file written; empty on failure
    std::string fault;           // what went wrong; empty on success
};

// Writes the 640 x 480 screen through its current palette (without the mouse cursor, which
// is not part of the screen) as the first free `vorn-0001.png` .. `vorn-9999.png` in `dir`,
// counting from `firstNumber`. Existing files are never overwritten.
ScreenshotResult saveNumberedScreenshot(const Screen& screen, const std::filesystem::path& dir,
                                        int firstNumber = 1);

}  // namespace vorn
