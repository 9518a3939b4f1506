// Helpers for platform tests: a headless platform driven by a script text.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/headless/HeadlessPlatform.h"

namespace vorn::testing {

inline HeadlessOptions scriptOptions(std::string script) {
    HeadlessOptions options;
    options.script = std::move(script);
    return options;
}

// The BIOS tick count at the platform's current moment, given the script's start time.
inline int64_t ticksNow(const Platform& platform, double startSeconds) {
    return clock::ticksAfterNs(static_cast<int64_t>(startSeconds * 1e9) + platform.monotonicNs());
}

// A path in the temporary folder that no other test process uses: test runs of several
// builds, and ctest's parallel tests, share the folder.
inline std::filesystem::path uniqueTempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
}

// Reads an RGB PNG into rows of 0xRRGGBB; empty when the file is not a readable PNG.
inline std::vector<uint32_t> readPng(const std::filesystem::path& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<uint32_t> pixels;
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        pixels.push_back(static_cast<uint32_t>(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]));
    return pixels;
}

}  // namespace vorn::testing
