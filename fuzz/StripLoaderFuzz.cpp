// Fuzzes the picture strip loader: any file is refused with a FatalError or loads an image
// block that the screen can blit whole.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "pictures/PictureStrip.h"
#include "platform/FatalError.h"
#include "platform/Screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vorn::PictureBuffer pictureBuffer;
    static vorn::Screen screen;
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const auto block = vorn::loadPictureStrip(file, "fuzzed.dat", pictureBuffer);
        // The loader promised a block that covers its own size header; the lowest strip
        // also shows that a block taller than its place is clipped at the screen's edge.
        const int lowestStripTop = vorn::stripHeightRows * (vorn::stripsPerPicture - 1);
        if (!screen.blitImage(0, lowestStripTop, block)) {
            std::abort();
        }
    } catch (const vorn::FatalError&) {
        // A refused file is the expected answer to most inputs.
    }
    return 0;
}
