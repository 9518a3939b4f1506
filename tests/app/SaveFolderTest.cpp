// Where vorn.hsc is kept: the checkout's and a portable folder's game where it was started,
// an installed game in the player's XDG data folder, --save-dir over both, headless runs in
// a folder of their own.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/SaveFolder.h"
#include "pictures/PictureLayout.h"
#include "platform/Platform.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;
using Kind = SaveFolder::Kind;

// Checks which folder the save file goes to, the program layout that choice depends on, and the
// making of the user data folder. Each SaveCase sends its arguments through parseCommandLine and
// the resulting options, with a layout and the user's folders, through chooseSaveFolder. The
// layout and folder-making tests work on real files in a TempDir, since their results depend on
// what is on disk. Failures are expected as FatalError, and the text is checked for the parts a
// player needs.
struct SaveCase {
    const char* name;
    std::vector<std::string> arguments;
    ProgramLayout layout;
    UserFolders folders;
    Kind kind;
    const char* path;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside SaveCase.
void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveFolderRule : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveFolderRule, NamesTheFolder) {
    const SaveCase& c = GetParam();
    const ParsedCommandLine parsed = parseCommandLine(c.arguments);
    // Stops here on a refused line, so a mistake in a case's arguments is not mistaken for a wrong
    // folder.
    ASSERT_EQ(parsed.error, "");
    const SaveFolder folder = chooseSaveFolder(parsed.options, c.layout, c.folders);
    EXPECT_EQ(folder.kind, c.kind);
    // The paths are compared as written, not resolved on disk, so "." and "s" must come back still
    // relative.
    EXPECT_EQ(folder.path, fs::path(c.path));
}

constexpr auto installed = ProgramLayout::installed;
constexpr auto beside = ProgramLayout::beside;
// The XDG data folder comes first, the home folder second.
const UserFolders both{"/x/data", "/home/p"};
const UserFolders homeOnly{std::nullopt, "/home/p"};
// The script is needed because the parser refuses --headless alone.
const std::vector<std::string> headless{"--headless", "--script", "s"};

// The XDG folder counts only if it is set, not empty and absolute: {"data", "/home/p"} falls back
// to /home/p/.local/share/vorn. InstalledWithoutHomeButSaveDir must not throw, so a given folder
// has to settle the matter before a missing home becomes an error. Headless runs get an empty
// path, with only the kind to tell what is meant.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFolderRule,
    ::testing::Values(
        SaveCase{"InstalledInXdgDataHome", {}, installed, both, Kind::userData, "/x/data/vorn"},
        SaveCase{"InstalledWithoutXdgInHome",
                 {},
                 installed,
                 homeOnly,
                 Kind::userData,
                 "/home/p/.local/share/vorn"},
        SaveCase{"InstalledIgnoresAnEmptyXdg",
                 {},
                 installed,
                 {"", "/home/p"},
                 Kind::userData,
                 "/home/p/.local/share/vorn"},
        SaveCase{"InstalledIgnoresARelativeXdg",
                 {},
                 installed,
                 {"data", "/home/p"},
                 Kind::userData,
                 "/home/p/.local/share/vorn"},
        SaveCase{"InstalledWithSaveDir", {"--save-dir", "s"}, installed, both, Kind::given, "s"},
        SaveCase{"InstalledHeadless", headless, installed, both, Kind::runFolder, ""},
        SaveCase{
            "InstalledWithoutHomeButSaveDir", {"--save-dir=s"}, installed, {}, Kind::given, "s"},
        SaveCase{"BesideWhereStarted", {}, beside, both, Kind::startFolder, "."},
        SaveCase{"BesideWithoutHome", {}, beside, {}, Kind::startFolder, "."},
        SaveCase{"BesideWithSaveDir", {"--save-dir", "s"}, beside, both, Kind::given, "s"},
        SaveCase{"BesideHeadless", headless, beside, both, Kind::runFolder, ""}),
    [](const auto& param) { return std::string(param.param.name); });

// Folders that are unset, empty or relative must all end in the same error. The table's tests run
// under the suite name Cases/SaveFolderRule, so this plain TEST does not clash with their fixture.
TEST(SaveFolderRule, AnInstalledGameWithoutAHomeSaysWhatToDo) {
    for (const UserFolders& folders :
         {UserFolders{}, UserFolders{"", ""}, UserFolders{"relative", "also/relative"}}) {
        try {
            chooseSaveFolder({}, installed, folders);
            // Reached only if nothing was thrown. It records the failure and lets the loop go on
            // to the next set of folders.
            ADD_FAILURE() << "no error without a home folder";
        } catch (const FatalError& error) {
            EXPECT_THAT(error.what(), HasSubstr("neither XDG_DATA_HOME nor HOME"));
            EXPECT_THAT(error.what(), HasSubstr("--save-dir DIR"));
        }
    }
}

// One title strip with meaningless content is enough, because programLayout is expected to go by
// the file being there and not by what it holds.
void putPictures(const fs::path& dir) {
    fs::create_directories(dir);
    test::writeText(dir / titleLayout.stripFiles[0], "strip");
}

// The steps build on each other: no pictures, then only the installed ones, then both. Swapping
// the two putPictures calls would lose the one state that counts as installed.
TEST(ProgramLayoutOf, IsInstalledOnlyWithPicturesInTheInstalledFolderAlone) {
    const test::TempDir folder;
    const fs::path besideDir = folder / "data";
    const fs::path installedDir = folder / "share";
    EXPECT_EQ(programLayout(besideDir, installedDir), beside) << "no pictures anywhere";
    putPictures(installedDir);
    EXPECT_EQ(programLayout(besideDir, installedDir), installed);
    putPictures(besideDir);
    EXPECT_EQ(programLayout(besideDir, installedDir), beside) << "the build tree's data/ wins";
}

fs::perms modeOf(const fs::path& path) {
    return fs::status(path).permissions();
}

TEST(UserDataFolder, IsMadeWithItsMissingParentsForTheOwnerOnly) {
    const test::TempDir folder;
    fs::create_directories(folder / "home");
    // Set outright, since the mode create_directories gives depends on the umask of whoever runs
    // the test.
    fs::permissions(folder / "home", fs::perms(0755));
    const fs::path target = folder / "home" / ".local" / "share" / "vorn";

    makeUserDataFolder(target);
    EXPECT_TRUE(fs::is_directory(target));
    // Every level that was missing must be 0700, not just the last one.
    for (const fs::path& made :
         {folder / "home" / ".local", folder / "home" / ".local" / "share", target}) {
        EXPECT_EQ(modeOf(made), fs::perms::owner_all) << made;
    }
    EXPECT_EQ(modeOf(folder / "home"), fs::perms(0755)) << "a folder that was there keeps its mode";

    test::writeText(target / "vorn.hsc", "kept");
    makeUserDataFolder(target);
    EXPECT_EQ(test::readText(target / "vorn.hsc"), "kept") << "a second start finds it as it was";
}

// The message names the part of the path that could not be made.
TEST(UserDataFolder, ThatCannotBeMadeEndsTheGameNamingIt) {
    // A plain file stands where a folder is needed, so the failure does not depend on permissions
    // and happens for root too.
    const test::TempDir folder;
    test::writeText(folder / "file", "in the way");
    try {
        makeUserDataFolder(folder / "file" / "vorn");
        ADD_FAILURE() << "a folder was made under a file";
    } catch (const FatalError& error) {
        // The name expected is that of "file", not of "file/vorn". The text stops at the colon
        // because the reason after it comes from the system.
        EXPECT_THAT(error.what(), HasSubstr("cannot create the folder " +
                                            (folder / "file").string() + " for vorn.hsc: "));
    }
}

}  // namespace
}  // namespace vorn::test
