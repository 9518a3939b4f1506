// The lock that keeps two running copies of the game from sharing one vorn.hsc.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "scores/HighScoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/Platform.h"
#include "scores/HighScoreFile.h"

namespace vorn {

HighScoreLock::~HighScoreLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

HighScoreLock::HighScoreLock(HighScoreLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

HighScoreLock& HighScoreLock::operator=(HighScoreLock&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
}

// The lock is a flock on the folder that holds the real file, opened read-only. Not on the
// file itself: a save renames a new file over it, and a second copy would then lock the new
// file while the first still holds the old one. Not on a lock file beside it: that cannot
// be made in a shared folder that may not be written, where the file itself may, and it
// stays behind after a crash. The folder is there whenever the file is, opening it writes
// nothing, and the kernel drops the lock when the last descriptor closes, which the end
// of the process does in every case.
HighScoreLock lockHighScoreFile(const std::filesystem::path& path) {
    const std::filesystem::path shared = realHighScoreFile(path);
    if (shared.empty()) {
        return {};  // no such folder: the load reports that
    }
    const int fd = ::open(shared.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    HighScoreLock lock(fd);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            throw FatalError("another vorn is already using " + shared.string());
        }
        if (errno != EINTR) {
            return {};  // a file system without locks
        }
    }
    return lock;
}

}  // namespace vorn
