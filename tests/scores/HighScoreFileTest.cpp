// vorn.hsc on the disk: creation, failures, the kept tail, saves that survive a crash, and
// saves beside other people's files: their owner, links and folders.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ScoresTestSupport.h"
#include "platform/FatalError.h"
#include "scores/HighScoreCodec.h"
#include "scores/HighScoreFile.h"
#include "support/FatalMessage.h"

namespace vorn::test {
namespace {

using test::fatalMessageOf;
using test::readBytes;
using test::writeBytes;
using vorn::test::TempDir;
namespace fs = std::filesystem;

// Real files in temporary folders are saved and loaded, and then the bytes, file status and folder
// listing are checked. Faults come back as text through fatalMessageOf. Whatever would end or
// restrict the test process itself, such as a crash, a file size limit or a change of user,
// happens in a forked child. The child's hooks, limits and user id vanish with it, so the parent
// waits for it to end and then inspects the disk with its own rights.
constexpr uid_t nobodyId = 65534;

// The score goes into both rankings of row 1, so tables built from different scores compare
// unequal and a test can tell which save it finds on the disk.
HighScoreTable tableWithScore(int32_t score) {
    HighScoreTable table;
    table.soundSetting = 2;
    table.storedMonth = "05";
    table.row(1).name = "ABC";
    table.row(1).savedLevel = 3;
    table.row(1).bestScore = score;
    table.row(1).monthName = "ABC";
    table.row(1).monthScore = score;
    return table;
}

TEST(HighScoreFile, LoadCreatesAMissingFileEmpty) {
    test::TempDir folder;
    const auto path = folder / "vorn.hsc";
    // The load itself must make the file, with zero bytes, while the caller gets a default table.
    EXPECT_EQ(readHighScoreFile(path), HighScoreTable{});
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(HighScoreFile, SaveKeepsALongOldTailAndLeavesNoTemporaryFile) {
    test::TempDir folder;
    const auto path = folder / "vorn.hsc";
    // ResultScreenTest encodes a table with the same strings to 1579 bytes, so in a file of 3000
    // the final 0xAB can only come from the old contents.
    std::vector<uint8_t> old(3000, 0xAB);
    writeBytes(path, old);
    const HighScoreTable table = tableWithScore(1234);
    writeHighScoreFile(path, table);

    const auto bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 3000u);
    EXPECT_EQ(bytes, encodeHighScoreTable(table, old));
    EXPECT_EQ(bytes.back(), 0xAB);
    EXPECT_EQ(readHighScoreFile(path), table);
    // The iterator also lists names that start with a dot, so a count of 1 rules out a leftover
    // ".vorn.hsc.tmp".
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(HighScoreFile, FaultsNameTheFileAndTheFault) {
    test::TempDir folder;
    // Here the parent folder is missing too. Unlike a missing file, this is not repaired by the
    // load.
    const auto missingFolder = folder / "no-such-folder" / "vorn.hsc";
    std::string message = fatalMessageOf([&] { readHighScoreFile(missingFolder); });
    EXPECT_NE(message.find(missingFolder.string()), std::string::npos) << message;
    EXPECT_NE(message.find("No such file"), std::string::npos) << message;
    message = fatalMessageOf([&] { writeHighScoreFile(missingFolder, tableWithScore(1)); });
    EXPECT_NE(message.find(missingFolder.string()), std::string::npos) << message;

    const auto aFolder = folder / "vorn.hsc";
    // A directory occupies the file's own name. Both calls must fail, and the save must not remove
    // or replace it.
    std::filesystem::create_directory(aFolder);
    EXPECT_NE(fatalMessageOf([&] { readHighScoreFile(aFolder); }), "");
    EXPECT_NE(fatalMessageOf([&] { writeHighScoreFile(aFolder, tableWithScore(1)); }), "");
    EXPECT_TRUE(std::filesystem::is_directory(aFolder));
}

TEST(HighScoreFile, ALengthAbove23IsFatalAndNamesTheFile) {
    test::TempDir folder;
    const auto path = folder / "vorn.hsc";
    std::vector<uint8_t> bytes(100, 0);
    // String records take 25 bytes and start with a two-byte length, low byte first. Offset 25 is
    // thus the length of the second record, which now claims 40 characters where 25 - 2 = 23 fit.
    bytes[25] = 40;
    writeBytes(path, bytes);
    const std::string message = fatalMessageOf([&] { readHighScoreFile(path); });
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_NE(message.find("40"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

// Runs `child` in a forked process and returns its wait status.
int inChildProcess(const std::function<void()>& child) {
    // After the fork the child works on its own copy of memory. If `child` returns, _exit(0) ends
    // the process without running destructors; otherwise the copied TempDir could delete the
    // folder that the parent is about to check.
    const pid_t pid = ::fork();
    if (pid == 0) {
        child();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(HighScoreFile, AFullDiskDuringASaveLeavesTheOldFile) {
    test::TempDir folder;
    const auto path = folder / "vorn.hsc";
    const HighScoreTable old = tableWithScore(1111);
    writeHighScoreFile(path, old);
    const int status = inChildProcess([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // 1000 bytes is less than the 1579 of an encoded table, so the write breaks off partway.
        // With SIGXFSZ ignored, the write reports an error instead of the signal killing the
        // child.
        const rlimit limit{1000, 1000};  // the disk is full after 1000 bytes
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // An expectation that fails in the child is not counted by the parent, so the outcome
        // travels as an exit code: 7 for a message naming the file, 1 for anything else.
        const std::string message =
            fatalMessageOf([&] { writeHighScoreFile(path, tableWithScore(2222)); });
        ::_exit(message.find(path.string()) != std::string::npos ? 7 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << "the save did not fail naming the file";
    EXPECT_EQ(readHighScoreFile(path), old);
}

TEST(HighScoreFile, ACrashBeforeTheRenameLeavesTheOldFile) {
    test::TempDir folder;
    const auto path = folder / "vorn.hsc";
    const HighScoreTable old = tableWithScore(1111);
    writeHighScoreFile(path, old);
    const int status = inChildProcess([&] {
        // The hook is set in the child's memory, so saves in the parent and in later tests run
        // without it. Had the save not called it, the child would exit normally and the
        // WIFSIGNALED check would fail.
        setBeforeRenameHookForTesting([] { ::abort(); });
        writeHighScoreFile(path, tableWithScore(2222));
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_EQ(readHighScoreFile(path), old);
}

TEST(HighScoreFile, AProcessKilledAtAnyMomentOfItsSavesLeavesOneWholeTable) {
    test::TempDir folder;
    const auto path = folder / "vorn.hsc";
    const HighScoreTable first = tableWithScore(1111);
    // 1111 is 0x00000457 and 22222222 is 0x0153158E. They differ in all four bytes, so a score
    // mixed from both saves equals neither.
    const HighScoreTable second = tableWithScore(22222222);
    for (int round = 0; round < 20; ++round) {
        writeHighScoreFile(path, first);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child saves until it is killed, so the signal can land in any step of a save.
            for (;;) {
                writeHighScoreFile(path, second);
                writeHighScoreFile(path, first);
            }
        }
        // The delay grows from 500 microseconds in round 0 to 500 + 397 * 19 = 8043 in round 19,
        // which spreads the kills over different points of the saves.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 397 * round));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // waitpid has returned by now, so no writer is left that could change the file during this
        // read.
        const HighScoreTable found = readHighScoreFile(path);
        EXPECT_TRUE(found == first || found == second) << "round " << round;
    }
}

// The file names in a folder, hidden ones too, to find stray temporary files.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted for comparison with fixed lists. A
    // leading dot sorts before letters.
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statusOf(const fs::path& path) {
    // lstat describes a symbolic link itself, not its target. The zeroed struct gives defined
    // values even when the call fails, because EXPECT_EQ lets the function go on.
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// Runs `action` as the user nobody in a child process; true when it returned normally.
// Only root can switch users, so the caller skips the test for anyone else.
bool asNobody(const std::function<void()>& action) {
    const int status = inChildProcess([&] {
        // The group has to change first: once setuid has given up root, the process may no longer
        // switch its group.
        if (::setgid(nobodyId) != 0 || ::setuid(nobodyId) != 0) {
            ::_exit(3);
        }
        // A FatalError must not escape into the child's copy of the test runner. It becomes exit
        // code 4, which the caller sees as false, like code 3 for a failed user switch.
        try {
            action();
        } catch (const FatalError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            ::_exit(4);
        }
    });
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// This is a macro because GTEST_SKIP returns from the function it stands in. Inside a helper
// function it would leave the test body running.
#define SKIP_UNLESS_ROOT()                                                \
    if (::geteuid() != 0) {                                               \
        GTEST_SKIP() << "only root can give files away and switch users"; \
    }

TEST(HighScoreFileOfAnotherUser, ASaveByRootKeepsItsOwnerGroupAndMode) {
    SKIP_UNLESS_ROOT();
    test::TempDir folder;
    const auto path = folder / "vorn.hsc";
    writeHighScoreFile(path, tableWithScore(1111));
    ASSERT_EQ(::chown(path.c_str(), nobodyId, nobodyId), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    // A replacement file created by root would belong to root, so owner, group and mode have to be
    // carried over from the old file.
    writeHighScoreFile(path, tableWithScore(2222));
    const struct stat after = statusOf(path);
    EXPECT_EQ(after.st_uid, nobodyId);
    EXPECT_EQ(after.st_gid, nobodyId);
    // The mask drops the file type bits of st_mode and keeps the permissions with the setuid,
    // setgid and sticky bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(readHighScoreFile(path), tableWithScore(2222));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"vorn.hsc"});
}

TEST(HighScoreFileOfAnotherUser, IsWrittenInPlaceWhenItsOwnerCannotBeKept) {
    SKIP_UNLESS_ROOT();
    TempDir folder(TempDir::Access::allUsers);
    // The sticky bit lets nobody create files here but not rename one over a file owned by root.
    // Nobody could not give a new file to root either.
    ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);  // a shared folder, like /tmp
    const auto path = folder / "vorn.hsc";
    writeHighScoreFile(path, tableWithScore(1111));
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const struct stat before = statusOf(path);

    EXPECT_TRUE(asNobody([&] { writeHighScoreFile(path, tableWithScore(2222)); }));
    const struct stat after = statusOf(path);
    // A rename would bring in a different inode, so an equal number shows that the existing file
    // was overwritten.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(readHighScoreFile(path), tableWithScore(2222));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"vorn.hsc"});
}

TEST(HighScoreFileInAnUnwritableFolder, IsReadAndWrittenInPlaceWhenTheFileMayBeWritten) {
    SKIP_UNLESS_ROOT();
    TempDir folder(TempDir::Access::allUsers);  // mode 755: nobody may not create files
    const auto path = folder / "vorn.hsc";
    writeHighScoreFile(path, tableWithScore(1111));
    ASSERT_EQ(::chown(path.c_str(), nobodyId, nobodyId), 0);
    // The expected bytes depend on the old contents, so they are computed before the save changes
    // them.
    std::vector<uint8_t> expected = encodeHighScoreTable(tableWithScore(2222), readBytes(path));

    EXPECT_TRUE(asNobody([&] {
        // Exit code 5 makes asNobody return false, which reports a wrong read to the parent.
        if (readHighScoreFile(path) != tableWithScore(1111)) {
            ::_exit(5);
        }
        writeHighScoreFile(path, tableWithScore(2222));
    }));
    EXPECT_EQ(readBytes(path), expected);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"vorn.hsc"});
}

TEST(HighScoreFileInAnUnwritableFolder, StaysAFaultWhenTheFileMayNotBeWrittenEither) {
    SKIP_UNLESS_ROOT();
    TempDir folder(TempDir::Access::allUsers);
    const auto path = folder / "vorn.hsc";
    writeHighScoreFile(path, tableWithScore(1111));  // root's, mode 644
    const std::vector<uint8_t> before = readBytes(path);
    // Nobody can neither create a temporary file here nor open the existing one for writing, so
    // both ways to save are closed. The next call tries a name that does not exist yet.
    EXPECT_FALSE(asNobody([&] { writeHighScoreFile(path, tableWithScore(2222)); }));
    EXPECT_FALSE(asNobody([&] { writeHighScoreFile(folder / "new.hsc", tableWithScore(2)); }));
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"vorn.hsc"});
}

TEST(HighScoreFileLinks, ASymbolicLinkIsKeptAndItsTargetReplaced) {
    test::TempDir folder;
    fs::create_directories(folder / "shared");
    fs::create_directories(folder / "home");
    const auto target = folder / "shared" / "scores";
    writeHighScoreFile(target, tableWithScore(1111));
    const auto link = folder / "home" / "vorn.hsc";
    // A relative target is resolved from the link's own folder, so from "home" it leads to
    // "shared/scores".
    fs::create_symlink("../shared/scores", link);

    writeHighScoreFile(link, tableWithScore(2222));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../shared/scores");
    EXPECT_EQ(readHighScoreFile(target), tableWithScore(2222));
    // Both folders are listed, because a temporary file could be left beside the link or beside
    // its target.
    EXPECT_EQ(namesIn(folder / "home"), std::vector<std::string>{"vorn.hsc"});
    EXPECT_EQ(namesIn(folder / "shared"), std::vector<std::string>{"scores"});
}

TEST(HighScoreFileLinks, AHardLinkedFileIsWrittenInPlaceSoEveryNameSeesTheNewTable) {
    test::TempDir folder;
    const auto path = folder / "vorn.hsc";
    writeHighScoreFile(path, tableWithScore(1111));
    const auto otherName = folder / "copy.hsc";
    fs::create_hard_link(path, otherName);

    // A rename would give "vorn.hsc" a new inode and leave "copy.hsc" with the score 1111.
    writeHighScoreFile(path, tableWithScore(2222));
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_EQ(readHighScoreFile(otherName), tableWithScore(2222));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"copy.hsc", "vorn.hsc"}));
}

TEST(HighScoreFileStrayTemporary, OneKilledSaveLeavesOneStrayFileWhichTheNextSaveRemoves) {
    test::TempDir folder;
    const auto path = folder / "vorn.hsc";
    writeHighScoreFile(path, tableWithScore(1111));
    const auto killedSave = [&] {
        return inChildProcess([&] {
            // SIGKILL cannot be caught, so the save gets no chance to clean up its temporary file.
            setBeforeRenameHookForTesting([] { ::kill(::getpid(), SIGKILL); });
            writeHighScoreFile(path, tableWithScore(2222));
        });
    };
    ASSERT_TRUE(WIFSIGNALED(killedSave()));
    // The second killed save meets the first one's leftover. Since the temporary name is fixed,
    // one stray file remains, not two.
    ASSERT_TRUE(WIFSIGNALED(killedSave()));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{".vorn.hsc.tmp", "vorn.hsc"}));
    EXPECT_EQ(readHighScoreFile(path), tableWithScore(1111));

    writeHighScoreFile(path, tableWithScore(3333));
    EXPECT_EQ(readHighScoreFile(path), tableWithScore(3333));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"vorn.hsc"});
}

TEST(HighScoreFileStrayTemporary, ALinkUnderTheTemporaryNameIsRemovedNotWrittenThrough) {
    test::TempDir folder;
    const auto path = folder / "vorn.hsc";
    writeHighScoreFile(path, tableWithScore(1111));
    const auto victim = folder / "victim";
    writeBytes(victim, {'k', 'e', 'e', 'p'});
    // Opening this name for writing without removing it first would follow the link and overwrite
    // "victim".
    fs::create_symlink(victim, folder / ".vorn.hsc.tmp");

    writeHighScoreFile(path, tableWithScore(2222));
    EXPECT_EQ(readBytes(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(readHighScoreFile(path), tableWithScore(2222));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"victim", "vorn.hsc"}));
}

}  // namespace
}  // namespace vorn::test
