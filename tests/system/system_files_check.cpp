// The system's files, lock, clock and program folder, checked on whichever side of
// platform/system this is built with: natively the POSIX side, cross-built the Windows
// side under Wine. Plain C++ without a test framework, so that it builds with any compiler.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// usage: vorn-system-files-check                   runs every check; exit status 0 when all pass
//        vorn-system-files-check --lock-refused FILE   exit status 0 when FILE's lock is held
//        vorn-system-files-check --lock-free FILE      exit status 0 when it can be taken
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FatalError.h"
#include "platform/ImageFile.h"
#include "platform/system/SystemFiles.h"
#include "scores/HighScoreCodec.h"
#include "scores/HighScoreFile.h"
#include "scores/HighScoreLock.h"
#include "support/FatalMessage.h"
#include "support/Files.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using test::readBytes;
using test::writeBytes;

// Only expect adds to this, and runChecks makes the exit status from it; the two lock modes of
// main leave it alone.
int failures = 0;

// A failed expectation is counted and printed but does not end the check, so the lines after it
// run all the same and must cope with whatever state the failure left.
void expect(bool holds, std::string_view check, const std::string& detail = {}) {
    if (!holds) {
        ++failures;
        std::cerr << "FAILED: " << check << (detail.empty() ? "" : ": ") << detail << "\n";
    }
}

// Subfolders are listed too, and the order is whatever the file system gives, so the callers
// compare only with a list of one name.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Every byte that a text-mode file would change: line ends and the old end-of-file mark.
const Bytes lineEndBytes = {'\n', '\r', '\n', 0x1A};

// Everything but the score is fixed, so two of these tables differ only in the two scores of row
// 1.
HighScoreTable tableWithScore(int32_t score) {
    HighScoreTable table;
    table.soundSetting = 2;
    table.storedMonth = "05";
    table.row(1).name = "ABC";
    table.row(1).bestScore = score;
    table.row(1).monthName = "ABC";
    table.row(1).monthScore = score;
    return table;
}

// The lock is a local of the lambda and is gone again before this returns, so a call probes the
// lock without keeping it. The callers read an empty string as "the lock was taken".
std::string lockFailure(const fs::path& path) {
    return test::fatalMessageOf([&] { const HighScoreLock lock = lockHighScoreFile(path); });
}

void checkRawBytes(const fs::path& folder) {
    const fs::path path = folder / "raw.bin";
    SystemFile file = openFileForUpdate(path);
    expect(file.isOpen() && file.writeAll(lineEndBytes) && file.flushToDisk() && file.close(),
           "a new file is written and flushed", std::strerror(errno));
    // In text mode on Windows each '\n' would gain a '\r', which makes 6 bytes of these 4.
    expect(readBytes(path) == lineEndBytes, "line-end bytes stay as written, 4 bytes on disk",
           std::to_string(readBytes(path).size()) + " bytes");
    // Opening for update must keep what an existing file holds. A text-mode read on Windows would
    // fold "\r\n" into one byte and stop at 0x1A, leaving 2 bytes.
    SystemFile again = openFileForUpdate(path);
    Bytes read;
    expect(again.isOpen() && again.readToEnd(read) && read == lineEndBytes,
           "the same 4 bytes read back");
    expect(again.linkCount() == 1, "a file of one name counts one link");
}

// Needs a folder with nothing else in it, because namesIn must find the table alone after each
// save. The vorn.hsc it leaves behind is what checkRealPaths and the first checkLock work on.
void checkSaves(const fs::path& folder) {
    const fs::path path = folder / "vorn.hsc";
    expect(readHighScoreFile(path) == HighScoreTable{}, "a missing table loads empty");
    expect(fs::exists(path) && fs::file_size(path) == 0, "the load creates an empty file");

    // 10 and 13 are line-end bytes in the encoded scores.
    const Bytes tail(3000, 0x0A);
    // With 3000 line-end bytes as the old content, a translation in either direction would change
    // the length and fail the comparison below.
    writeBytes(path, tail);
    writeHighScoreFile(path, tableWithScore(0x0D0A));
    expect(readBytes(path) == encodeHighScoreTable(tableWithScore(0x0D0A), tail),
           "the save over an existing file holds exactly the encoded table and the old tail");
    // Windows renames nothing over a file that is open: the save must have closed it.
    bool renamedOver = false;
    // The hook runs in the middle of the save and puts a file holding just 's' in the table's
    // place. The save then renames its own file over that one, so the table read back afterwards
    // must still be the new one.
    setBeforeRenameHookForTesting([&] {
        writeBytes(folder / "scratch", {'s'});
        renamedOver = renameOver(folder / "scratch", path);
    });
    writeHighScoreFile(path, tableWithScore(0x0A0A));
    // The hook refers to locals of this function, so it is taken out before any other save can run
    // it.
    setBeforeRenameHookForTesting({});
    expect(renamedOver, "the old file is closed when the new one is renamed over it");
    expect(readHighScoreFile(path) == tableWithScore(0x0A0A), "a second save replaces the first");
    expect(namesIn(folder) == std::vector<std::string>{"vorn.hsc"},
           "no temporary file is left beside the table");

    // This has to stay the name that a save cleans up or reuses; with another name the stray file
    // would remain and the check would fail.
    writeBytes(folder / ".vorn.hsc.tmp", {'x'});
    writeHighScoreFile(path, tableWithScore(7));
    expect(namesIn(folder) == std::vector<std::string>{"vorn.hsc"},
           "a stray temporary file of a save cut short is removed");

    const Bytes before = readBytes(path);
    // The exception leaves from inside the save, after the new content is prepared and before the
    // rename. If the save swallowed it and went on, the file would hold score 8 instead of 7 and
    // the comparison with the bytes from before would fail.
    setBeforeRenameHookForTesting([] { throw std::runtime_error("cut short"); });
    try {
        writeHighScoreFile(path, tableWithScore(8));
    } catch (const std::runtime_error&) {
    }
    // Reached whether or not the save threw, so the throwing hook does not stay behind for the
    // saves of checkHardLinks.
    setBeforeRenameHookForTesting({});
    expect(readBytes(path) == before, "a save cut short before the rename leaves the old table");
    expect(namesIn(folder) == std::vector<std::string>{"vorn.hsc"},
           "a save cut short leaves no temporary file");
}

// A rename would tie one name to a new file and leave the other name with the old table, score 1.
// A save of a file with several links must therefore change the shared file itself.
void checkHardLinks(const fs::path& folder) {
    const fs::path path = folder / "linked.hsc";
    const fs::path other = folder / "other-name.hsc";
    writeHighScoreFile(path, tableWithScore(1));
    std::error_code error;
    // Some file systems have no hard links; the error code turns that into a skipped check instead
    // of an exception that counts as a failure.
    fs::create_hard_link(path, other, error);
    if (error) {
        std::cout << "skipped: hard links (" << error.message() << ")\n";
        return;
    }
    expect(openFileForUpdate(path).linkCount() == 2, "a file of two names counts two links");
    writeHighScoreFile(path, tableWithScore(2));
    expect(readHighScoreFile(other) == tableWithScore(2),
           "a save of a hard-linked file shows under its other name too");
}

void checkExclusiveCreation(const fs::path& folder) {
    const fs::path taken = folder / "vorn-0001.png";
    writeBytes(taken, {'o', 'l', 'd'});
    // Cleared first, so that an EEXIST seen afterwards comes from this attempt and not from an
    // earlier call.
    errno = 0;
    expect(!createNewFile(taken).isOpen() && errno == EEXIST,
           "an exclusive create refuses an existing file", std::strerror(errno));
    // The callback returns an empty string, which means success, so a fault can only come from
    // writeFileWith refusing to create the file.
    const std::string fault =
        writeFileWith(taken, FileCreation::newFileOnly, [](std::FILE*) { return std::string(); });
    expect(!fault.empty(), "a new-only image file refuses an existing one");
    expect(readBytes(taken) == Bytes{'o', 'l', 'd'}, "the existing file is left as it was");

    const fs::path fresh = folder / "vorn-0002.png";
    const std::string written = writeFileWith(fresh, FileCreation::newFileOnly, [](std::FILE* f) {
        return std::fwrite(lineEndBytes.data(), 1, lineEndBytes.size(), f) == lineEndBytes.size()
                   ? std::string()
                   : std::string("short write");
    });
    expect(written.empty() && readBytes(fresh) == lineEndBytes,
           "a new image file is created and written in binary mode", written);
}

// The two files hold different bytes, 'n' and 'o', so the content tells which of them survived
// under the name.
void checkRenames(const fs::path& folder) {
    const fs::path from = folder / "new.txt";
    const fs::path to = folder / "old.txt";
    writeBytes(from, {'n'});
    writeBytes(to, {'o'});
    expect(renameOver(from, to), "a rename over an existing file", std::strerror(errno));
    expect(readBytes(to) == Bytes{'n'} && !fs::exists(from),
           "the new file took the old one's name");
    expect(!renameOver(folder / "none.txt", to), "a rename of no file is refused");
    expect(readBytes(to) == Bytes{'n'}, "a refused rename changes nothing");
}

// Runs after checkSaves, which made vorn.hsc, and leaves the folder "sub" for checkLock.
void checkRealPaths(const fs::path& folder) {
    const fs::path real = realPathOf(folder / "vorn.hsc");
    expect(real.is_absolute() && fs::exists(real), "a real path is absolute", real.string());
    // The folder must exist before a path goes through it: POSIX looks up "sub" even when ".."
    // follows at once.
    fs::create_directory(folder / "sub");
    expect(realPathOf(folder / "sub" / ".." / "." / "vorn.hsc") == real,
           "every way to the file gives one real path");
    expect(realPathOf(folder / "none.hsc").empty(), "a missing file has no real path");
}

// The mutex of another process on Windows, a flock on POSIX: a second copy of this program
// reports what it found.
bool childFinds(const char* expectation, const fs::path& path, const fs::path& self) {
    // Plain words: the shell of either system splits them alike.
    const std::string command = self.string() + " " + expectation + " " + path.string();
    // The command has no quotes, so a space would split a path into two arguments. A skipped check
    // returns true and thus counts as passed.
    if (self.string().find(' ') != std::string::npos ||
        path.string().find(' ') != std::string::npos) {
        std::cout << "skipped: a second process for " << path.string() << " (a space in it)\n";
        return true;
    }
    // Zero means that the child ran and found what was expected; a shell that cannot start it
    // gives another status and fails the check.
    return std::system(command.c_str()) == 0;
}

// The folder must already hold vorn.hsc and a subfolder "sub". The inner block keeps the first
// lock for as long as the refusals are tested, and its end releases the lock for the last two
// checks.
void checkLock(const fs::path& folder, const fs::path& self) {
    const fs::path path = folder / "vorn.hsc";
    {
        const HighScoreLock first = lockHighScoreFile(path);
        expect(lockFailure(path) == "another vorn is already using " + realPathOf(path).string(),
               "a second lock of the file is refused, naming the real file", lockFailure(path));
        expect(!lockFailure(folder / "sub" / ".." / "vorn.hsc").empty(),
               "the lock holds however the folder is reached");
        // In the "C" locale, in which a program starts, toupper changes only a to z, so the bytes
        // of the other letters stay as they are.
        const std::string upper = [&] {
            std::string name = folder.filename().string();
            for (char& c : name) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            return name;
        }();
        const fs::path otherCase = folder.parent_path() / upper / "vorn.hsc";
        // Where case matters the upper-case folder does not exist and its real path is empty, so
        // the check is left out.
        if (realPathOf(otherCase) == realPathOf(path)) {  // names are case-blind here
            expect(!lockFailure(otherCase).empty(), "the lock holds in another case");
        }
        // The file name is the same, so a lock that went by the name without its folder would be
        // refused here.
        expect(lockFailure(folder / "sub" / "vorn.hsc").empty(),
               "another folder has a lock of its own");
        // Must stay inside the block: the child can only be refused while this process still holds
        // the lock.
        expect(childFinds("--lock-refused", path, self), "another process is refused the lock");
    }
    expect(lockFailure(path).empty(), "the lock is free again once released");
    expect(childFinds("--lock-free", path, self), "another process may take it then");
}

void checkProgramAndTime(const fs::path& self) {
    expect(self.is_absolute() && fs::exists(self), "the program's own file is found",
           self.string());
    // The stem leaves out the extension, so the same comparison holds for a program file ending in
    // ".exe".
    expect(self.stem() == "vorn-system-files-check", "the program's own file is this program",
           self.string());

    // tm_year counts from 1900, so 120 is the year 2020, and a machine whose clock is set earlier
    // fails here. tm_mon runs from 0 to 11.
    const std::time_t now = std::time(nullptr);
    std::tm local = localTimeOf(now);
    expect(local.tm_year >= 120 && local.tm_mon >= 0 && local.tm_mon < 12 && local.tm_mday >= 1 &&
               local.tm_hour < 24,
           "the local time is a date of this century");
    // The way back also depends on tm_isdst: in the hour that repeats when summer time ends, only
    // that field tells the two moments apart. mktime may rewrite its argument, so this comes after
    // the checks of the fields.
    expect(std::mktime(&local) == now, "the local time goes back to the same moment");
}

// The first folder still exists when the second is made, so a fixed name could not pass.
void checkTemporaryFolders() {
    const fs::path first = makeTemporaryFolder();
    const fs::path second = makeTemporaryFolder();
    expect(!first.empty() && fs::is_directory(first) && fs::is_empty(first),
           "a temporary folder is made, empty", first.string());
    expect(!second.empty() && second != first, "each temporary folder is new");
    std::error_code ignored;
    fs::remove_all(first, ignored);
    fs::remove_all(second, ignored);
}

// Checks that share base use file names of their own, while checkSaves gets the inner folder to
// itself. The order of the list matters: "saves" makes the file that "real paths" and the first
// lock check need, and "real paths" makes their "sub". The second lock check prepares both in base
// itself.
int runChecks() {
    const fs::path self = runningProgramFile();
    const fs::path base = makeTemporaryFolder();
    if (base.empty()) {
        std::cerr << "FAILED: no temporary folder: " << std::strerror(errno) << "\n";
        return 1;
    }
    // A name beyond ASCII: the wide calls must carry it.
    const fs::path folder = base / fs::path(u8"v\u00f6rn \u00e4\u00df");
    fs::create_directory(folder);
    const std::vector<std::pair<const char*, std::function<void()>>> checks = {
        {"raw bytes", [&] { checkRawBytes(base); }},
        {"saves", [&] { checkSaves(folder); }},
        {"hard links", [&] { checkHardLinks(base); }},
        {"exclusive creation", [&] { checkExclusiveCreation(base); }},
        {"renames", [&] { checkRenames(base); }},
        {"real paths", [&] { checkRealPaths(folder); }},
        {"lock (non-ASCII folder)", [&] { checkLock(folder, self); }},
        {"lock",
         [&] {
             writeBytes(base / "vorn.hsc", {});
             fs::create_directory(base / "sub");
             checkLock(base, self);
         }},
        {"program and time", [&] { checkProgramAndTime(self); }},
        {"temporary folders", [] { checkTemporaryFolders(); }},
    };
    // An exception ends only the check that threw it and counts as one failure under that check's
    // name; the rest still run.
    for (const auto& [name, check] : checks) {
        try {
            check();
        } catch (const std::exception& error) {
            expect(false, name, std::string("threw ") + error.what());
        }
    }
    std::error_code ignored;
    // The inner folder lies in base and goes with it. An error here is ignored and does not alter
    // the result.
    fs::remove_all(base, ignored);
    std::cout << (failures == 0 ? "every check passed\n" : "some checks failed\n");
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vorn::test

// With exactly two arguments this is the child that childFinds starts; with any other number it
// runs every check.
int main(int argc, char** argv) {
    using namespace vorn::test;
    if (argc == 3) {
        const std::string mode = argv[1];
        const bool refused = !lockFailure(argv[2]).empty();
        // Zero when the finding matches the mode: "--lock-refused" with a refusal gives true ==
        // true, "--lock-free" without one gives false == false. Any other word is treated like
        // "--lock-free".
        return (mode == "--lock-refused") == refused ? 0 : 1;
    }
    return runChecks();
}
