// Draws the three pictures and writes their twelve strip files vorn_11.dat .. vorn_34.dat.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: vorn-make-pictures OUTPUT_DIRECTORY
// The output depends on nothing but this program's code and the font, so every build
// writes the same bytes.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "artwork/Artwork.h"
#include "pictures/PictureLayout.h"
#include "pictures/PictureStrip.h"
#include "platform/Font.h"

namespace {

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vorn-make-pictures OUTPUT_DIRECTORY\n";
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    for (const auto picture :
         {vorn::Picture::titlePicture, vorn::Picture::boardPicture, vorn::Picture::resultPicture}) {
        const vorn::art::Canvas canvas = vorn::art::drawPicture(picture, vorn::font437);
        const auto& layout = vorn::pictureLayout(picture);
        for (int strip = 0; strip < vorn::stripsPerPicture; ++strip) {
            const auto path = directory / layout.stripFiles[static_cast<std::size_t>(strip)];
            if (!writeFile(path, vorn::art::encodeStripFile(canvas, strip))) {
                std::cerr << "vorn-make-pictures: cannot write " << path.string() << "\n";
                return 1;
            }
        }
    }
    return 0;
}
