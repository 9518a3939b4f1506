// The command line of vorn: what a run was asked to do.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <vector>

#include "sound/OplChip.h"

namespace vorn {

namespace {

// Turns the program's arguments into a CommandLine or one error message, driven by a single table
// of options. parseCommandLine looks each argument up with findOption and calls the entry's apply,
// which writes into the options and returns an empty string or an error text. The first error ends
// the parse, so checkCombination sees only a line whose arguments were all accepted one by one.
// helpText and optionNames walk the same table, so an entry added there is parsed, explained and
// named without further edits.
constexpr int largestScale = 16;

// One option: its name, the name of its value in the help (empty when it takes none), its
// line of help and what it sets. The table gives both the parser and the help text.
struct Option {
    std::string name;
    std::string valueName;
    std::string help;
    std::function<std::string(CommandLine&, const std::string&)> apply;  // returns an error
    // Decides whether the parser may consume the next argument, so a valueName left empty makes
    // the option a flag that refuses "=value".
    bool takesValue() const { return !valueName.empty(); }
};

// Setters for the options that only store what they are given.
template <auto field>
std::string setTrue(CommandLine& options, const std::string&) {
    options.*field = true;
    return {};
}

// Serves plain and optional string fields alike. For an optional one, "--data-dir=" stores an
// empty string, which is still a value and so differs from the option not being given.
template <auto field>
std::string setText(CommandLine& options, const std::string& value) {
    options.*field = value;
    return {};
}

std::string setNoSound(CommandLine& options, const std::string&) {
    options.sound.noSound = true;
    return {};
}

std::string setCapturePath(CommandLine& options, const std::string& value) {
    options.sound.captureDroPath = value;
    return {};
}

std::string parseScale(CommandLine& options, const std::string& value) {
    int scale = 0;
    // from_chars skips no spaces and accepts no plus sign. It stops at the first character that is
    // no digit, so "2x" parses as 2 and only the end check refuses it; a number too large for int
    // comes back as an error.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
    if (error != std::errc{} || end != value.data() + value.size() || scale < 1 ||
        scale > largestScale) {
        return "--scale wants a whole number from 1 to " + std::to_string(largestScale) +
               ", not '" + value + "'";
    }
    // Stored only after the checks, so 0 can only mean that no scale was given. When the option is
    // repeated, the last value wins.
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

// In the order of the help text.
const std::vector<Option>& options() {
    // Built on the first call and kept until the program ends, so the pointers findOption hands
    // out stay valid.
    static const std::vector<Option> table = {
        {"--scale", "N",
         "window pixels per screen pixel (1-" + std::to_string(largestScale) +
             "; default: largest that fits)",
         parseScale},
        {"--fullscreen", "", "start in fullscreen (Alt+Enter toggles it)",
         setTrue<&CommandLine::fullscreen>},
        {"--nosound", "", "open no audio device", setNoSound},
        {"--opl", "NAME",
         "FM emulator: one of " + std::string(oplCoreChoices()) +
             " (default: " + SoundOptions{}.oplCore + ")",
         parseOplCore},
        {"--capture-opl", "FILE",
         "record the FM register writes to FILE (.dro), all but\n"
         "those to the timers (registers 2-4) and to registers\n"
         "the OPL2 does not have",
         setCapturePath},
        {"--data-dir", "DIR", "look for the picture files only in DIR",
         setText<&CommandLine::dataDir>},
        {"--save-dir", "DIR",
         "keep vorn.hsc and F12 screenshots in DIR (default: the current\n"
         "one; an installed game: $XDG_DATA_HOME/vorn, else\n"
         "~/.local/share/vorn, where an old vorn.hsc may be copied;\n"
         "headless: a fresh temporary one, removed afterwards)",
         setText<&CommandLine::saveDir>},
        {"--headless", "", "run without a window, driven by --script",
         setTrue<&CommandLine::headless>},
        {"--script", "FILE", "the input script of a headless run",
         setText<&CommandLine::scriptPath>},
        {"--trace", "FILE", "write a line per game event to FILE",
         setText<&CommandLine::tracePath>},
        {"--help", "", "show this help and exit", setTrue<&CommandLine::showHelp>},
        {"--version", "", "show the version and exit", setTrue<&CommandLine::showVersion>},
    };
    return table;
}

// Matches whole names only, so "--full" does not find "--fullscreen". Returns null for an unknown
// name.
const Option* findOption(const std::string& name) {
    for (const Option& option : options()) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// Where the command line is complete but does not make sense as a whole.
std::string checkCombination(const CommandLine& options) {
    // A request for help or the version is met even beside options that would not work together,
    // such as --headless without a script.
    if (options.showHelp || options.showVersion) {
        return {};
    }
    // An empty path counts as no script, so "--script=" is refused here too.
    if (options.headless && options.scriptPath.empty()) {
        return "--headless needs --script FILE";
    }
    if (!options.headless && !options.scriptPath.empty()) {
        return "--script works only with --headless";
    }
    return {};
}

// A help text of several lines, each line after the first indented to `column`.
std::string continuedLines(const std::string& help, std::size_t column) {
    std::string text;
    for (const char c : help) {
        text += c;
        if (c == '\n') {
            text += std::string(column, ' ');
        }
    }
    return text;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Splits at the first '=' only, so "--save-dir=a=b" gives the name "--save-dir" and the
        // value "a=b". Arguments without the leading "--" are left whole.
        if (const auto equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const Option* found = findOption(name);
        if (found == nullptr) {
            // Quotes the argument as it was typed, with any "=value" that was cut from the name.
            parsed.error = name.starts_with("-")
                               ? "unknown option '" + arguments[i] + "' (see --help)"
                               : "unexpected argument '" + arguments[i] + "' (see --help)";
            return parsed;
        }
        const Option& option = *found;
        if (option.takesValue() && !value) {
            if (i + 1 >= arguments.size()) {
                parsed.error = name + " needs a value (see --help)";
                return parsed;
            }
            // Takes the next argument whatever it looks like, so "--script --trace" names a script
            // called "--trace". The increment keeps the loop from reading the value again as an
            // option.
            value = arguments[++i];
        } else if (!option.takesValue() && value) {
            // Even "--help=" ends here, because an empty value after '=' is still a value.
            parsed.error = name + " takes no value";
            return parsed;
        }
        // Flags get an empty text, which their setters ignore. On an error the options set so far
        // stay in the result, so a caller must test the error first.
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
    for (const Option& option : options()) {
        names.push_back(option.name);
    }
    // Sorts the copied names; the table itself must keep the order of the help text.
    std::sort(names.begin(), names.end());
    return names;
}

std::string helpText() {
    constexpr std::size_t helpColumn = 22;
    std::string text = "usage: vorn [OPTION]...\nFive in a row against Vedez.\n\n";
    for (const Option& option : options()) {
        std::string usage = option.name;
        if (option.takesValue()) {
            usage += " " + option.valueName;
        }
        // Pads the usage to 22 characters: "--scale N" has 9 and gets 13 spaces. A usage of 22 or
        // more grows by one space instead, so resize never cuts it and the help text never touches
        // it. The two leading spaces put the help at column 24, which is the indent passed for its
        // further lines.
        usage.resize(std::max(helpColumn, usage.size() + 1), ' ');
        text += "  " + usage + continuedLines(option.help, 2 + helpColumn) + "\n";
    }
    return text;
}

}  // namespace vorn
