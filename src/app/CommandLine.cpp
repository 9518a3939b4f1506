// The command line of vorn: what a run was asked to do.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

#include "sound/OplChip.h"

namespace vorn {

namespace {

constexpr int largestScale = 16;

struct Option {
    bool takesValue;
    std::function<std::string(CommandLine&, const std::string&)> apply;  // returns an error
};

std::string parseScale(CommandLine& options, const std::string& value) {
    int scale = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
    if (error != std::errc{} || end != value.data() + value.size() || scale < 1 ||
        scale > largestScale) {
        return "--scale wants a whole number from 1 to " + std::to_string(largestScale) +
               ", not '" + value + "'";
    }
    options.scale = scale;
    return {};
}

std::string parseOplCore(CommandLine& options, const std::string& value) {
    // The sound code's own names, so that what the parser accepts is what it can build.
    if (!oplCoreFromName(value)) {
        return "unknown FM emulator '" + value + "' for --opl (choose one of " +
               std::string(oplCoreChoices()) + ")";
    }
    options.sound.oplCore = value;
    return {};
}

const std::map<std::string, Option>& options() {
    static const std::map<std::string, Option> table = {
        {"--headless",
         {false,
          [](CommandLine& o, const std::string&) {
              o.headless = true;
              return std::string();
          }}},
        {"--script",
         {true,
          [](CommandLine& o, const std::string& v) {
              o.scriptPath = v;
              return std::string();
          }}},
        {"--trace",
         {true,
          [](CommandLine& o, const std::string& v) {
              o.tracePath = v;
              return std::string();
          }}},
        {"--data-dir",
         {true,
          [](CommandLine& o, const std::string& v) {
              o.dataDir = v;
              return std::string();
          }}},
        {"--save-dir",
         {true,
          [](CommandLine& o, const std::string& v) {
              o.saveDir = v;
              return std::string();
          }}},
        {"--scale", {true, parseScale}},
        {"--fullscreen",
         {false,
          [](CommandLine& o, const std::string&) {
              o.fullscreen = true;
              return std::string();
          }}},
        {"--nosound",
         {false,
          [](CommandLine& o, const std::string&) {
              o.sound.noSound = true;
              return std::string();
          }}},
        {"--opl", {true, parseOplCore}},
        {"--capture-opl",
         {true,
          [](CommandLine& o, const std::string& v) {
              o.sound.captureDroPath = v;
              return std::string();
          }}},
        {"--help",
         {false,
          [](CommandLine& o, const std::string&) {
              o.showHelp = true;
              return std::string();
          }}},
        {"--version",
         {false,
          [](CommandLine& o, const std::string&) {
              o.showVersion = true;
              return std::string();
          }}},
    };
    return table;
}

// Where the command line is complete but does not make sense as a whole.
std::string checkCombination(const CommandLine& options) {
    if (options.showHelp || options.showVersion)
        return {};
    if (options.headless && options.scriptPath.empty())
        return "--headless needs --script FILE";
    if (!options.headless && !options.scriptPath.empty())
        return "--script works only with --headless";
    return {};
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        if (const auto equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const auto found = options().find(name);
        if (found == options().end()) {
            parsed.error = name.starts_with("-")
                               ? "unknown option '" + arguments[i] + "' (see --help)"
                               : "unexpected argument '" + arguments[i] + "' (see --help)";
            return parsed;
        }
        const Option& option = found->second;
        if (option.takesValue && !value) {
            if (i + 1 >= arguments.size()) {
                parsed.error = name + " needs a value (see --help)";
                return parsed;
            }
            value = arguments[++i];
        } else if (!option.takesValue && value) {
            parsed.error = name + " takes no value";
            return parsed;
        }
        if (std::string error = option.apply(parsed.options, value.value_or("")); !error.empty()) {
            parsed.error = std::move(error);
            return parsed;
        }
    }
    parsed.error = checkCombination(parsed.options);
    return parsed;
}

std::vector<std::string> optionNames() {
    std::vector<std::string> names;
    for (const auto& entry : options())
        names.push_back(entry.first);
    return names;
}

std::string helpText() {
    const std::string oplLine = "  --opl NAME            FM emulator: one of " +
                                std::string(oplCoreChoices()) +
                                " (default: " + SoundOptions{}.oplCore + ")\n";
    return "usage: vorn [OPTION]...\n"
           "Five in a row against Vedez.\n"
           "\n"
           "  --scale N             window pixels per screen pixel (1-16; default: largest that "
           "fits)\n"
           "  --fullscreen          start in fullscreen (Alt+Enter toggles it)\n"
           "  --nosound             open no audio device\n" +
           oplLine +
           "  --capture-opl FILE    record the FM register writes to FILE (.dro), all but\n"
           "                        those to the timers (registers 2-4) and to registers\n"
           "                        the OPL2 does not have\n"
           "  --data-dir DIR        look for the picture files only in DIR\n"
           "  --save-dir DIR        keep vorn.hsc and F12 screenshots in DIR (default: the "
           "current\n"
           "                        one; headless: a fresh temporary one, removed afterwards)\n"
           "  --headless            run without a window, driven by --script\n"
           "  --script FILE         the input script of a headless run\n"
           "  --trace FILE          write a line per game event to FILE\n"
           "  --help                show this help and exit\n"
           "  --version             show the version and exit\n";
}

}  // namespace vorn
