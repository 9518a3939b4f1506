// The headless backend: script parsing, until, the hang guard, screenshots and recordings.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/ScreenText.h"
#include "support/Scripts.h"
#include "support/TempDir.h"

namespace vorn::test {
namespace {

using test::readPng;
using test::scriptOptions;

// Feeds short script texts to the parser and to a headless platform, then checks the parsed steps,
// the error texts, the status of a run, its length in virtual time and the PNG and WAV files it
// wrote. A run needs a game to drive: several tests pass pollUntilQuit, others a loop of their own
// that misbehaves or draws. The script's end reaches the game as a QuitRequest out of a polling
// call, provided the game has turned the quit binding on. Because time is virtual, limits such as
// 600 s can be tested without waiting for them.
struct BadLine {
    const char* name;
    const char* script;
    // The complete error text, with the line number in front.
    const char* message;
};

// Test listings show the case by its name.
void PrintTo(const BadLine& c, std::ostream* out) {
    *out << c.name;
}

class MalformedScript : public ::testing::TestWithParam<BadLine> {};

// The name is used as it stands, so each one may hold only letters, digits and underscores.
std::string badLineName(const ::testing::TestParamInfo<BadLine>& param) {
    return param.param.name;
}

TEST_P(MalformedScript, IsRefusedNamingItsLine) {
    try {
        // The list gives the phase names that "until" may use here. The UnknownPhase case expects
        // both of them back in its message.
        parseScript(GetParam().script, {"Start", "Menu"});
        // Reached only when nothing was thrown, so a script that is wrongly accepted cannot pass
        // unnoticed.
        ADD_FAILURE() << "accepted: " << GetParam().script;
    } catch (const ScriptError& error) {
        // Compares the whole text, so rewording a parser error means changing its case below as
        // well.
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

// Values sit just past a limit where there is one: 640 is the first column off the screen, and
// 2100 is no leap year because it divides by 100 but not by 400. Signed fields have their own
// cases because common number parsers accept a sign. The binary literal is split before ELF
// because C++ would otherwise take the E as another hex digit of \x01.
INSTANTIATE_TEST_SUITE_P(
    ScriptParsing, MalformedScript,
    ::testing::Values(
        BadLine{"UnknownCommand", "wait 1\njump 3\n", "script line 2: unknown command 'jump'"},
        BadLine{"CommentsAndBlanksCount", "# comment\n\nwait soon\n",
                "script line 3: 'soon' is not a number of seconds"},
        BadLine{"NegativeWait", "wait -1\n", "script line 1: '-1' is not a number of seconds"},
        BadLine{"CoordinateOffScreen", "click 640 10\n",
                "script line 1: '640' is not a coordinate from 0 to 639"},
        BadLine{"MissingCoordinate", "move 10\n", "script line 1: expected: move X Y"},
        BadLine{"UnknownKey", "key F13\n", "script line 1: unknown key 'F13'"},
        BadLine{"UnknownButton", "down sideways\n",
                "script line 1: unknown button 'sideways' (left, right or middle)"},
        BadLine{"DateAfterAStep", "wait 1\ndate 01-02-2026\n",
                "script line 2: date must come before every other command"},
        BadLine{"HourOutOfRange", "time 25:00:00.00\n",
                "script line 1: '25:00:00.00' is not a time HH:MM:SS.hh"},
        BadLine{"SignedHundredths", "time 01:00:00.-1\n",
                "script line 1: '01:00:00.-1' is not a time HH:MM:SS.hh"},
        BadLine{"SignedMonth", "date +1-05-2026\n",
                "script line 1: '+1-05-2026' is not a date MM-DD-YYYY"},
        BadLine{"DayPastTheMonthsEnd", "date 02-30-2026\n",
                "script line 1: '02-30-2026' is not a date MM-DD-YYYY"},
        BadLine{"LeapDayOutsideALeapYear", "date 02-29-2100\n",
                "script line 1: '02-29-2100' is not a date MM-DD-YYYY"},
        // A binary file's bytes are quoted escaped, so the error stays one readable line.
        BadLine{"BinaryBytesEscaped",
                "\x7f\x01"
                "ELF\xff\x02\n",
                "script line 1: unknown command '\\x7F\\x01ELF\\xFF\\x02'"},
        BadLine{"ControlBytesInAWordEscaped", "key \x1b[2J\n",
                "script line 1: unknown key '\\x1B[2J'"},
        BadLine{"UnknownPhase", "until Nowhere\n",
                "script line 1: unknown phase 'Nowhere' (one of Start, Menu)"},
        BadLine{"TypeWithoutText", "type   # nothing\n", "script line 1: expected: type TEXT"}),
    badLineName);

TEST(ScriptParsing, ClickAndTypeExpandIntoTimedSteps) {
    const Script script =
        parseScript("date 02-29-2028\ntime 23:00:01.25\nclick 5 6  # left\ntype ab\nkey é\n");
    // 2028 is a leap year, so this is the accepted counterpart of the refused 02-29-2100.
    EXPECT_EQ(script.startDate, "02-29-2028");
    EXPECT_DOUBLE_EQ(script.startTimeOfDaySeconds, 23 * 3600 + 1.25);
    using Kind = ScriptStep::Kind;
    std::vector<Kind> kinds;
    for (const auto& step : script.steps) {
        kinds.push_back(step.kind);
    }
    // The click gives the first four steps, with the wait between press and release. "type ab"
    // gives key, wait, key with no wait after the last letter, and the final key is the é.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::move, Kind::down, Kind::wait, Kind::up, Kind::key,
                                        Kind::wait, Kind::key, Kind::key}));
    // Step 2 is the click's wait: the button stays down for 50 ms.
    EXPECT_DOUBLE_EQ(script.steps[2].seconds, 0.05);
    // The script holds é as UTF-8, which is two bytes, yet it must arrive as a single key.
    EXPECT_EQ(script.steps.back().key.code, 0x82) << "é in code page 437";
}

// A small stand-in for the game: polls until the platform asks it to quit, noting phases.
int pollUntilQuit(HeadlessPlatform& platform) {
    // Without the binding the close at the script's end would not be thrown as QuitRequest, and
    // this loop has no other normal way out.
    platform.setQuitBinding(true);
    platform.notePhase("Start");
    try {
        while (true) {
            // The key n is how a script moves this game into its second phase, which "until Next"
            // waits for.
            if (const auto key = platform.readKey(); key && key->code == 'n') {
                platform.notePhase("Next");
            }
            platform.mouseRead();
        }
    } catch (const QuitRequest&) {
        return 0;
    }
}

TEST(HeadlessRun, UntilWaitsForThePhaseAndTheScriptEndClosesTheWindow) {
    HeadlessPlatform platform(scriptOptions("wait 1\nkey n\nuntil Next 2\nwait 0.5\n"));
    std::vector<std::string> trace;
    // The time is formatted to three decimals so that a whole trace can be compared as plain
    // strings.
    platform.setTraceSink([&](double seconds, std::string_view line) {
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "%.3f ", seconds);
        trace.push_back(stamp + std::string(line));
    });
    EXPECT_EQ(platform.run([&] { return pollUntilQuit(platform); }), 0) << platform.failure();
    EXPECT_EQ(trace, (std::vector<std::string>{"0.000 phase Start", "1.000 phase Next"}));
    // The wait of 1 s and the last 0.5 s add up to 1.5. The phase begins at the moment the key
    // arrives, so "until" uses none of its 2 s. The tolerance is a little more than one clock tick
    // of 55 ms.
    EXPECT_NEAR(platform.monotonicNs() / 1e9, 1.5, 0.06);
}

TEST(HeadlessRun, UntilThatNeverHappensFailsTheRun) {
    HeadlessPlatform platform(scriptOptions("until Never 3\nkey x\n"));
    EXPECT_NE(platform.run([&] { return pollUntilQuit(platform); }), 0);
    EXPECT_EQ(platform.failure(), "script line 1: the game did not enter Never within 3 s")
        << "one reason, not a second one for the steps behind it";
    // The run stops when the limit of 3 s expires.
    EXPECT_NEAR(platform.monotonicNs() / 1e9, 3.0, 0.06);
}

TEST(HeadlessRun, AGameThatIgnoresTheCloseFailsAfterTheHangLimit) {
    HeadlessPlatform platform(scriptOptions("wait 1\n"));
    // The loop has no exit of its own, so it can end only by an exception thrown from inside
    // mouseRead.
    const int status = platform.run([&] {
        while (true) {
            platform.mouseRead();  // the binding is never on
        }
        // Not reached, but it gives the lambda the int result that status is set from.
        return 0;
    });
    EXPECT_NE(status, 0);
    EXPECT_NE(platform.failure().find("still running 600 s after the script ended"),
              std::string::npos);
}

TEST(HeadlessRun, AGameThatGoesOnAfterQuittingFailsAfterTheHangLimit) {
    // F4 is the quit key once the binding is on, so the request comes from the script's first step
    // and not from its end. That is why the message differs from the one in the test above.
    HeadlessPlatform platform(scriptOptions("key F4\nkey a\n"));
    const int status = platform.run([&] {
        platform.setQuitBinding(true);
        while (true) {
            // The try stands inside the loop, so each QuitRequest is swallowed and polling goes
            // on. What finally ends the run must be of another type, or it would be swallowed here
            // as well.
            try {
                platform.mouseRead();
            } catch (const QuitRequest&) {  // and plays on
            }
        }
        return 0;
    });
    EXPECT_NE(status, 0);
    EXPECT_NE(platform.failure().find("still running 600 s after it was asked to quit"),
              std::string::npos)
        << platform.failure();
}

// wait 1e9 would take hours of real time at a few microseconds per virtual second.
TEST(HeadlessRun, ARunLongerThanADayFailsSayingSo) {
    HeadlessPlatform platform(scriptOptions("wait 1e9\n"));
    EXPECT_EQ(platform.run([&] { return pollUntilQuit(platform); }), 1);
    EXPECT_EQ(platform.failure(),
              "the run reached 86400 virtual seconds (a day), the longest a headless run may last");
    // The guard may overshoot the day by less than a millisecond, although the script asks for a
    // billion seconds.
    EXPECT_LT(platform.monotonicNs() / 1e9, 86'400.001);
}

TEST(HeadlessRun, StepsTheGameNeverReachedFailTheRun) {
    // F4 ends the game while two steps are still waiting. The game itself returns 0, so the
    // failing status comes from the platform's check for leftover steps.
    HeadlessPlatform platform(scriptOptions("key F4\nkey a\nshot never.png\n"));
    EXPECT_NE(platform.run([&] { return pollUntilQuit(platform); }), 0);
    EXPECT_FALSE(platform.failure().empty());
}

TEST(HeadlessShot, ShowsThePaletteColoursAndTheCursorOnTop) {
    const test::TempDir folder;
    const auto dir = folder.path();
    const auto hidden = (dir / "hidden.png").string();
    const auto shown = (dir / "shown.png").string();
    // The first picture is taken at 0.5 s and the second at 1.0 s, with the mouse at 200, 100 in
    // both.
    HeadlessPlatform platform(scriptOptions("move 200 100\nwait 0.5\nshot " + hidden +
                                            "\nwait 0.5\nshot " + shown + "\n"));
    const int status = platform.run([&] {
        Screen& screen = platform.screen();
        screen.setPaletteEntry(0, 0, 0, 0);
        screen.setPaletteEntry(4, 63, 0, 0);
        screen.setPaletteEntry(9, 16, 32, 48);
        screen.fillBox(0, 0, 639, 479, 9);
        screen.fillBox(150, 50, 250, 150, 4);
        platform.setQuitBinding(true);
        platform.mouseReset();
        try {
            while (true) {
                // 0.75 s lies halfway between the two shots, so the first shows the screen without
                // the cursor and the second with it.
                if (platform.monotonicNs() > 750'000'000) {
                    platform.mouseShow();
                }
                platform.mouseRead();
            }
        } catch (const QuitRequest&) {
        }
        return 0;
    });
    // Stops here on failure, since the pictures read below may then not exist.
    ASSERT_EQ(status, 0) << platform.failure();

    int width = 0, height = 0;
    const auto before = readPng(hidden, width, height);
    // readPng returns an empty vector for an unreadable file, and the lookups below do not check
    // their index, so the size has to be asserted first.
    ASSERT_EQ(before.size(), 640u * 480u);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    auto at = [&](const std::vector<uint32_t>& p, int x, int y) {
        return p[static_cast<std::size_t>(y) * 640 + x];
    };
    // The values match shifting left by two and filling the low bits from the top two: 48 gives
    // 192 + 3 = 195. Scaling by 255/63 and rounding would give 194.
    EXPECT_EQ(at(before, 10, 10), 0x4182C3u) << "6-bit 16, 32, 48 scale to 65, 130, 195";
    EXPECT_EQ(at(before, 200, 100), 0xFF0000u) << "the hidden cursor is not drawn";
    // Boxes include their last row and column, so the corner 250, 150 is still red.
    EXPECT_EQ(at(before, 250, 150), 0xFF0000u);

    const auto after = readPng(shown, width, height);
    ASSERT_EQ(after.size(), 640u * 480u);
    EXPECT_EQ(at(after, 200, 100), 0x000000u) << "the arrow's outline at its tip";
    EXPECT_EQ(at(after, 202, 105), 0xFFFFFFu) << "the arrow's body";
    EXPECT_EQ(at(after, 220, 100), 0xFF0000u) << "beside the arrow";
    // The cursor is laid over the picture only when the shot is made, so the game reads its own
    // attribute 4 back.
    EXPECT_EQ(platform.screen().pixel(200, 100), 4) << "the cursor never enters the buffer";
}

// A source that records which spans it was asked for and plays a constant level.
class SpanSource : public AudioSource {
public:
    // At 1000 Hz one sample lasts exactly 1,000,000 ns, so the span ends computed in render carry
    // no rounding.
    int sampleRateHz() const override { return 1000; }
    void render(int64_t fromNs, int16_t* out, std::size_t count) override {
        // A gap or an overlap between two requests fails here, at the request that caused it.
        EXPECT_EQ(fromNs, nextNs) << "spans follow each other";
        nextNs = fromNs + static_cast<int64_t>(count) * 1'000'000;
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = 1234;
        }
        rendered += count;
    }
    int64_t nextNs = 0;
    std::size_t rendered = 0;
};

TEST(HeadlessWav, RecordsTheSourceFromTheCommandToTheEnd) {
    const test::TempDir folder;
    const auto path = folder / "vorn-wav-test.wav";
    HeadlessPlatform platform(scriptOptions("wait 1\nwav " + path.string() + "\nwait 2\n"));
    SpanSource source;
    // Recording starts after the script's first wait, so the first span must begin at 1 s and not
    // at 0.
    source.nextNs = 1'000'000'000;
    platform.setAudioSource(&source);
    EXPECT_EQ(platform.run([&] { return pollUntilQuit(platform); }), 0) << platform.failure();
    // The source is declared after the platform and so is destroyed before it. Taking it off first
    // keeps the platform from holding a pointer to a dead object.
    platform.setAudioSource(nullptr);

    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep C++ from reading this line as a
    // function declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    // The header takes 44 bytes and each sample two.
    const std::size_t samples = (bytes.size() - 44) / 2;
    EXPECT_NEAR(static_cast<double>(samples), 2000.0, 60.0) << "two seconds at 1000 Hz";
    EXPECT_EQ(samples, source.rendered);
    // Samples are stored low byte first: 1234 is 0x04D2, so 0xD2 comes before 0x04. The casts are
    // needed because char may be signed, and 0xD2 would then turn negative and spoil the sum.
    EXPECT_EQ(static_cast<uint8_t>(bytes[44]) | static_cast<uint8_t>(bytes[45]) << 8, 1234);
}

TEST(HeadlessWav, WithoutASourceWritesSilenceOfTheRightLength) {
    const test::TempDir folder;
    const auto path = folder / "vorn-silence-test.wav";
    HeadlessPlatform platform(scriptOptions("wav " + path.string() + "\nwait 1\n"));
    EXPECT_EQ(platform.run([&] { return pollUntilQuit(platform); }), 0) << platform.failure();
    const auto bytes = std::filesystem::file_size(path);
    // With no source to give a rate, the file has 49716 samples a second. Six per cent of one
    // second is 60 ms, again about one clock tick.
    EXPECT_NEAR(static_cast<double>(bytes - 44) / 2, 49716.0, 49716.0 * 0.06);
}

}  // namespace
}  // namespace vorn::test
