// The game started on bad input: each case ends with one clear line on stderr and exit
// status 1, and leaves the score file and the picture files as they were.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pictures/PictureLayout.h"
#include "scores/HighScoreCodec.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/LockHolder.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

using test::readBytes;
using test::writeBytes;

// Players of earlier runs, stored as a start-up in the scripts' month (05) saves them, so
// that a start-up that gets as far as its save writes the very same bytes.
HighScoreTable earlierTable() {
    HighScoreTable table;
    table.soundSetting = 1;
    table.storedMonth = "05";
    const std::vector<std::pair<std::string, int32_t>> players = {
        {"ADA", 27288}, {"BOB", 12205}, {"CLEO", 3277}};
    for (int i = 1; i <= static_cast<int>(players.size()); ++i) {
        HighScoreEntry& row = table.row(i);
        row.name = players[static_cast<std::size_t>(i - 1)].first;
        row.bestScore = players[static_cast<std::size_t>(i - 1)].second;
        row.savedLevel = 2 + i % 3;
        row.monthName = row.name;
        row.monthScore = row.bestScore;
    }
    return table;
}

// One folder per case, which every user may enter and read: data/ with the twelve strips,
// saves/ with the earlier players' vorn.hsc, the script, and for a run as another user a
// copy of the game, since the build tree may lie in a folder only its owner can enter.
class CaseFolder {
public:
    CaseFolder() : folder_(test::TempDir::Access::allUsers), root_(folder_.path()) {
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "saves");
        for (const Picture which :
             {Picture::titlePicture, Picture::boardPicture, Picture::resultPicture}) {
            for (const auto strip : pictureLayout(which).stripFiles) {
                fs::copy_file(fs::path(VORN_DATA_DIR) / strip, root_ / "data" / strip);
            }
        }
        writeBytes(scoreFile(), encodeHighScoreTable(earlierTable()));
        // Whoever the game runs as may load and save the file itself.
        fs::permissions(scoreFile(), fs::perms::all & ~fs::perms::owner_exec &
                                         ~fs::perms::group_exec & ~fs::perms::others_exec);
        // Thirty seconds on the menu, then the window closes; no step waits for a phase, so
        // a run that stops early reports only its own fault.
        std::ofstream(root_ / "menu.script") << "wait 30\n";
    }
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;

    // The game to start: the build's own, or a copy that every user may run.
    fs::path binary(bool unprivileged) const {
        if (!unprivileged) {
            return VORN_BINARY;
        }
        const fs::path copy = root_ / "vorn";
        if (!fs::exists(copy)) {
            fs::copy_file(VORN_BINARY, copy);
        }
        return copy;
    }

    // Another copy of the game, using the score file until the case ends.
    void startOtherCopy() { otherCopy_.emplace(scoreFile()); }

    const fs::path& root() const { return root_; }
    fs::path data() const { return root_ / "data"; }
    fs::path saves() const { return root_ / "saves"; }
    fs::path scoreFile() const { return saves() / "vorn.hsc"; }

    // Every file below the folder with its bytes, to show that nothing was changed.
    std::map<std::string, std::vector<uint8_t>> contents() const {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            if (entry.is_regular_file() && entry.path().filename() != "errors.txt") {
                files[fs::relative(entry.path(), root_).string()] = readBytes(entry.path());
            }
        }
        return files;
    }

private:
    test::TempDir folder_;
    fs::path root_;
    std::optional<test::LockHolder> otherCopy_;
};

// Readable and enterable by all, writable by no one but root.
void makeReadOnly(const fs::path& folder) {
    using fs::perms;
    fs::permissions(folder, perms::owner_read | perms::owner_exec | perms::group_read |
                                perms::group_exec | perms::others_read | perms::others_exec);
}

struct BadInput {
    const char* name;
    std::function<void(CaseFolder&)> spoil;  // makes the input bad
    std::vector<std::string> extraArguments;
    std::map<std::string, std::string> environment;
    bool unprivileged = false;
    const char* message;  // what the line on stderr says
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

class BadInputRun : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputRun, StopsWithOneClearLineAndDamagesNoFile) {
    const BadInput& input = GetParam();
    CaseFolder folder;
    const fs::path binary = folder.binary(input.unprivileged);
    input.spoil(folder);
    const auto before = folder.contents();

    std::vector<std::string> arguments = {
        "--headless",           "--script",   "menu.script",          "--data-dir",
        folder.data().string(), "--save-dir", folder.saves().string()};
    arguments.insert(arguments.end(), input.extraArguments.begin(), input.extraArguments.end());
    const test::ChildRun run =
        test::runChild(folder.binary(input.unprivileged),
                       {arguments, input.environment, folder.root(), input.unprivileged});

    EXPECT_EQ(run.exitStatus, 1) << run.errors;
    EXPECT_THAT(run.errors, StartsWith("vorn: "));
    EXPECT_THAT(run.errors, HasSubstr(input.message));
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(folder.contents(), before) << "a file was changed, created or removed";
}

INSTANTIATE_TEST_SUITE_P(
    Game, BadInputRun,
    ::testing::Values(
        BadInput{"missing_data_directory",
                 [](CaseFolder& folder) { fs::remove_all(folder.data()); },
                 {},
                 {},
                 false,
                 "cannot find vorn_11.dat"},
        BadInput{"truncated_strip",
                 [](CaseFolder& folder) {
                     const fs::path strip = folder.data() / "vorn_12.dat";
                     std::vector<uint8_t> bytes = readBytes(strip);
                     bytes.resize(bytes.size() / 2);
                     writeBytes(strip, bytes);
                 },
                 {},
                 {},
                 false,
                 "vorn_12.dat: truncated"},
        BadInput{"read_only_score_file_in_an_unwritable_save_directory",
                 [](CaseFolder& folder) {
                     fs::permissions(folder.scoreFile(), fs::perms::owner_read |
                                                             fs::perms::group_read |
                                                             fs::perms::others_read);
                     makeReadOnly(folder.saves());
                 },
                 {},
                 {},
                 true,
                 "vorn.hsc: cannot open for reading and writing: Permission denied; "
                 "the rankings cannot be saved in /"},
        BadInput{"unwritable_save_directory_without_a_score_file",
                 [](CaseFolder& folder) {
                     fs::remove(folder.scoreFile());
                     makeReadOnly(folder.saves());
                 },
                 {},
                 {},
                 true,
                 "saves: start vorn from a folder you may write, or give "
                 "--save-dir DIR"},
        BadInput{"score_file_is_a_directory",
                 [](CaseFolder& folder) {
                     fs::remove(folder.scoreFile());
                     fs::create_directory(folder.scoreFile());
                     writeBytes(folder.scoreFile() / "kept.txt", {'k', 'e', 'p', 't'});
                 },
                 {},
                 {},
                 false,
                 "vorn.hsc: cannot open for reading and writing: Is a directory"},
        BadInput{"missing_script",
                 [](CaseFolder& folder) { fs::remove(folder.root() / "menu.script"); },
                 {},
                 {},
                 false,
                 "cannot read the script menu.script"},
        BadInput{"script_is_a_directory",
                 [](CaseFolder& folder) {
                     fs::remove(folder.root() / "menu.script");
                     fs::create_directory(folder.root() / "menu.script");
                 },
                 {},
                 {},
                 false,
                 "cannot read the script menu.script"},
        BadInput{"another_copy_uses_the_score_file",
                 [](CaseFolder& folder) { folder.startOtherCopy(); },
                 {},
                 {},
                 false,
                 "another vorn is already using /"}),
    [](const auto& param) { return std::string(param.param.name); });

// Not a bad input: a score file that may be written, in a shared folder that may not, is
// loaded and saved in place, as it always was.
TEST(UnprivilegedRun, SavesAWritableScoreFileInAnUnwritableFolderInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can switch to a user who may not write the folder";
    }
    CaseFolder folder;
    HighScoreTable table = earlierTable();
    table.row(2).savedRunningScore = 999;  // a per-run field, which the start-up clears
    writeBytes(folder.scoreFile(), encodeHighScoreTable(table));
    makeReadOnly(folder.saves());
    struct stat before {};
    ASSERT_EQ(::stat(folder.scoreFile().c_str(), &before), 0);

    const test::ChildRun run = test::runChild(
        folder.binary(true),
        {.arguments = {"--headless", "--script", "menu.script", "--data-dir",
                       folder.data().string(), "--save-dir", folder.saves().string()},
         .workDir = folder.root(),
         .unprivileged = true});

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(readBytes(folder.scoreFile()), encodeHighScoreTable(earlierTable()));
    struct stat after {};
    ASSERT_EQ(::stat(folder.scoreFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.saves()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace vorn::test
