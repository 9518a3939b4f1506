// The lock on vorn.hsc: one running copy per file, however the file is reached, released
// with the process that held it, and taken without writing anything.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScoresTestSupport.h"
#include "platform/FatalError.h"
#include "scores/HighScoreLock.h"
#include "support/FatalMessage.h"
#include "support/LockHolder.h"

namespace vorn::test {
namespace {

using test::writeBytes;
using vorn::test::TempDir;
namespace fs = std::filesystem;

constexpr uid_t nobodyId = 65534;

std::string lockFailure(const fs::path& path) {
    return test::fatalMessageOf([&] { const HighScoreLock lock = lockHighScoreFile(path); });
}

TEST(HighScoreLock, ASecondCopyIsRefusedUntilTheFirstIsKilled) {
    test::TempDir folder;
    const auto path = folder / "vorn.hsc";
    writeBytes(path, {});
    test::LockHolder first(path);
    EXPECT_EQ(lockFailure(path), "another vorn is already using " + fs::canonical(path).string());
    first.kill();
    EXPECT_EQ(lockFailure(path), "");
}

TEST(HighScoreLock, HoldsForTheFileAsAllItsNamesReachIt) {
    test::TempDir folder;
    fs::create_directories(folder / "shared");
    fs::create_directories(folder / "home");
    const auto real = folder / "shared" / "vorn.hsc";
    writeBytes(real, {});
    fs::create_symlink(real, folder / "home" / "vorn.hsc");

    test::LockHolder first(folder / "home" / "vorn.hsc");
    EXPECT_NE(lockFailure(real), "");
    EXPECT_NE(lockFailure(folder / "shared" / "." / "vorn.hsc"), "");
    // Before a first run there is no file yet; the one the load will make is locked.
    EXPECT_NE(lockFailure(folder / "shared" / "none-yet.hsc"), "");
    EXPECT_EQ(lockFailure(folder / "home" / "other.hsc"), "");
}

TEST(HighScoreLock, IsTakenInAFolderThatMayNotBeWrittenAndWritesNothing) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can switch to a user who may not write the folder";
    }
    TempDir folder(TempDir::Access::allUsers);
    const auto path = folder / "vorn.hsc";
    writeBytes(path, {});
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(nobodyId) != 0 || ::setuid(nobodyId) != 0) {
            ::_exit(3);
        }
        const HighScoreLock lock = lockHighScoreFile(path);
        ::_exit(lockFailure(path).empty() ? 4 : 0);  // held: a second one in here fails too
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(HighScoreLock, AMissingFolderIsLeftToTheLoadToReport) {
    test::TempDir folder;
    EXPECT_EQ(lockFailure(folder / "no-such-folder" / "vorn.hsc"), "");
}

}  // namespace
}  // namespace vorn::test
