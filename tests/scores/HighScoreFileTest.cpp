// vorn.hsc on the disk: creation, failures, the kept tail, and saves that survive a crash.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ScoresTestSupport.h"
#include "platform/Platform.h"
#include "scores/HighScoreCodec.h"
#include "scores/HighScoreFile.h"

namespace vorn {
namespace {

using testing::readBytes;
using testing::TemporaryFolder;
using testing::writeBytes;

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

std::string fatalMessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FatalError& error) {
        return error.what();
    }
    return "";
}

TEST(HighScoreFile, LoadCreatesAMissingFileEmpty) {
    TemporaryFolder folder;
    const auto path = folder / "vorn.hsc";
    EXPECT_EQ(readHighScoreFile(path), HighScoreTable{});
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(HighScoreFile, SaveKeepsALongOldTailAndLeavesNoTemporaryFile) {
    TemporaryFolder folder;
    const auto path = folder / "vorn.hsc";
    std::vector<uint8_t> old(3000, 0xAB);
    writeBytes(path, old);
    const HighScoreTable table = tableWithScore(1234);
    writeHighScoreFile(path, table);

    const auto bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 3000u);
    EXPECT_EQ(bytes, encodeHighScoreTable(table, old));
    EXPECT_EQ(bytes.back(), 0xAB);
    EXPECT_EQ(readHighScoreFile(path), table);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(HighScoreFile, FaultsNameTheFileAndTheFault) {
    TemporaryFolder folder;
    const auto missingFolder = folder / "no-such-folder" / "vorn.hsc";
    std::string message = fatalMessageOf([&] { readHighScoreFile(missingFolder); });
    EXPECT_NE(message.find(missingFolder.string()), std::string::npos) << message;
    EXPECT_NE(message.find("No such file"), std::string::npos) << message;
    message = fatalMessageOf([&] { writeHighScoreFile(missingFolder, tableWithScore(1)); });
    EXPECT_NE(message.find(missingFolder.string()), std::string::npos) << message;

    const auto aFolder = folder / "vorn.hsc";
    std::filesystem::create_directory(aFolder);
    EXPECT_NE(fatalMessageOf([&] { readHighScoreFile(aFolder); }), "");
    EXPECT_NE(fatalMessageOf([&] { writeHighScoreFile(aFolder, tableWithScore(1)); }), "");
    EXPECT_TRUE(std::filesystem::is_directory(aFolder));
}

TEST(HighScoreFile, ALengthAbove23IsFatalAndNamesTheFile) {
    TemporaryFolder folder;
    const auto path = folder / "vorn.hsc";
    std::vector<uint8_t> bytes(100, 0);
    bytes[25] = 40;
    writeBytes(path, bytes);
    const std::string message = fatalMessageOf([&] { readHighScoreFile(path); });
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_NE(message.find("40"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

// Runs `child` in a forked process and returns its wait status.
int inChildProcess(const std::function<void()>& child) {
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
    TemporaryFolder folder;
    const auto path = folder / "vorn.hsc";
    const HighScoreTable old = tableWithScore(1111);
    writeHighScoreFile(path, old);
    const int status = inChildProcess([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};  // the disk is full after 1000 bytes
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string message =
            fatalMessageOf([&] { writeHighScoreFile(path, tableWithScore(2222)); });
        ::_exit(message.find(path.string()) != std::string::npos ? 7 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << "the save did not fail naming the file";
    EXPECT_EQ(readHighScoreFile(path), old);
}

TEST(HighScoreFile, ACrashBeforeTheRenameLeavesTheOldFile) {
    TemporaryFolder folder;
    const auto path = folder / "vorn.hsc";
    const HighScoreTable old = tableWithScore(1111);
    writeHighScoreFile(path, old);
    const int status = inChildProcess([&] {
        setBeforeRenameHookForTesting([] { ::abort(); });
        writeHighScoreFile(path, tableWithScore(2222));
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_EQ(readHighScoreFile(path), old);
}

TEST(HighScoreFile, AProcessKilledAtAnyMomentOfItsSavesLeavesOneWholeTable) {
    TemporaryFolder folder;
    const auto path = folder / "vorn.hsc";
    const HighScoreTable first = tableWithScore(1111);
    const HighScoreTable second = tableWithScore(22222222);
    for (int round = 0; round < 20; ++round) {
        writeHighScoreFile(path, first);
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (;;) {
                writeHighScoreFile(path, second);
                writeHighScoreFile(path, first);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 397 * round));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const HighScoreTable found = readHighScoreFile(path);
        EXPECT_TRUE(found == first || found == second) << "round " << round;
    }
}

}  // namespace
}  // namespace vorn
