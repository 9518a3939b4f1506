// Reading and crash-safe writing of vorn.hsc at a given path.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "scores/HighScoreFile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/FatalError.h"
#include "platform/system/SystemFiles.h"
#include "scores/HighScoreCodec.h"

namespace vorn {

namespace {

std::function<void()>& beforeRenameHook() {
    static std::function<void()> hook;
    return hook;
}

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& fault) {
    throw FatalError(path.string() + ": " + fault);
}

[[noreturn]] void failWithErrno(const std::filesystem::path& path, const std::string& doing) {
    fail(path, doing + ": " + std::strerror(errno));
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

bool refusedForLackOfPermission(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// A player who started the game where files may not be written (a program folder, a
// read-only disk) is told where the rankings could not go and how to go on.
std::string remedyFor(const std::filesystem::path& path) {
    std::error_code ignored;
    const std::filesystem::path file = std::filesystem::absolute(path, ignored).lexically_normal();
    return "; the rankings cannot be saved in " + file.parent_path().string() +
           ": start vorn from a folder you may write, or give --save-dir DIR";
}

// Opens the file for reading and writing, as the game always has, following a symbolic
// link: a file that exists but may not be written is refused here, before anything is
// replaced.
SystemFile openForReadingAndWriting(const std::filesystem::path& path) {
    SystemFile file = openFileForUpdate(path);
    if (!file.isOpen()) {
        const int error = errno;
        const std::string fault =
            std::string("cannot open for reading and writing: ") + std::strerror(error);
        fail(path, refusedForLackOfPermission(error) ? fault + remedyFor(path) : fault);
    }
    return file;
}

std::vector<uint8_t> readAll(SystemFile& file, const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    if (!file.readToEnd(bytes)) {
        failWithErrno(path, "cannot read");
    }
    return bytes;
}

void writeAll(SystemFile& file, const std::vector<uint8_t>& bytes,
              const std::filesystem::path& path) {
    if (!file.writeAll(bytes)) {
        failWithErrno(path, "cannot write");
    }
}

// One fixed name per file, so that a save killed before its rename leaves at most one
// stray file behind, which the next save removes.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
    // A named string, not a temporary, after the ".": GCC 12 misreads the other way as an
    // overlap (docs/DESIGN.md section 9, "Warnings are errors").
    const std::string name = target.filename().string();
    return target.parent_path() / ("." + name + ".tmp");
}

void flushAndClose(SystemFile& file, const std::filesystem::path& path) {
    if (!file.flushToDisk()) {
        failWithErrno(path, "cannot flush the new content to the disk");
    }
    if (!file.close()) {
        failWithErrno(path, "cannot write");
    }
}

// Writes `bytes` to a new file beside `target` and renames it over the target, so that the
// file is always either the old table or the new one. False, with nothing changed, when no
// such file can be made (a folder that may not be written, an owner that cannot be kept)
// or the rename is refused; a write that fails half way is fatal. The old file must be
// closed: some systems rename nothing over an open file.
bool replaceWithNewFile(const std::filesystem::path& target, const std::filesystem::path& path,
                        const std::vector<uint8_t>& bytes, const FileOwnership& old) {
    const std::filesystem::path temporary = temporaryPathFor(target);
    // Made new, never through a link planted under the temporary name.
    SystemFile out = createNewFile(temporary);
    if (!out.isOpen()) {
        return false;
    }
    try {
        // Its owner can still open the file after a save by root.
        if (!out.takeOwnership(old)) {
            out.close();
            removeFileIfPresent(temporary);
            return false;
        }
        writeAll(out, bytes, path);
        flushAndClose(out, path);
        if (beforeRenameHook()) {
            beforeRenameHook()();
        }
    } catch (...) {
        removeFileIfPresent(temporary);
        throw;
    }
    if (!renameOver(temporary, target)) {
        removeFileIfPresent(temporary);
        return false;
    }
    // The rename itself made durable: the folder's entry is flushed too. An I/O error there
    // means the storage refused what the rename changed (the browser's storage reports a
    // refused save only here).
    if (!flushFolder(folderOf(target))) {
        failWithErrno(target, "cannot flush the new content to the disk");
    }
    return true;
}

// The old way, which every file that can be written allows: the values over the old ones,
// flushed to the disk before the file is closed. Used where a new file cannot take the
// old one's place.
void writeInPlace(SystemFile& file, const std::filesystem::path& path,
                  const std::vector<uint8_t>& bytes) {
    if (!file.rewind()) {
        failWithErrno(path, "cannot write");
    }
    writeAll(file, bytes, path);
    flushAndClose(file, path);
}

}  // namespace

std::filesystem::path realHighScoreFile(const std::filesystem::path& path) {
    const std::filesystem::path target = realPathOf(path);
    if (!target.empty()) {
        return target;
    }
    const std::filesystem::path realFolder = realPathOf(folderOf(path));
    return realFolder.empty() ? std::filesystem::path() : realFolder / path.filename();
}

void setBeforeRenameHookForTesting(std::function<void()> hook) {
    beforeRenameHook() = std::move(hook);
}

HighScoreTable readHighScoreFile(const std::filesystem::path& path) {
    SystemFile file = openForReadingAndWriting(path);
    const std::vector<uint8_t> bytes = readAll(file, path);
    try {
        return decodeSavedHighScoreTable(bytes);
    } catch (const HighScoreFormatError& error) {
        // The file is left as it is; the player is told what it is not and how to go on.
        fail(path, std::string(error.what()) +
                       ": not a vorn score table; move it away to start with an empty one");
    }
}

void writeHighScoreFile(const std::filesystem::path& path, const HighScoreTable& table) {
    SystemFile file = openForReadingAndWriting(path);
    std::vector<uint8_t> bytes = readAll(file, path);
    try {
        bytes = encodeHighScoreTable(table, std::move(bytes));
    } catch (const HighScoreFormatError& error) {
        fail(path, error.what());
    }
    const std::filesystem::path target = realHighScoreFile(path);
    if (!target.empty()) {
        removeFileIfPresent(temporaryPathFor(target));
    }
    // A file with further names (hard links) is written in place, so that every name shows
    // the new table.
    if (!target.empty() && file.linkCount() == 1) {
        const FileOwnership ownership = file.ownership();
        file.close();  // only read from, and in the way of the rename on some systems
        if (replaceWithNewFile(target, path, bytes, ownership)) {
            return;
        }
        file = openForReadingAndWriting(path);
    }
    writeInPlace(file, path, bytes);
}

}  // namespace vorn
