// A fresh folder of a test's own, unique to the process and the test, removed if it passes.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace vorn::test {

namespace {

// The running test's suite and name, as a file name: a parameterised test's "/" must not
// make a nested folder.
std::string testNameAsFileName() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        test == nullptr ? "no-test" : std::string(test->test_suite_name()) + "." + test->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

bool currentTestFailed() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test != nullptr && test->result()->Failed();
}

// /tmp itself rather than TMPDIR, which may lie inside a folder other users cannot enter.
std::filesystem::path parentFor(TempDir::Access access) {
    return access == TempDir::Access::allUsers ? std::filesystem::path("/tmp")
                                               : std::filesystem::temp_directory_path();
}

}  // namespace

TempDir::TempDir(Access access) {
    const std::string pattern =
        (parentFor(access) / ("vorn-" + testNameAsFileName() + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = name.data();
    if (access == Access::allUsers && ::chmod(path_.c_str(), 0755) != 0) {
        throw std::system_error(errno, std::generic_category(), "chmod " + path_.string());
    }
}

TempDir::~TempDir() {
    if (currentTestFailed()) {
        std::fprintf(stderr, "kept the failed test's folder %s\n", path_.c_str());
        return;
    }
    // A test may have taken the write permission away from a folder inside; root needs
    // none to remove it, other users get it back first.
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace vorn::test
