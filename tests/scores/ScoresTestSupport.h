// Helpers shared by the score tests: a private folder for score files and byte access.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/TempDir.h"

namespace vorn::test {

// Names a parameterised case by its `what` field.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& caseInfo) {
    return caseInfo.param.what;
}

using test::readBytes;
using test::writeBytes;

}  // namespace vorn::test
