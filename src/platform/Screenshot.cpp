// Numbered PNG screenshots of the screen, as the player takes them with F12.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Screenshot.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/Frame.h"
#include "platform/ImageFile.h"

namespace vorn {

namespace {

// Turns the screen into a PNG under an unused number: names in the directory are tried in
// ascending order, the screen is rendered without a cursor into a pixel buffer, and the result
// holds either the path or a fault text.
constexpr int lastScreenshotNumber = 9999;

std::filesystem::path numberedName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "vorn-%04d.png", number);
    return name;
}

// Any entry of that name counts as taken, a dangling link included.
bool nameTaken(const std::filesystem::path& path) {
    std::error_code error;
    // A status that cannot be read gives a type other than not_found, so the name counts as taken.
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
}

std::optional<std::filesystem::path> firstFreeName(const std::filesystem::path& dir,
                                                   int firstNumber) {
    // The lowest gap wins: with 0001 and 0003 taken, 0002 is returned. A start above 9999 tries
    // nothing.
    for (int number = std::max(firstNumber, 1); number <= lastScreenshotNumber; ++number) {
        const std::filesystem::path candidate = dir / numberedName(number);
        if (!nameTaken(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace

ScreenshotResult saveNumberedScreenshot(const Screen& screen, const std::filesystem::path& dir,
                                        int firstNumber) {
    const auto path = firstFreeName(dir, firstNumber);
    if (!path) {
        return {{}, "every name from vorn-0001.png to vorn-9999.png is taken in " + dir.string()};
    }
    std::vector<uint32_t> argb(static_cast<std::size_t>(Screen::width) * Screen::height);
    renderFrame(screen, std::nullopt, argb);
    // The name was free only when checked, so creation must insist on a new file too; a failed
    // write is reported without trying the next number.
    if (std::string fault =
            writePng(*path, argb, Screen::width, Screen::height, FileCreation::newFileOnly);
        !fault.empty()) {
        return {{}, std::move(fault)};
    }
    return {*path, {}};
}

}  // namespace vorn
