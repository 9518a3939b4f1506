// Writing a shown frame as a PNG file.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/ImageFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace vorn {

namespace {

// Encodes the pixels into an open file; returns what went wrong, or an empty string.
std::string encodePng(std::FILE* file, const std::filesystem::path& path,
                      std::span<const uint32_t> argb, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "cannot start a PNG for " + path.string();
    }
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    // libpng reports errors by long jump; nothing with a destructor is created past here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "cannot write " + path.string();
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel =
                argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
            row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<png_byte>(pixel >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(pixel >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(pixel);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

}  // namespace

std::string writePng(const std::filesystem::path& path, std::span<const uint32_t> argb, int width,
                     int height, FileCreation creation) {
    return writeFileWith(path, creation, [&](std::FILE* file) {
        return encodePng(file, path, argb, width, height);
    });
}

}  // namespace vorn
