// Writing a shown frame as a PNG file.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace vorn {

enum class FileCreation { replaceExisting, newFileOnly };

// Writes `argb` (width * height pixels, 0xAARRGGBB) as an 8-bit RGB PNG. Returns an empty
// string on success, otherwise what went wrong; a file left half written is removed. With
// `newFileOnly` an existing file of that name is never touched: the call fails instead.
std::string writePng(const std::filesystem::path& path, std::span<const uint32_t> argb, int width,
                     int height, FileCreation creation = FileCreation::replaceExisting);

// What every image writer shares: creates `path` as `creation` allows, lets `encode` write
// the content into the open file (returning what went wrong, or an empty string), flushes
// and closes it. Returns the first fault, or an empty string; a file left half written is
// removed.
std::string writeFileWith(const std::filesystem::path& path, FileCreation creation,
                          const std::function<std::string(std::FILE*)>& encode);

}  // namespace vorn
