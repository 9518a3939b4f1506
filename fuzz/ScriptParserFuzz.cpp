// Fuzzes the --script parser: any text is refused with a ScriptError or gives a script.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A few of the game's phase names, so that `until PHASE` lines can be taken too.
    static const std::vector<std::string> phases = {"Start",      "Title",        "Menu",
                                                    "HumanInput", "ResultScreen", "Quit"};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)vorn::parseScript(text, phases);
    } catch (const vorn::ScriptError&) {
    }
    return 0;
}
