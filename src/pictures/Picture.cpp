// showPicture: the black-out, the four strips, the picture's palette and its frame lines.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/Picture.h"

#include <memory>

#include "pictures/PictureLayout.h"
#include "pictures/PictureStrip.h"
#include "platform/Platform.h"
#include "platform/Wait.h"

namespace vorn {

namespace {

// The strips are drawn while every attribute is black, so nothing shows until the
// picture's own palette is set.
void blackOutPalette(Screen& screen) {
    for (int attribute = 0; attribute < 16; ++attribute) {
        screen.setPaletteEntry(attribute, 0, 0, 0);
    }
}

void drawStrips(Platform& platform, const PictureLayout& layout) {
    // One strip in memory at a time: each load overwrites the buffer.
    auto pictureBuffer = std::make_unique<PictureBuffer>();
    for (int strip = 0; strip < stripsPerPicture; ++strip) {
        const auto fileName = layout.stripFiles[static_cast<std::size_t>(strip)];
        const auto block = loadPictureStrip(platform.findDataFile(fileName), *pictureBuffer);
        platform.screen().blitImage(0, stripHeightRows * strip, block);
    }
}

void setPicturePalette(Screen& screen, const PictureLayout& layout) {
    for (const PaletteStep& step : layout.palette) {
        screen.setPaletteEntry(step.attribute, step.colour.red, step.colour.green,
                               step.colour.blue);
    }
}

// A dark top row and two dark leftmost columns on every picture.
void drawFrameLines(Screen& screen, int attribute) {
    screen.drawLine(0, 0, 639, 0, attribute);
    screen.drawLine(1, 0, 1, 479, attribute);
    screen.drawLine(0, 0, 0, 479, attribute);
}

}  // namespace

void showPicture(Platform& platform, Picture picture) {
    const PictureLayout& layout = pictureLayout(picture);
    Screen& screen = platform.screen();
    waitSeconds(platform, 0.3);
    blackOutPalette(screen);
    screen.clearScreen();
    drawStrips(platform, layout);
    setPicturePalette(screen, layout);
    drawFrameLines(screen, layout.frameAttribute);
}

void checkPictureStrips(Platform& platform) {
    auto pictureBuffer = std::make_unique<PictureBuffer>();
    for (const Picture picture :
         {Picture::titlePicture, Picture::boardPicture, Picture::resultPicture}) {
        for (const auto fileName : pictureLayout(picture).stripFiles) {
            loadPictureStrip(platform.findDataFile(fileName), *pictureBuffer);
        }
    }
}

}  // namespace vorn
