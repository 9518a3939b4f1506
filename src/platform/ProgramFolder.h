// The folder of the running program's own file, where the build or the install put its data.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The native programs link ProgramFolder.cpp; the WebAssembly runner for node, whose running
// program is node itself, links its own (platform/web/node).
#pragma once

#include <filesystem>

namespace vorn {

std::filesystem::path programFolder(const char* argv0);

}  // namespace vorn
