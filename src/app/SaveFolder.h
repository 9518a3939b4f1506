// Where vorn.hsc and the F12 screenshots are kept: the rule, and the folder it names made.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace vorn {

// Where the program found its pictures, which tells how it was put on the machine.
enum class ProgramLayout {
    beside,     // in data/ beside the program: the checkout's build or a portable folder
    installed,  // in the data folder an install puts them in (share/vorn/)
};

// The two places given; the installed layout only when the folder beside has no pictures.
ProgramLayout programLayout(const std::filesystem::path& besideDataDir,
                            const std::filesystem::path& installedDataDir);

// What the rule reads from the environment (empty when the variable is not set).
struct UserFolders {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
};

UserFolders userFoldersFromEnvironment();

struct SaveFolder {
    enum class Kind {
        given,        // --save-dir
        startFolder,  // the current directory, as the original game had it
        runFolder,    // a fresh temporary folder of a headless run
        userData,     // $XDG_DATA_HOME/vorn, made on first start
    };
    Kind kind;
    std::filesystem::path path;  // empty for runFolder, which is made by the caller
};

// Decides without touching the disk; throws FatalError when an installed game has no home
// folder to keep its rankings in.
SaveFolder chooseSaveFolder(const CommandLine& options, ProgramLayout layout,
                            const UserFolders& folders);

// Makes the user-data folder and any missing parents, each only for its owner, as the XDG
// base directory rules ask.
void makeUserDataFolder(const std::filesystem::path& folder);

}  // namespace vorn
