// Reading and crash-safe writing of vorn.hsc, and the game's load and save.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "scores/HighScoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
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

// Opens the file for reading and writing, as the game always has: a file that exists but
// may not be written is refused here, before anything is replaced.
int openExisting(const std::filesystem::path& path, int extraFlags) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | extraFlags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += "." + std::to_string(::getpid()) + ".tmp";
    return temporary;
}

// Makes the rename itself durable: the folder's entry is flushed too. Some file systems
// cannot sync a folder; the content is already safe then, so that is no failure.
void syncFolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes `bytes` to a new temporary file beside `path`, with the old file's permissions.
void writeTemporary(const std::filesystem::path& temporary, const std::filesystem::path& path,
                    const std::vector<uint8_t>& bytes, int oldFd) {
    FileDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (out.get() < 0) {
        failWithErrno(path, "cannot create the temporary file " + temporary.string());
    }
    struct stat oldStatus {};
    if (oldFd >= 0 && ::fstat(oldFd, &oldStatus) == 0) {
        ::fchmod(out.get(), oldStatus.st_mode & 07777);
    }
    writeAll(out.get(), bytes, path);
    if (::fsync(out.get()) != 0) {
        failWithErrno(path, "cannot flush the new content to the disk");
    }
    if (!out.close()) {
        failWithErrno(path, "cannot write");
    }
}

}  // namespace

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
        return decodeHighScoreTable(bytes);
    } catch (const HighScoreFormatError& error) {
        // The file is left as it is; the player is told what it is not and how to go on.
        fail(path, std::string(error.what()) +
                       ": not a vorn score table; move it away to start with an empty one");
    }
}

void writeHighScoreFile(const std::filesystem::path& path, const HighScoreTable& table) {
    FileDescriptor old(openExisting(path, 0));
    if (old.get() < 0 && errno != ENOENT) {
        failWithErrno(path, "cannot open for reading and writing");
    }
    std::vector<uint8_t> bytes;
    if (old.get() >= 0) {
        bytes = readAll(old.get(), path);
    }
    try {
        bytes = encodeHighScoreTable(table, std::move(bytes));
    } catch (const HighScoreFormatError& error) {
        fail(path, error.what());
    }

    const std::filesystem::path temporary = temporaryPathFor(path);
    try {
        writeTemporary(temporary, path, bytes, old.get());
        if (beforeRenameHook()) {
            beforeRenameHook()();
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            failWithErrno(path, "cannot replace with " + temporary.string());
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    syncFolderOf(path);
}

void loadHighScoreTable(Game& game) {
    const QuitBindingOff noQuitWhileLoading(game.platform);
    game.platform.trace("load");
    // Read into a fresh table first, so a failed read leaves the memory image untouched.
    HighScoreTable loaded = readHighScoreFile(game.platform.savePath("vorn.hsc"));
    game.table = std::move(loaded);
}

void saveHighScoreTable(Game& game) {
    const QuitBindingOff noQuitWhileSaving(game.platform);
    game.platform.trace("save");
    writeHighScoreFile(game.platform.savePath("vorn.hsc"), game.table);
}

}  // namespace vorn
