// Reading and crash-safe writing of vorn.hsc at a given path.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "scores/HighScoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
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

// Closes the descriptor when the scope ends, whichever way it ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::vector<uint8_t> readAll(int fd, const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            failWithErrno(path, "cannot read");
        }
        if (got == 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

void writeAll(int fd, const std::vector<uint8_t>& bytes, const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote < 0) {
            failWithErrno(path, "cannot write");
        }
        done += static_cast<std::size_t>(wrote);
    }
}

// Opens the file for reading and writing, as the game always has, following a symbolic
// link: a file that exists but may not be written is refused here, before anything is
// replaced.
int openExisting(const std::filesystem::path& path, int extraFlags) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | extraFlags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::filesystem::path realPath(const std::filesystem::path& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    std::filesystem::path real(resolved);
    std::free(resolved);
    return real;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// One fixed name per file, so that a save killed before its rename leaves at most one
// stray file behind, which the next save removes.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".tmp");
}

void removeStrayTemporary(const std::filesystem::path& temporary) {
    ::unlink(temporary.c_str());
}

// Makes the rename itself durable: the folder's entry is flushed too. Some file systems
// cannot sync a folder; the content is already safe then, so that is no failure. An I/O
// error is one: the storage refused what the rename changed.
void syncFolderOf(const std::filesystem::path& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    const bool refused = ::fsync(fd) != 0 && errno == EIO;
    ::close(fd);
    if (refused) {
        errno = EIO;
        failWithErrno(path, "cannot flush the new content to the disk");
    }
}

void flushAndClose(FileDescriptor& file, const std::filesystem::path& path) {
    if (::fsync(file.get()) != 0) {
        failWithErrno(path, "cannot flush the new content to the disk");
    }
    if (!file.close()) {
        failWithErrno(path, "cannot write");
    }
}

// Gives the new file the old one's owner, group and mode, so that its owner can still
// open it after a save by root. False when that cannot be done (only root may give a file
// away): replacing the file would then take it from its owner.
bool takeOverOwnerAndMode(int temporaryFd, const struct stat& old) {
    struct stat made {};
    if (::fstat(temporaryFd, &made) != 0) {
        return false;
    }
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(temporaryFd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    return ::fchmod(temporaryFd, old.st_mode & 07777) == 0;
}

// Writes `bytes` to a new file beside `target` and renames it over the target, so that the
// file is always either the old table or the new one. False, with nothing changed, when no
// such file can be made (a folder that may not be written, an owner that cannot be kept)
// or the rename is refused; a write that fails half way is fatal.
bool replaceWithNewFile(const std::filesystem::path& target, const std::filesystem::path& path,
                        const std::vector<uint8_t>& bytes, const struct stat& old) {
    const std::filesystem::path temporary = temporaryPathFor(target);
    // O_EXCL and O_NOFOLLOW: a link planted under the temporary name is never written
    // through.
    FileDescriptor out(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0) {
        return false;
    }
    try {
        if (!takeOverOwnerAndMode(out.get(), old)) {
            out.close();
            removeStrayTemporary(temporary);
            return false;
        }
        writeAll(out.get(), bytes, path);
        flushAndClose(out, path);
        if (beforeRenameHook()) {
            beforeRenameHook()();
        }
    } catch (...) {
        removeStrayTemporary(temporary);
        throw;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        removeStrayTemporary(temporary);
        return false;
    }
    syncFolderOf(target);
    return true;
}

// The old way, which every file that can be written allows: the values over the old ones,
// flushed to the disk before the file is closed. Used where a new file cannot take the
// old one's place.
void writeInPlace(FileDescriptor& file, const std::filesystem::path& path,
                  const std::vector<uint8_t>& bytes) {
    if (::lseek(file.get(), 0, SEEK_SET) != 0) {
        failWithErrno(path, "cannot write");
    }
    writeAll(file.get(), bytes, path);
    flushAndClose(file, path);
}

}  // namespace

std::filesystem::path realHighScoreFile(const std::filesystem::path& path) {
    const std::filesystem::path target = realPath(path);
    if (!target.empty()) {
        return target;
    }
    const std::filesystem::path realFolder = realPath(folderOf(path));
    return realFolder.empty() ? std::filesystem::path() : realFolder / path.filename();
}

void setBeforeRenameHookForTesting(std::function<void()> hook) {
    beforeRenameHook() = std::move(hook);
}

HighScoreTable readHighScoreFile(const std::filesystem::path& path) {
    FileDescriptor file(openExisting(path, O_CREAT));
    if (file.get() < 0) {
        failWithErrno(path, "cannot open for reading and writing");
    }
    const std::vector<uint8_t> bytes = readAll(file.get(), path);
    try {
        return decodeSavedHighScoreTable(bytes);
    } catch (const HighScoreFormatError& error) {
        // The file is left as it is; the player is told what it is not and how to go on.
        fail(path, std::string(error.what()) +
                       ": not a vorn score table; move it away to start with an empty one");
    }
}

void writeHighScoreFile(const std::filesystem::path& path, const HighScoreTable& table) {
    FileDescriptor file(openExisting(path, O_CREAT));
    if (file.get() < 0) {
        failWithErrno(path, "cannot open for reading and writing");
    }
    std::vector<uint8_t> bytes = readAll(file.get(), path);
    try {
        bytes = encodeHighScoreTable(table, std::move(bytes));
    } catch (const HighScoreFormatError& error) {
        fail(path, error.what());
    }
    struct stat old {};
    if (::fstat(file.get(), &old) != 0) {
        failWithErrno(path, "cannot read");
    }
    const std::filesystem::path target = realHighScoreFile(path);
    if (!target.empty()) {
        removeStrayTemporary(temporaryPathFor(target));
    }
    // A file with further names (hard links) is written in place, so that every name shows
    // the new table.
    const bool replaceable = !target.empty() && old.st_nlink == 1;
    if (replaceable && replaceWithNewFile(target, path, bytes, old)) {
        return;
    }
    writeInPlace(file, path, bytes);
}

}  // namespace vorn
