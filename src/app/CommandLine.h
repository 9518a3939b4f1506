// The command line of vorn: what a run was asked to do.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/fm/FmPorts.h"

namespace vorn {

struct CommandLine {
    bool headless = false;
    std::string scriptPath;
    std::string tracePath;
    std::optional<std::string> dataDir;
    std::optional<std::string> saveDir;  // none: the current directory, or a fresh one (headless)
    int scale = 0;                       // 0: the largest that fits the desktop
    bool fullscreen = false;
    SoundOptions sound;
    bool showHelp = false;
    bool showVersion = false;
};

// The outcome of parsing: the options, or the message for a bad command line.
struct ParsedCommandLine {
    CommandLine options;
    std::string error;  // empty when the command line was good
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Every option, one line each.
std::string helpText();
// The names of all options the parser accepts ("--scale", ...), sorted.
std::vector<std::string> optionNames();

}  // namespace vorn
