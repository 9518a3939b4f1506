// Creating, filling and closing an image file, for every image writer of the program.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/ImageFile.h"
#include "platform/system/SystemFiles.h"

namespace vorn {

namespace {

// Closes the file if `encode` throws; on the normal path the pointer is released first.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string writeFileWith(const std::filesystem::path& path, FileCreation creation,
                          const std::function<std::string(std::FILE*)>& encode) {
    std::unique_ptr<std::FILE, FileCloser> file(
        openFileStreamForWriting(path, creation == FileCreation::newFileOnly));
    // Returns before the removal below, so a file that `newFileOnly` refused to replace stays.
    if (!file) {
        return "cannot create " + path.string() + ": " + std::strerror(errno);
    }
    std::string fault = encode(file.get());
    if (fault.empty() && std::fflush(file.get()) != 0) {
        fault = "cannot write " + path.string() + ": " + std::strerror(errno);
    }
    // `release` keeps the deleter from closing twice. The close stands first in the condition so
    // that it runs even after a fault, whose text is kept.
    if (std::fclose(file.release()) != 0 && fault.empty()) {
        fault = "cannot write " + path.string() + ": " + std::strerror(errno);
    }
    // Removed only once closed, as Windows may refuse to delete an open file.
    if (!fault.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return fault;
}

}  // namespace vorn
