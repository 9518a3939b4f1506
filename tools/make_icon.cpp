// Draws the application icon: one board cell with Vedez's red stone, painted by the game.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: vorn-make-icon DATA_DIRECTORY OUTPUT_DIRECTORY
// The game itself shows the board picture from the strip files in DATA_DIRECTORY and draws
// the stone with `drawStone` on a headless screen, so the icon is the stone a player sees.
// The cell is then enlarged without smoothing, as the pixel art it is, into
// OUTPUT_DIRECTORY/<size>x<size>/org.vorngame.Vorn.png for each raster size, and traced
// pixel by pixel into OUTPUT_DIRECTORY/scalable/org.vorngame.Vorn.svg. The Windows build
// takes OUTPUT_DIRECTORY/org.vorngame.Vorn.ico, every size of a Windows icon in one file.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "pictures/Picture.h"
#include "pictures/StoneDrawing.h"
#include "platform/Frame.h"
#include "platform/ImageFile.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* iconName = "org.vorngame.Vorn";
constexpr std::array rasterSizes = {64, 128};
// What Windows shows: title bar and task bar (16, 24, 32), Explorer's views (48 to 128).
constexpr std::array windowsIconSizes = {16, 24, 32, 48, 64, 128};

// The cell where Vedez opens a match.
constexpr vorn::BoardCell iconCell = vorn::openingStone;
// The 21 x 21 pixels around the stone, from the groove left of and above the cell to the
// grooves right of and below it, so that the board's lines frame the icon on every side.
constexpr int tilePixels = 21;
constexpr int tileLeft = vorn::cellFrameTopLeft(iconCell).x;
constexpr int tileTop = vorn::cellFrameTopLeft(iconCell).y;

// The tile as the screen shows it, 0xAARRGGBB, row by row.
using Tile = std::array<uint32_t, tilePixels * tilePixels>;

Tile drawStoneTile(const fs::path& dataDir) {
    vorn::HeadlessOptions options;
    options.files.dataDirOverride = dataDir;
    vorn::HeadlessPlatform platform(options);
    vorn::showPicture(platform, vorn::Picture::boardPicture);
    vorn::drawStone(platform, iconCell, vorn::StoneColour::computer);

    const vorn::Screen& screen = platform.screen();
    Tile tile{};
    for (int y = 0; y < tilePixels; ++y) {
        for (int x = 0; x < tilePixels; ++x) {
            const int attribute = screen.pixel(tileLeft + x, tileTop + y);
            tile[static_cast<std::size_t>(y * tilePixels + x)] =
                vorn::shownArgb(screen.paletteEntry(attribute));
        }
    }
    return tile;
}

// Nearest-neighbour enlargement: every icon pixel takes the tile pixel it falls on.
std::vector<uint32_t> enlarge(const Tile& tile, int sizePixels) {
    std::vector<uint32_t> icon(static_cast<std::size_t>(sizePixels * sizePixels));
    for (int y = 0; y < sizePixels; ++y) {
        const int tileY = y * tilePixels / sizePixels;
        for (int x = 0; x < sizePixels; ++x) {
            const int tileX = x * tilePixels / sizePixels;
            icon[static_cast<std::size_t>(y * sizePixels + x)] =
                tile[static_cast<std::size_t>(tileY * tilePixels + tileX)];
        }
    }
    return icon;
}

std::string svgColour(uint32_t argb) {
    std::ostringstream text;
    text << '#' << std::hex << std::setfill('0') << std::setw(6) << (argb & 0xFFFFFFu);
    return text.str();
}

// One rectangle for each run of equal pixels in a row, edges kept crisp at any size.
std::string tileSvg(const Tile& tile) {
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 "
        << tilePixels << ' ' << tilePixels << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < tilePixels; ++y) {
        int runStart = 0;
        for (int x = 1; x <= tilePixels; ++x) {
            const auto at = [&](int column) {
                return tile[static_cast<std::size_t>(y * tilePixels + column)];
            };
            if (x < tilePixels && at(x) == at(runStart)) {
                continue;
            }
            svg << "<rect x=\"" << runStart << "\" y=\"" << y << "\" width=\"" << x - runStart
                << "\" height=\"1\" fill=\"" << svgColour(at(runStart)) << "\"/>\n";
            runStart = x;
        }
    }
    svg << "</svg>\n";
    return svg.str();
}

// The low `byteCount` (1 to 4) bytes of `value`, lowest first, as the icon format stores them.
void appendLittleEndian(std::string& bytes, uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

// One icon image as Windows stores it: a 32-bit device-independent bitmap, rows from the
// bottom up, followed by its one-bit transparency mask (all opaque), rows padded to 4 bytes.
std::string iconImage(const std::vector<uint32_t>& argb, int size) {
    const auto side = static_cast<uint32_t>(size);
    const uint32_t maskRowBytes = (side + 31) / 32 * 4;
    std::string image;
    appendLittleEndian(image, 40, 4);        // the header's own size
    appendLittleEndian(image, side, 4);      // width
    appendLittleEndian(image, 2 * side, 4);  // height of the colours and the mask together
    appendLittleEndian(image, 1, 2);         // planes
    appendLittleEndian(image, 32, 2);        // bits per pixel
    appendLittleEndian(image, 0, 4);         // no compression
    appendLittleEndian(image, side * side * 4 + maskRowBytes * side, 4);
    image.append(16, '\0');  // resolution and palette: unused
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const uint32_t pixel = argb[static_cast<std::size_t>(y * size + x)];
            appendLittleEndian(image, pixel | 0xFF000000u, 4);  // B, G, R, A
        }
    }
    image.append(static_cast<std::size_t>(maskRowBytes * side), '\0');
    return image;
}

// An .ico file: its directory of sizes, then each image.
std::string windowsIcon(const Tile& tile) {
    constexpr uint32_t directoryBytes = 6 + 16 * windowsIconSizes.size();
    std::string directory;
    appendLittleEndian(directory, 0, 2);  // reserved
    appendLittleEndian(directory, 1, 2);  // an icon, not a cursor
    appendLittleEndian(directory, windowsIconSizes.size(), 2);
    std::string images;
    for (const int size : windowsIconSizes) {
        const std::string image = iconImage(enlarge(tile, size), size);
        appendLittleEndian(directory, static_cast<uint32_t>(size), 1);  // width
        appendLittleEndian(directory, static_cast<uint32_t>(size), 1);  // height
        appendLittleEndian(directory, 0, 2);                            // no palette, reserved
        appendLittleEndian(directory, 1, 2);                            // planes
        appendLittleEndian(directory, 32, 2);                           // bits per pixel
        appendLittleEndian(directory, static_cast<uint32_t>(image.size()), 4);
        appendLittleEndian(directory, directoryBytes + static_cast<uint32_t>(images.size()), 4);
        images += image;
    }
    return directory + images;
}

bool writeText(const fs::path& path, const std::string& text,
               std::ios::openmode mode = std::ios::openmode{}) {
    std::ofstream out(path, std::ios::trunc | mode);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

// Writes every icon file; returns what went wrong, or an empty string.
std::string writeIcons(const Tile& tile, const fs::path& outputDir) {
    std::error_code error;
    for (const int size : rasterSizes) {
        const fs::path dir = outputDir / (std::to_string(size) + "x" + std::to_string(size));
        fs::create_directories(dir, error);
        const auto failure =
            vorn::writePng(dir / (std::string(iconName) + ".png"), enlarge(tile, size), size, size);
        if (!failure.empty()) {
            return failure;
        }
    }
    const fs::path scalable = outputDir / "scalable";
    fs::create_directories(scalable, error);
    const fs::path svgPath = scalable / (std::string(iconName) + ".svg");
    if (!writeText(svgPath, tileSvg(tile))) {
        return "cannot write " + svgPath.string();
    }
    const fs::path icoPath = outputDir / (std::string(iconName) + ".ico");
    if (!writeText(icoPath, windowsIcon(tile), std::ios::binary)) {
        return "cannot write " + icoPath.string();
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vorn-make-icon DATA_DIRECTORY OUTPUT_DIRECTORY\n";
        return 2;
    }
    try {
        const std::string failure = writeIcons(drawStoneTile(argv[1]), argv[2]);
        if (!failure.empty()) {
            std::cerr << "vorn-make-icon: " << failure << "\n";
            return 1;
        }
    } catch (const vorn::FatalError& error) {
        std::cerr << "vorn-make-icon: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
