// The folder of the running program's own file, where the build or the install put its data.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <system_error>

namespace vorn {

// The system's link to the running program, which also holds when it was started through
// another link or from PATH; `argv0` where the system has none.
inline std::filesystem::path programFolder(const char* argv0) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self.parent_path();
    }
    return std::filesystem::absolute(argv0, error).parent_path();
}

}  // namespace vorn
