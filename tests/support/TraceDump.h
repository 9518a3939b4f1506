// Copies every trace line of a scripted game to a file when VORN_TRACE_DUMP names a folder.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// A restructuring must leave every scripted game's trace as it was, to the byte: running the
// tests with VORN_TRACE_DUMP before and after gives two folders that `diff -r` compares.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vorn::test {

class TraceDump {
public:
    // One file per game: the test's name and the game's number within the test.
    TraceDump() {
        const char* folder = std::getenv("VORN_TRACE_DUMP");
        if (folder == nullptr || *folder == '\0') {
            return;
        }
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info == nullptr
                               ? std::string("outside_a_test")
                               : std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        static std::map<std::string, int> gamesOfTest;
        const int number = ++gamesOfTest[name];
        std::filesystem::create_directories(folder);
        out_ = std::make_unique<std::ofstream>(std::filesystem::path(folder) /
                                               (name + "." + std::to_string(number) + ".trace"));
    }

    void line(double seconds, std::string_view text) {
        if (!out_) {
            return;
        }
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.3f ", seconds);
        *out_ << stamp << text << '\n';
    }

private:
    std::unique_ptr<std::ofstream> out_;
};

}  // namespace vorn::test
