// Another running copy of the game, as far as the score file's lock can tell.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "scores/HighScoreLock.h"

namespace vorn::test {

// A child process that holds the lock of the score file at `path` until it is killed.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& path) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            const HighScoreLock lock = lockHighScoreFile(path);
            (void)!::write(ready[1], "L", 1);
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char locked = 0;
        EXPECT_EQ(::read(ready[0], &locked, 1), 1) << "the other copy took no lock";
        ::close(ready[0]);
    }
    ~LockHolder() { kill(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Ends it the hard way, as a crash would: nothing of its own runs.
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};

}  // namespace vorn::test
