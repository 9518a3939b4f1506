// The POSIX side of the system's files, folder lock, local time and program folder (Linux,
// and the browser build, whose emscripten runtime is POSIX).
// SPDX-License-Identifier: GPL-2.0-or-later
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/system/SystemFiles.h"

namespace vorn {

namespace {

// Opens with O_CLOEXEC, so that no program the game might start inherits the file, and
// tries again when a signal cut the call short.
int openRetrying(const std::filesystem::path& path, int flags, mode_t mode = 0) {
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

SystemFile::~SystemFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::ptrdiff_t SystemFile::readSome(uint8_t* buffer, std::size_t size) {
    ssize_t got;
    do {
        got = ::read(descriptor_, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

std::ptrdiff_t SystemFile::writeSome(const uint8_t* bytes, std::size_t size) {
    ssize_t wrote;
    do {
        wrote = ::write(descriptor_, bytes, size);
    } while (wrote < 0 && errno == EINTR);
    return wrote;
}

bool SystemFile::rewind() {
    return ::lseek(descriptor_, 0, SEEK_SET) == 0;
}

bool SystemFile::flushToDisk() {
    return ::fsync(descriptor_) == 0;
}

bool SystemFile::close() {
    return isOpen() && ::close(std::exchange(descriptor_, -1)) == 0;
}

unsigned SystemFile::linkCount() const {
    struct stat facts {};
    return ::fstat(descriptor_, &facts) == 0 ? static_cast<unsigned>(facts.st_nlink) : 0;
}

FileOwnership SystemFile::ownership() const {
    struct stat facts {};
    if (::fstat(descriptor_, &facts) != 0) {
        return {};
    }
    return {true, facts.st_uid, facts.st_gid, static_cast<uint32_t>(facts.st_mode & 07777)};
}

bool SystemFile::takeOwnership(const FileOwnership& wanted) {
    if (!wanted.known) {
        return true;
    }
    const FileOwnership made = ownership();
    if (!made.known) {
        return false;
    }
    if ((made.owner != wanted.owner || made.group != wanted.group) &&
        ::fchown(descriptor_, wanted.owner, wanted.group) != 0) {
        return false;
    }
    return ::fchmod(descriptor_, wanted.mode) == 0;
}

SystemFile openFileForUpdate(const std::filesystem::path& path) {
    return SystemFile(openRetrying(path, O_RDWR | O_CREAT, 0666));
}

SystemFile createNewFile(const std::filesystem::path& path) {
    return SystemFile(openRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
}

std::FILE* openFileStreamForWriting(const std::filesystem::path& path, bool newFileOnly) {
    // "x" creates the file only when no file of that name exists, in one step.
    return std::fopen(path.c_str(), newFileOnly ? "wbx" : "wb");
}

bool renameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void removeFileIfPresent(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}

bool flushFolder(const std::filesystem::path& folder) {
    const int descriptor = openRetrying(folder, O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) {
        return true;
    }
    const bool refused = ::fsync(descriptor) != 0 && errno == EIO;
    ::close(descriptor);
    if (refused) {
        errno = EIO;
    }
    return !refused;
}

std::filesystem::path realPathOf(const std::filesystem::path& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    std::filesystem::path real(resolved);
    std::free(resolved);
    return real;
}

std::filesystem::path makeTemporaryFolder() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "vorn-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

FolderLock::~FolderLock() {
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
    }
}

// A flock on the folder opened read-only: opening it writes nothing, and the kernel drops
// the lock when the last descriptor closes, which the end of the process does in every case.
FolderLockAttempt lockFolder(const std::filesystem::path& realFolder) {
    const int descriptor = openRetrying(realFolder, O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) {
        return {};
    }
    FolderLock lock(descriptor);
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return {{}, true};
        }
        if (errno != EINTR) {
            return {};  // a file system without locks
        }
    }
    return {std::move(lock), false};
}

std::filesystem::path runningProgramFile() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

bool startedFromTerminal() {
    return ::isatty(STDIN_FILENO) != 0 && ::isatty(STDERR_FILENO) != 0;
}

bool windowSystemNamed() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

std::tm localTimeOf(std::time_t time) {
    std::tm local{};
    ::localtime_r(&time, &local);
    return local;
}

}  // namespace vorn
