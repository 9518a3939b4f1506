// The lock that keeps two running copies of the game from sharing one vorn.hsc.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>

#include "platform/system/SystemFiles.h"

namespace vorn {

// Held for as long as it lives; the system releases it with the process, however the
// process ends, so nothing a crash leaves behind can block a later start.
using HighScoreLock = FolderLock;

// Locks the score file at `path` for this process before anything is read or written.
// Throws FatalError "another vorn is already using FILE" when another process holds the
// lock of that file (through whichever links it is reached). Where the system offers no
// lock, the game runs unlocked, as it always could.
HighScoreLock lockHighScoreFile(const std::filesystem::path& path);

}  // namespace vorn
