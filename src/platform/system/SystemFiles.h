// The operating system's files, folder lock, local time and program folder, for the rest
// of the program: the only header whose functions differ between POSIX and Windows.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The two sides are posix/SystemFilesPosix.cpp and windows/SystemFilesWindows.cpp; the
// build compiles the one of the system it builds for, and SystemFiles.cpp with either. A failing
// call leaves errno saying why, so that std::strerror(errno) names the fault on either system.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <span>
#include <utility>
#include <vector>

namespace vorn {

// --- Files -------------------------------------------------------------------------------

// Who owns a file and who may use it, where the system keeps that with the file (POSIX:
// owner, group and mode bits). Windows keeps nothing a new file would lose: a file made in
// a folder takes the folder's access rules.
struct FileOwnership {
    bool known = false;
    uint32_t owner = 0;
    uint32_t group = 0;
    uint32_t mode = 0;
};

// An open file, read and written as raw bytes (never with line-end translation), closed
// when it goes.
class SystemFile {
public:
    SystemFile() = default;
    explicit SystemFile(int descriptor) : descriptor_(descriptor) {}
    ~SystemFile();
    SystemFile(SystemFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    SystemFile& operator=(SystemFile&& other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    // Everything from the current position to the end. False on a failed read.
    bool readToEnd(std::vector<uint8_t>& bytes);
    bool writeAll(std::span<const uint8_t> bytes);
    bool rewind();
    // Waits until the content is on the disk.
    bool flushToDisk();
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool close();
    // The number of names (hard links) the file has; 0 when the system cannot tell.
    unsigned linkCount() const;
    FileOwnership ownership() const;
    // Gives the file `wanted`'s owner, group and mode. False when that cannot be done (only
    // root may give a file away); true when nothing is known to keep.
    bool takeOwnership(const FileOwnership& wanted);

private:
    // One read or write of the system: the bytes it moved, or -1 on failure.
    std::ptrdiff_t readSome(uint8_t* buffer, std::size_t size);
    std::ptrdiff_t writeSome(const uint8_t* bytes, std::size_t size);

    int descriptor_ = -1;  // -1: nothing open
};

// Opens `path` for reading and writing, following a symbolic link, creating an empty file
// when there is none. Not open on failure (a folder or file that may not be written).
SystemFile openFileForUpdate(const std::filesystem::path& path);

// Creates `path` as a new file only this user may use, for writing. Fails when any entry
// of that name is there, a symbolic link included (which is never followed).
SystemFile createNewFile(const std::filesystem::path& path);

// Opens a C stream writing `path` in binary mode: a new file, or with `newFileOnly` false
// also over an existing one; with `newFileOnly` true an existing entry makes it fail, in
// one step with the creation. Null on failure.
std::FILE* openFileStreamForWriting(const std::filesystem::path& path, bool newFileOnly);

// Renames `from` over `to` in one step: `to` is then either the old file or the new one,
// even after a crash. Neither may be open. False, with nothing changed, when refused.
bool renameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the entry `path` (a symbolic link itself, not its target), if it is there.
void removeFileIfPresent(const std::filesystem::path& path);

// Makes the entries of `folder` durable (a rename in it survives a crash), where the
// system needs that asked for separately; a file system that cannot is no failure. False,
// with errno EIO, when the storage reports an I/O error: it refused what changed there.
bool flushFolder(const std::filesystem::path& folder);

// The absolute path of `path` with every symbolic link followed and, where names are
// case-blind, in the case the disk holds. Empty when it does not exist.
std::filesystem::path realPathOf(const std::filesystem::path& path);

// A fresh, empty folder of this run in the system's temporary folder. Empty on failure.
std::filesystem::path makeTemporaryFolder();

// --- The one-copy-per-folder lock ----------------------------------------------------------

// Held for as long as it lives; the system releases it with the process, however the
// process ends, so nothing a crash leaves behind can block a later start.
class FolderLock {
public:
    FolderLock() = default;
    explicit FolderLock(std::intptr_t handle) : handle_(handle) {}
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}
    FolderLock& operator=(FolderLock&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    std::intptr_t handle_ = -1;  // -1: nothing held
};

struct FolderLockAttempt {
    FolderLock lock;             // held when the attempt succeeded
    bool heldElsewhere = false;  // another process (or another lock of this one) has it
};

// Locks the folder `realFolder` (a path from realPathOf) for this process, writing nothing
// into it. Where the system offers no lock there, the attempt holds nothing and is not
// held elsewhere either.
FolderLockAttempt lockFolder(const std::filesystem::path& realFolder);

// --- The program and its surroundings --------------------------------------------------------

// The running program's own file; empty when the system cannot tell.
std::filesystem::path runningProgramFile();

// True when both standard input and standard error are terminals, where a player reads
// what the program writes to stderr.
bool startedFromTerminal();

// False when the environment says plainly that no window system is there (POSIX: neither
// DISPLAY nor WAYLAND_DISPLAY set). Windows always has its desktop.
bool windowSystemNamed();

// The local calendar time of `time`.
std::tm localTimeOf(std::time_t time);

}  // namespace vorn
