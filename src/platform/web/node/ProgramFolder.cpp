// The folder of the running program's own file, for the headless runner under node.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Under node the running program is node itself; the runner's own file is the script node
// was given, which emscripten passes on as argv[0]. So the runner finds the pictures beside
// its .js file as the native program finds them beside itself.
#include "platform/ProgramFolder.h"

#include <system_error>

namespace vorn {

std::filesystem::path programFolder(const char* argv0) {
    std::error_code error;
    return std::filesystem::absolute(argv0, error).parent_path();
}

}  // namespace vorn
