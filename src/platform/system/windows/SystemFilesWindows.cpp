// The Windows side of the system's files, folder lock, local time and program folder. Paths
// go to the wide (UTF-16) calls, so that folders with any name work.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/system/SystemFiles.h"

namespace vorn {

namespace {

// Every file is opened in binary mode: in the C runtime's default text mode a written '\n'
// becomes two bytes. Not inherited by any program the game might start.
constexpr int rawFile = _O_BINARY | _O_NOINHERIT;
// A new file may be written again later (the C runtime would mark it read-only otherwise).
constexpr int notReadOnly = _S_IREAD | _S_IWRITE;

// The C runtime reports its own failures in errno; the calls made straight to the system
// report in GetLastError, which this turns into the nearest errno for the caller.
void setErrnoFromSystem() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            errno = ENOENT;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            errno = EACCES;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            errno = EEXIST;
            break;
        case ERROR_WRITE_PROTECT:
            errno = EROFS;
            break;
        case ERROR_DISK_FULL:
            errno = ENOSPC;
            break;
        default:
            errno = EIO;
            break;
    }
}

HANDLE systemHandleOf(int descriptor) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

// A path as the system's final path calls give it ("\\?\C:\..." or "\\?\UNC\server\..."),
// in the form a player knows.
std::wstring withoutLongPathPrefix(std::wstring path) {
    const std::wstring uncPrefix = L"\\\\?\\UNC\\";
    const std::wstring prefix = L"\\\\?\\";
    if (path.compare(0, uncPrefix.size(), uncPrefix) == 0) {
        return L"\\\\" + path.substr(uncPrefix.size());
    }
    if (path.compare(0, prefix.size(), prefix) == 0) {
        return path.substr(prefix.size());
    }
    return path;
}

// The folder's name as the file system compares names: case-blind, by the invariant upper
// case of each character, so that "C:\Games" and "c:\games" are one folder.
std::wstring caseFolded(const std::wstring& path) {
    std::wstring folded(path.size(), L'\0');
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, path.c_str(),
                                     static_cast<int>(path.size()), folded.data(),
                                     static_cast<int>(folded.size()), nullptr, nullptr, 0);
    return length == static_cast<int>(path.size()) ? folded : path;
}

// A system object's name for the folder: such names are short and may hold no backslash,
// so the folder's path goes in as a 64-bit FNV-1a hash of its UTF-16 units.
std::wstring lockNameFor(const std::filesystem::path& realFolder) {
    uint64_t hash = 14695981039346656037ull;
    for (const wchar_t unit : caseFolded(realFolder.wstring())) {
        hash = (hash ^ static_cast<uint16_t>(unit)) * 1099511628211ull;
    }
    wchar_t digits[17];
    std::swprintf(digits, 17, L"%016llx", static_cast<unsigned long long>(hash));
    // Global: one name for every user's session, as two players who switch users at one
    // machine may share a folder.
    return std::wstring(L"Global\\vorn-scores-") + digits;
}

// The mutex of that name exists, so another process holds it, even where this one may
// not open it (another user's).
bool mutexExists(const std::wstring& name) {
    HANDLE other = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
    if (other != nullptr) {
        CloseHandle(other);
        return true;
    }
    return GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace

SystemFile::~SystemFile() {
    if (descriptor_ >= 0) {
        _close(descriptor_);
    }
}

// The C runtime moves at most an int's worth of bytes in one call.
constexpr std::size_t largestCall = std::size_t{1} << 30;

std::ptrdiff_t SystemFile::readSome(uint8_t* buffer, std::size_t size) {
    return _read(descriptor_, buffer, static_cast<unsigned>(std::min(size, largestCall)));
}

std::ptrdiff_t SystemFile::writeSome(const uint8_t* bytes, std::size_t size) {
    return _write(descriptor_, bytes, static_cast<unsigned>(std::min(size, largestCall)));
}

bool SystemFile::rewind() {
    return _lseeki64(descriptor_, 0, SEEK_SET) == 0;
}

bool SystemFile::flushToDisk() {
    return _commit(descriptor_) == 0;
}

// Never with -1: the C runtime may treat a bad descriptor as a fault that ends the program.
bool SystemFile::close() {
    return isOpen() && _close(std::exchange(descriptor_, -1)) == 0;
}

unsigned SystemFile::linkCount() const {
    BY_HANDLE_FILE_INFORMATION facts{};
    if (!GetFileInformationByHandle(systemHandleOf(descriptor_), &facts)) {
        return 0;
    }
    return static_cast<unsigned>(facts.nNumberOfLinks);
}

FileOwnership SystemFile::ownership() const {
    return {};
}

bool SystemFile::takeOwnership(const FileOwnership&) {
    return true;
}

SystemFile openFileForUpdate(const std::filesystem::path& path) {
    return SystemFile(_wopen(path.c_str(), _O_RDWR | _O_CREAT | rawFile, notReadOnly));
}

SystemFile createNewFile(const std::filesystem::path& path) {
    return SystemFile(_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | rawFile, notReadOnly));
}

std::FILE* openFileStreamForWriting(const std::filesystem::path& path, bool newFileOnly) {
    const int exclusive = newFileOnly ? _O_EXCL : _O_TRUNC;
    const int descriptor =
        _wopen(path.c_str(), _O_WRONLY | _O_CREAT | exclusive | rawFile, notReadOnly);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, "wb");
    if (stream == nullptr) {
        _close(descriptor);
    }
    return stream;
}

// Write-through: the call returns once the new name is on the disk.
bool renameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        setErrnoFromSystem();
        return false;
    }
    return true;
}

void removeFileIfPresent(const std::filesystem::path& path) {
    DeleteFileW(path.c_str());
}

// The rename was written through; a folder's entries need no flush of their own.
bool flushFolder(const std::filesystem::path&) {
    return true;
}

std::filesystem::path realPathOf(const std::filesystem::path& path) {
    // Opening for no access at all reads nothing; the flag lets a folder be opened too.
    HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        setErrnoFromSystem();
        return {};
    }
    std::wstring real(MAX_PATH, L'\0');
    DWORD length = 0;
    for (;;) {
        length = GetFinalPathNameByHandleW(file, real.data(), static_cast<DWORD>(real.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length < real.size()) {
            break;
        }
        real.resize(length);  // the size it needs, with its terminating null
    }
    if (length == 0) {
        setErrnoFromSystem();
    }
    CloseHandle(file);
    if (length == 0) {
        return {};
    }
    real.resize(length);
    return std::filesystem::path(withoutLongPathPrefix(std::move(real)));
}

std::filesystem::path makeTemporaryFolder() {
    wchar_t base[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH) {
        setErrnoFromSystem();
        return {};
    }
    // The process's id and a counter: unique among running programs; a folder left by an
    // earlier program of the same id is stepped over.
    const unsigned long process = GetCurrentProcessId();
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        wchar_t name[48];
        std::swprintf(name, 48, L"vorn-%lx-%u", process, attempt);
        const std::filesystem::path folder = std::filesystem::path(base) / name;
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            return folder;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            setErrnoFromSystem();
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

FolderLock::~FolderLock() {
    if (handle_ != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    }
}

// A named mutex for the folder: it exists for as long as a process holds a handle to it,
// and the system closes that handle when the process ends, however it ends. Its name comes
// from the folder's real path, so every way of reaching the folder finds the same one.
FolderLockAttempt lockFolder(const std::filesystem::path& realFolder) {
    const std::wstring name = lockNameFor(realFolder);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) {
        // Another user's mutex may not be opened, but it is there; any other refusal
        // leaves the game unlocked, as a system without locks would.
        return {{}, GetLastError() == ERROR_ACCESS_DENIED && mutexExists(name)};
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return {{}, true};
    }
    return {FolderLock(reinterpret_cast<std::intptr_t>(mutex)), false};
}

std::filesystem::path runningProgramFile() {
    std::wstring file(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size()));
        if (length == 0) {
            return {};
        }
        if (length < file.size()) {
            file.resize(length);
            return std::filesystem::path(file);
        }
        file.resize(file.size() * 2);  // cut short: try with more room
    }
}

// A program built for the desktop has no console: its standard streams are no terminals
// then, unless a console program started it with its own.
bool startedFromTerminal() {
    return _isatty(_fileno(stdin)) != 0 && _isatty(_fileno(stderr)) != 0;
}

bool windowSystemNamed() {
    return true;
}

std::tm localTimeOf(std::time_t time) {
    std::tm local{};
    localtime_s(&local, &time);
    return local;
}

}  // namespace vorn
