// Reading and writing of vorn.hsc at a given path, crash-safe wherever that can be had.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <functional>

#include "scores/HighScoreTable.h"

namespace vorn {

// The file's name in the save folder.
inline constexpr const char* highScoreFileName = "vorn.hsc";

// Reads the table from `path`, creating an empty file there when there is none (a new file
// reads as sound 0, no month and ten empty rows). Throws FatalError naming the file and the
// fault when it cannot be created or read or is no table a save of the game leaves (see
// decodeSavedHighScoreTable); the file is then left as it was. When it is refused for lack
// of permission, the message names the folder and the way out.
HighScoreTable readHighScoreFile(const std::filesystem::path& path);

// Writes the table over the file's old content (whose tail beyond the values is kept),
// creating the file when there is none. Wherever it can, the save keeps the file whole
// through a crash: the new content goes to the one temporary file `.NAME.tmp` beside the
// real file (a symbolic link is followed), is flushed to the disk, given the old file's
// owner, group and mode where the system keeps them, and renamed over it (the old file
// closed first); a stray temporary file of a save that was cut
// short is removed first. The file is written in place instead, flushed, when it has
// further names (hard links), when no temporary file can be made beside it (a folder that
// may not be written) or its owner cannot be kept (only root may give a file away). Throws
// FatalError naming the file and the fault when the file cannot be written; after a failed
// replacement the old file is left as it was.
void writeHighScoreFile(const std::filesystem::path& path, const HighScoreTable& table);

// The file that saves to `path` write, every symbolic link followed; before there is a file,
// the one a load will create. Empty when its folder does not exist.
std::filesystem::path realHighScoreFile(const std::filesystem::path& path);

// Tests only: called after the temporary file is complete and flushed, right before the
// rename, so that a test can end the process at the worst moment. Empty for none.
void setBeforeRenameHookForTesting(std::function<void()> hook);

}  // namespace vorn
