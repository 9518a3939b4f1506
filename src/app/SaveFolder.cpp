// Where vorn.hsc and the F12 screenshots are kept: the rule, and the folder it names made.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/SaveFolder.h"

#include <cstdlib>
#include <system_error>

#include "pictures/PictureLayout.h"
#include "platform/Platform.h"

namespace vorn {

namespace {

// Picks the folder for saved files from the options, the place the pictures were found and the
// environment, and creates it when asked. programLayout and userFoldersFromEnvironment gather the
// facts that chooseSaveFolder weighs; makeUserDataFolder is a separate step because choosing
// creates nothing. The first title strip stands for the whole picture set, and a path that cannot
// be examined counts as having none.
bool holdsPictures(const std::filesystem::path& dir) {
    std::error_code error;
    return std::filesystem::is_regular_file(dir / titleLayout.stripFiles[0], error);
}

// Keeps an unset variable apart from an empty one, and copies the text because getenv's buffer
// belongs to the environment.
std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

// The XDG rules ignore a variable that is empty or names a relative path.
bool namesAFolder(const std::optional<std::string>& value) {
    return value && std::filesystem::path(*value).is_absolute();
}

// With XDG_DATA_HOME set to the relative "data" and HOME to "/home/user", the first is passed over
// and the result is "/home/user/.local/share/vorn".
std::filesystem::path userDataFolder(const UserFolders& folders) {
    if (namesAFolder(folders.xdgDataHome)) {
        return std::filesystem::path(*folders.xdgDataHome) / "vorn";
    }
    if (namesAFolder(folders.home)) {
        return std::filesystem::path(*folders.home) / ".local" / "share" / "vorn";
    }
    throw FatalError(
        "cannot tell where to keep vorn.hsc: neither XDG_DATA_HOME nor HOME names a folder "
        "(set HOME, or start vorn with --save-dir DIR)");
}

}  // namespace

ProgramLayout programLayout(const std::filesystem::path& besideDataDir,
                            const std::filesystem::path& installedDataDir) {
    // The folder beside wins when both hold pictures, and also when neither does.
    if (!holdsPictures(besideDataDir) && holdsPictures(installedDataDir)) {
        return ProgramLayout::installed;
    }
    return ProgramLayout::beside;
}

UserFolders userFoldersFromEnvironment() {
    return {environmentValue("XDG_DATA_HOME"), environmentValue("HOME")};
}

SaveFolder chooseSaveFolder(const CommandLine& options, ProgramLayout layout,
                            const UserFolders& folders) {
    // The order is the rule: --save-dir beats everything, even in a headless run. The environment
    // is consulted last, so a missing home folder is an error only when nothing earlier settled
    // the matter.
    if (options.saveDir) {
        return {SaveFolder::Kind::given, *options.saveDir};
    }
    if (options.headless) {
        return {SaveFolder::Kind::runFolder, {}};
    }
    if (layout == ProgramLayout::beside) {
        return {SaveFolder::Kind::startFolder, "."};
    }
    return {SaveFolder::Kind::userData, userDataFolder(folders)};
}

void makeUserDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return;
    }
    // Parents are made first, since create_directory makes one level only. The recursion ends at a
    // folder that exists, or at the root, which is its own parent.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        makeUserDataFolder(folder.parent_path());
    }
    // Returns false without an error if the folder has appeared in the meantime, so only folders
    // made here have their permissions replaced.
    if (std::filesystem::create_directory(folder, error)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
    }
    if (error) {
        throw FatalError("cannot create the folder " + folder.string() +
                         " for vorn.hsc: " + error.message());
    }
}

}  // namespace vorn
