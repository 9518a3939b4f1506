// Reading and crash-safe writing of vorn.hsc at a given path.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <functional>

#include "scores/HighScoreTable.h"

namespace vorn {

// Reads the table from `path`, creating an empty file there when there is none (a new file
// reads as sound 0, no month and ten empty rows). Throws FatalError naming the file and the
// fault when it cannot be created or read or holds a string length above 23.
HighScoreTable readHighScoreFile(const std::filesystem::path& path);

// Writes the table over the file's old content (whose tail beyond the values is kept) so
// that the file is always either the old one or the new one: the new content goes to a
// temporary file in the same folder, is flushed to the disk and then renamed over `path`.
// Throws FatalError naming the file and the fault when the file cannot be written; the old
// file is then left as it was.
void writeHighScoreFile(const std::filesystem::path& path, const HighScoreTable& table);

// Tests only: called after the temporary file is complete and flushed, right before the
// rename, so that a test can end the process at the worst moment. Empty for none.
void setBeforeRenameHookForTesting(std::function<void()> hook);

}  // namespace vorn
