// The lock that keeps two running copies of the game from sharing one vorn.hsc.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "scores/HighScoreLock.h"

#include <utility>

#include "platform/FatalError.h"
#include "scores/HighScoreFile.h"

namespace vorn {

// The lock is on the folder that holds the real file. Not on the file itself: a save
// renames a new file over it, and a second copy would then lock the new file while the
// first still holds the old one. Not on a lock file beside it: that cannot be made in a
// shared folder that may not be written, where the file itself may, and it stays behind
// after a crash. The folder is there whenever the file is.
HighScoreLock lockHighScoreFile(const std::filesystem::path& path) {
    const std::filesystem::path shared = realHighScoreFile(path);
    if (shared.empty()) {
        return {};  // no such folder: the load reports that
    }
    FolderLockAttempt attempt = lockFolder(shared.parent_path());
    if (attempt.heldElsewhere) {
        throw FatalError("another vorn is already using " + shared.string());
    }
    return std::move(attempt.lock);
}

}  // namespace vorn
