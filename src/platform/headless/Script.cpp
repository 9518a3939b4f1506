// The headless script language: parsing a script text into timed input steps.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/Script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "platform/CodePage437.h"

namespace vorn {

namespace {

// Turns a script text into a flat list of timed steps plus a start date and time. parseScript cuts
// the text into lines, drops comments and outer blanks, and splits what is left into a command
// word, the raw rest and the words of that rest. `date` and `time` lines fill the start settings;
// every other command is looked up in the `commands` table, has its word count checked, and is
// handed to a parser that appends steps to the shared Script. The first fault throws ScriptError
// through fail, so a caller gets a complete script or none.
constexpr double clickHoldSeconds = 0.05;
constexpr double typingGapSeconds = 0.05;
constexpr double defaultUntilSeconds = 60.0;

// One object serves the whole parse: `number` runs on from line to line, while the other fields
// are refilled for each line that has content. `type` reads `rest` to keep inner blanks; the other
// parsers read `words`.
struct Line {
    int number = 0;
    std::string command;
    std::string rest;                // everything after the command word, leading blanks removed
    std::vector<std::string> words;  // the words of `rest`
};

// The message quotes the script's own words, which may hold any bytes: they are shown
// escaped, so that the one error line stays one readable line.
[[noreturn]] void fail(const Line& line, const std::string& message) {
    throw ScriptError("script line " + std::to_string(line.number) + ": " + printableText(message));
}

// The carriage return counts as a blank because std::getline removes only the newline, so a text
// with CRLF line ends parses like any other.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    // For "  wait 1\r", first is 2 and last is 7, which gives the 6 characters "wait 1".
    return std::string(text.substr(first, last - first + 1));
}

std::string uppercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

double parseSeconds(const Line& line, const std::string& word) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it can't use, so the end must be the word's end:
    // "2s" is refused. It also reads "inf" and "nan", hence the isfinite test.
    if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value) ||
        value < 0.0) {
        fail(line, "'" + word + "' is not a number of seconds");
    }
    return value;
}

// `limit` is exclusive: with 640, 639 passes and 640 fails. A number too large for an int fails
// too, through `error`.
int parseCoordinate(const Line& line, const std::string& word, int limit) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size() || value < 0 || value >= limit) {
        fail(line, "'" + word + "' is not a coordinate from 0 to " + std::to_string(limit - 1));
    }
    return value;
}

void expectWords(const Line& line, std::size_t least, std::size_t most, const char* usage) {
    if (line.words.size() < least || line.words.size() > most) {
        fail(line, std::string("expected: ") + usage);
    }
}

// No word means left. The names are matched in lower case only, unlike those of keyNamed.
int buttonBitOf(const Line& line) {
    if (line.words.empty() || line.words[0] == "left") {
        return mouseButton::left;
    }
    if (line.words[0] == "right") {
        return mouseButton::right;
    }
    if (line.words[0] == "middle") {
        return mouseButton::middle;
    }
    fail(line, "unknown button '" + line.words[0] + "' (left, right or middle)");
}

Key keyNamed(const Line& line, const std::string& name) {
    static const std::map<std::string, Key> named = {
        {"ENTER", keys::enter},
        {"ESC", keys::escape},
        {"BACKSPACE", keys::backspace},
        {"TAB", keys::tab},
        {"SPACE", keys::space},
        {"UP", keys::extended(scan::Up)},
        {"DOWN", keys::extended(scan::Down)},
        {"LEFT", keys::extended(scan::Left)},
        {"RIGHT", keys::extended(scan::Right)},
    };
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
    // skipped, so a two-byte "é" counts as one.
    const auto characters =
        std::count_if(name.begin(), name.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; });
    // A single character is taken as typed text before any name is tried and before uppercasing,
    // so "a" and "A" stay different keys and a lone "F" is the letter.
    if (characters == 1) {
        const std::string bytes = utf8ToCp437(name);
        if (bytes.size() != 1) {
            fail(line, "'" + name + "' cannot be typed in code page 437");
        }
        return Key{static_cast<uint8_t>(bytes[0]), 0};
    }
    const std::string upper = uppercase(name);
    if (const auto found = named.find(upper); found != named.end()) {
        return found->second;
    }
    // Takes F1 to F12 in either case. The digits must fill the rest of the word, so "F1x" fails as
    // "F13" does, both with the unknown key message below.
    if (upper.size() >= 2 && upper[0] == 'F') {
        int number = 0;
        const auto [end, error] =
            std::from_chars(upper.data() + 1, upper.data() + upper.size(), number);
        if (error == std::errc{} && end == upper.data() + upper.size() && number >= 1 &&
            number <= 12) {
            return keys::function(number);
        }
    }
    fail(line, "unknown key '" + name + "'");
}

// Fields not set here keep the defaults of ScriptStep; parseClick relies on that for the left
// button.
ScriptStep step(const Line& line, ScriptStep::Kind kind) {
    ScriptStep s;
    s.kind = kind;
    s.line = line.number;
    return s;
}

// The number written in `count` decimal digits from `text[first]`, nothing else.
std::optional<unsigned> digitsAt(std::string_view text, std::size_t first, std::size_t count) {
    unsigned value = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        // The bounds test lets isDate and timeOfDay ask for every field before they have checked
        // the length: a short text gives nullopt instead of a read past its end.
        if (i >= text.size() || text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
}

bool isLeapYear(unsigned year) {
    // 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 to 12, since it indexes the table; isDate tests that first.
unsigned daysInMonth(unsigned month, unsigned year) {
    constexpr unsigned days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// MM-DD-YYYY of a day that exists.
bool isDate(std::string_view value) {
    const auto month = digitsAt(value, 0, 2);
    const auto day = digitsAt(value, 3, 2);
    const auto year = digitsAt(value, 6, 4);
    // The order matters: the length is tested before the separators are read, and the month's
    // range before daysInMonth uses it. 02-29-2024 passes, 02-29-2026 does not.
    return value.size() == 10 && value[2] == '-' && value[5] == '-' && month && day && year &&
           *month >= 1 && *month <= 12 && *day >= 1 && *day <= daysInMonth(*month, *year);
}

// HH:MM:SS.hh of a moment of the day, as seconds since midnight.
std::optional<double> timeOfDay(std::string_view value) {
    const auto hours = digitsAt(value, 0, 2);
    const auto minutes = digitsAt(value, 3, 2);
    const auto seconds = digitsAt(value, 6, 2);
    const auto hundredths = digitsAt(value, 9, 2);
    if (value.size() != 11 || value[2] != ':' || value[5] != ':' || value[8] != '.' || !hours ||
        !minutes || !seconds || !hundredths || *hours > 23 || *minutes > 59 || *seconds > 59) {
        return std::nullopt;
    }
    // 12:30:15.50 gives 43200 + 1800 + 15 + 0.5 = 45015.5.
    return *hours * 3600.0 + *minutes * 60.0 + *seconds + *hundredths / 100.0;
}

// A repeated `date` or `time` line replaces the earlier value.
void parseStartSetting(const Line& line, Script& script) {
    expectWords(line, 1, 1, line.command == "date" ? "date MM-DD-YYYY" : "time HH:MM:SS.hh");
    const std::string& value = line.words[0];
    if (line.command == "date") {
        if (!isDate(value)) {
            fail(line, "'" + value + "' is not a date MM-DD-YYYY");
        }
        script.startDate = value;
        return;
    }
    const std::optional<double> seconds = timeOfDay(value);
    if (!seconds) {
        fail(line, "'" + value + "' is not a time HH:MM:SS.hh");
    }
    script.startTimeOfDaySeconds = *seconds;
}

// What a command's parser writes to, and what `until` checks its phase against.
struct Parsing {
    // Both members are references, so a Parsing is valid only while parseScript's own arguments
    // and script live.
    const std::vector<std::string>& knownPhases;
    Script& script;
};

// Like the other parsers, this reads its words without a size test, because parseCommand has
// already checked the count.
void parseWait(const Line& line, Parsing& parsing) {
    ScriptStep s = step(line, ScriptStep::Kind::wait);
    s.seconds = parseSeconds(line, line.words[0]);
    parsing.script.steps.push_back(s);
}

void parseMove(const Line& line, Parsing& parsing) {
    ScriptStep s = step(line, ScriptStep::Kind::move);
    s.x = parseCoordinate(line, line.words[0], Screen::width);
    s.y = parseCoordinate(line, line.words[1], Screen::height);
    parsing.script.steps.push_back(s);
}

// A move, then the left button pressed and held briefly, as a hand clicks.
void parseClick(const Line& line, Parsing& parsing) {
    // Both coordinates are checked here, so a bad click fails before it adds any step.
    parseMove(line, parsing);
    std::vector<ScriptStep>& steps = parsing.script.steps;
    steps.push_back(step(line, ScriptStep::Kind::down));
    ScriptStep hold = step(line, ScriptStep::Kind::wait);
    hold.seconds = clickHoldSeconds;
    steps.push_back(hold);
    steps.push_back(step(line, ScriptStep::Kind::up));
}

void parseButton(const Line& line, Parsing& parsing) {
    ScriptStep s =
        step(line, line.command == "down" ? ScriptStep::Kind::down : ScriptStep::Kind::up);
    s.buttonBit = buttonBitOf(line);
    parsing.script.steps.push_back(s);
}

void parseKey(const Line& line, Parsing& parsing) {
    ScriptStep s = step(line, ScriptStep::Kind::key);
    s.key = keyNamed(line, line.words[0]);
    parsing.script.steps.push_back(s);
}

// The whole rest of the line, blanks inside it included, one key per character.
void parseType(const Line& line, Parsing& parsing) {
    // Converted as a whole first, so the loop below yields one key per code page 437 byte, not per
    // UTF-8 byte.
    const std::string bytes = utf8ToCp437(line.rest);
    if (bytes.empty()) {
        fail(line, "expected: type TEXT");
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Gaps stand only between characters: "abc" becomes key, wait, key, wait, key, and the
        // next command follows the last key with no pause.
        if (i > 0) {
            ScriptStep gap = step(line, ScriptStep::Kind::wait);
            gap.seconds = typingGapSeconds;
            parsing.script.steps.push_back(gap);
        }
        ScriptStep s = step(line, ScriptStep::Kind::key);
        s.key = Key{static_cast<uint8_t>(bytes[i]), 0};
        parsing.script.steps.push_back(s);
    }
}

void parseUntil(const Line& line, Parsing& parsing) {
    const std::vector<std::string>& knownPhases = parsing.knownPhases;
    ScriptStep s = step(line, ScriptStep::Kind::until);
    s.text = line.words[0];
    // An empty list turns the check off, and any phase name is then accepted.
    if (!knownPhases.empty() &&
        std::find(knownPhases.begin(), knownPhases.end(), s.text) == knownPhases.end()) {
        std::string choices;
        for (const auto& name : knownPhases) {
            choices += (choices.empty() ? "" : ", ") + name;
        }
        fail(line, "unknown phase '" + s.text + "' (one of " + choices + ")");
    }
    s.seconds = line.words.size() > 1 ? parseSeconds(line, line.words[1]) : defaultUntilSeconds;
    parsing.script.steps.push_back(s);
}

void parseFileStep(const Line& line, Parsing& parsing) {
    ScriptStep s =
        step(line, line.command == "shot" ? ScriptStep::Kind::shot : ScriptStep::Kind::wav);
    // The name is a single word, so a file name with a blank in it is refused by the word count.
    s.text = line.words[0];
    parsing.script.steps.push_back(s);
}

// The commands after the start settings: the words each takes, checked before its parser
// runs, and the usage the message of a wrong count quotes.
struct Command {
    std::string_view name;
    std::size_t leastWords;
    std::size_t mostWords;
    const char* usage;
    void (*parse)(const Line&, Parsing&);
};

// An upper bound that no word count exceeds; `type` has a lower bound of 0 as well and tests for
// empty text itself.
constexpr std::size_t anyCount = std::numeric_limits<std::size_t>::max();

// A new command needs a row here. Its parser may index only as many words as `leastWords`
// promises; beyond that it must look at the size, as parseUntil does.
constexpr std::array commands = {
    Command{"wait", 1, 1, "wait SECONDS", parseWait},
    Command{"move", 2, 2, "move X Y", parseMove},
    Command{"click", 2, 2, "click X Y", parseClick},
    Command{"down", 0, 1, "down|up [left|right|middle]", parseButton},
    Command{"up", 0, 1, "down|up [left|right|middle]", parseButton},
    Command{"key", 1, 1, "key NAME", parseKey},
    Command{"type", 0, anyCount, "type TEXT", parseType},
    Command{"until", 1, 2, "until PHASE [SECONDS]", parseUntil},
    Command{"shot", 1, 1, "shot FILE.png", parseFileStep},
    Command{"wav", 1, 1, "wav FILE.wav", parseFileStep},
};

void parseCommand(const Line& line, Parsing& parsing) {
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const Command& c) { return c.name == line.command; });
    if (command == commands.end()) {
        fail(line, "unknown command '" + line.command + "'");
    }
    expectWords(line, command->leastWords, command->mostWords, command->usage);
    command->parse(line, parsing);
}

}  // namespace

Script parseScript(std::string_view text, const std::vector<std::string>& knownPhases) {
    Script script;
    Parsing parsing{knownPhases, script};
    std::istringstream in{std::string(text)};
    std::string raw;
    Line line;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line's place in
        // the text.
        ++line.number;
        // The cut comes before the command is known, so a # ends the text of `type` as well.
        const auto hash = raw.find('#');
        const std::string content = trimmed(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (content.empty()) {
            continue;
        }
        // A command without words has no blank; npos then makes substr take the whole content.
        const auto blank = content.find_first_of(" \t");
        line.command = content.substr(0, blank);
        line.rest = blank == std::string::npos ? std::string() : trimmed(content.substr(blank));
        line.words.clear();
        std::istringstream words(line.rest);
        for (std::string word; words >> word;) {
            line.words.push_back(word);
        }

        if (line.command == "date" || line.command == "time") {
            // Each command appends at least one step or throws, so an empty list means that none
            // came before.
            if (!script.steps.empty()) {
                fail(line, line.command + " must come before every other command");
            }
            parseStartSetting(line, script);
        } else {
            parseCommand(line, parsing);
        }
    }
    return script;
}

}  // namespace vorn
