// Writing a shown frame as a PNG file, with stb's encoder in every build (the browser's too).
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/ImageFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

// The encoder's functions stay inside this file; it writes through the callback below, so
// the file is opened (and refused, for a new-file-only name) by writeFileWith alone.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace vorn {

namespace {

constexpr int rgbChannels = 3;
// The screen has 16 colours in long runs. The Sub filter (each byte less the one three to
// its left) turns a run into zeros, which compress well; stb's own choice per row (the
// smallest sum of filtered bytes) picks filters that leave a screenshot up to half again
// as large. The level lengthens stb's match search (default 8): with both, a screenshot
// is 20 to 55 KB and takes 10 to 25 ms.
constexpr int subFilter = 1;
constexpr int compressionLevel = 32;

struct PngOutput {
    std::FILE* file;
    bool failed = false;
    int error = 0;
};

void writeBytes(void* context, void* data, int size) {
    auto& output = *static_cast<PngOutput*>(context);
    const auto count = static_cast<std::size_t>(size);
    if (!output.failed && std::fwrite(data, 1, count, output.file) != count) {
        output.failed = true;
        output.error = errno;
    }
}

std::vector<unsigned char> rgbBytes(std::span<const uint32_t> argb) {
    std::vector<unsigned char> rgb;
    rgb.reserve(argb.size() * rgbChannels);
    for (const uint32_t pixel : argb) {
        rgb.push_back(static_cast<unsigned char>(pixel >> 16));
        rgb.push_back(static_cast<unsigned char>(pixel >> 8));
        rgb.push_back(static_cast<unsigned char>(pixel));
    }
    return rgb;
}

// Encodes the pixels into an open file; returns what went wrong, or an empty string.
std::string encodePng(std::FILE* file, const std::filesystem::path& path,
                      std::span<const uint32_t> argb, int width, int height) {
    const std::vector<unsigned char> rgb = rgbBytes(argb);
    PngOutput output{file};
    stbi_write_png_compression_level = compressionLevel;
    stbi_write_force_png_filter = subFilter;
    if (!stbi_write_png_to_func(writeBytes, &output, width, height, rgbChannels, rgb.data(),
                                width * rgbChannels)) {
        return "cannot encode a PNG for " + path.string();
    }
    if (output.failed) {
        return "cannot write " + path.string() + ": " + std::strerror(output.error);
    }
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
