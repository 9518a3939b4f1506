// Runs a program of the build (vorn, vorn-analyze) as a child process, as a user would.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vorn::test {

// The user id of nobody, for a run that must not have root's rights.
inline constexpr uid_t nobodyId = 65534;

struct ChildOptions {
    std::vector<std::string> arguments{};
    std::map<std::string, std::string> environment{};  // set on top of the test's own
    std::filesystem::path workDir{};                   // empty: the test's current folder
    bool unprivileged = false;  // as nobody when the test runs as root, who may write anywhere
};

struct ChildRun {
    int exitStatus = -1;  // -1: ended by a signal or never started
    std::string output;   // what it wrote to stdout
    std::string errors;   // what it wrote to stderr
};

// Starts `program` with stdin from /dev/null and waits for it to end.
ChildRun runChild(const std::filesystem::path& program, const ChildOptions& options = {});

}  // namespace vorn::test
