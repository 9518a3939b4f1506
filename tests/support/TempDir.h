// A fresh folder of a test's own, unique to the process and the test, removed if it passes.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace vorn::test {

// Made empty under the system's temporary folder with a name no other process or test can
// share (the test's name, then random letters), so tests may run in parallel and in any
// order. It is removed when the test passes; a failing test keeps it for a look, and says
// where.
class TempDir {
public:
    // Who may enter the folder and read what the test puts there.
    enum class Access {
        owner,     // only the test's user, as mkdtemp makes it
        allUsers,  // mode 755 under /tmp, for a program the test starts as another user
    };

    explicit TempDir(Access access = Access::owner);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace vorn::test
