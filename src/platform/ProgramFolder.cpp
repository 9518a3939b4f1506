// The folder of the running program's own file, as the system records it.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/ProgramFolder.h"

#include <system_error>

#include "platform/system/SystemFiles.h"

namespace vorn {

// The system's own record of the running program, which also holds when it was started
// through a link or from PATH; `argv0` where the system keeps none.
std::filesystem::path programFolder(const char* argv0) {
    const std::filesystem::path self = runningProgramFile();
    if (!self.empty()) {
        return self.parent_path();
    }
    std::error_code error;
    return std::filesystem::absolute(argv0, error).parent_path();
}

}  // namespace vorn
