// The headless script language: parsing a script text into timed input steps.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace vorn {

// A malformed script: the message names the line and what is wrong with it.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One step of a script. `click` and `type` are expanded into the plain steps they consist of
// (a click is move, left down, 0.05 s, left up; typed characters are 0.05 s apart).
struct ScriptStep {
    enum class Kind { wait, move, down, up, key, until, shot, wav };
    Kind kind = Kind::wait;
    int line = 0;
    double seconds = 0.0;  // wait: how long; until: the time limit
    int x = 0;
    int y = 0;
    int buttonBit = mouseButton::left;
    Key key;
    std::string text;  // until: the phase; shot, wav: the file
};

struct Script {
    std::string startDate = "05-15-2026";
    double startTimeOfDaySeconds = 12 * 3600.0;
    std::vector<ScriptStep> steps;
};

// Parses a script. `knownPhases`, when not empty, are the names `until` accepts.
// Throws ScriptError for a malformed line.
Script parseScript(std::string_view text, const std::vector<std::string>& knownPhases = {});

}  // namespace vorn
