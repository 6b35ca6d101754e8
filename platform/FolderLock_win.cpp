// The folder lock on Windows: LockFileEx on the lock file's first byte, released with the handle
// (or when the process ends, however it ends).
#include "platform/FolderLock.h"
#include "platform/TextFile.h"
#include "platform/TextFileNative.h"

#include <new>

#include <windows.h>

namespace platform {

namespace {

HANDLE AsHandle(intptr_t file) noexcept {
    return reinterpret_cast<HANDLE>(file);
}

// The system's words for error `code`, as the file layer gives them for its files.
std::u16string ReasonOf(DWORD code) noexcept {
    SetLastError(code);
    native::RecordFileError();
    try {
        return LastFileError();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace

FolderLock::Handle FolderLock::OpenLockFile(const std::u16string& path,
                                            std::u16string& reason) noexcept {
    if (path.empty() || path.find(u'\0') != std::u16string::npos) {
        reason = ReasonOf(ERROR_INVALID_NAME);
        return kNoHandle;
    }
    const auto* name = reinterpret_cast<const wchar_t*>(path.c_str());
    // Shared in every way: the lock, not the opening, keeps runs apart.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // A symbolic link or junction of that name is opened itself, never the file it points to,
    // and then refused below: following it would lock, or make, a file elsewhere.
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                              flags, nullptr);
    // A read-only lock file is still one to lock. Where there is none, the first refusal is the
    // one that says why.
    const DWORD refusedFirst = GetLastError();
    if (file == INVALID_HANDLE_VALUE && refusedFirst == ERROR_ACCESS_DENIED)
        file = CreateFileW(name, GENERIC_READ, share, nullptr, OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = ReasonOf(refusedFirst);
        return kNoHandle;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    DWORD refusal = ERROR_SUCCESS;
    if (!GetFileInformationByHandle(file, &information))
        refusal = GetLastError();
    else if (GetFileType(file) != FILE_TYPE_DISK ||
             (information.dwFileAttributes &
              (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        // What the system says of a name it cannot open as a plain file.
        refusal = ERROR_CANT_ACCESS_FILE;
    if (refusal != ERROR_SUCCESS) {
        CloseHandle(file);
        reason = ReasonOf(refusal);
        return kNoHandle;
    }
    return reinterpret_cast<intptr_t>(file);
}

FolderLock::Try FolderLock::TryLock(Handle file, std::u16string& reason) noexcept {
    OVERLAPPED at{};
    if (LockFileEx(AsHandle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &at))
        return Try::Locked;
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return Try::HeldElsewhere;
    reason = ReasonOf(error);
    return Try::NotLockable;
}

void FolderLock::Close(Handle file) noexcept {
    // Unlocked first: the system may release a closed handle's locks a little later.
    OVERLAPPED at{};
    UnlockFileEx(AsHandle(file), 0, 1, 0, &at);
    CloseHandle(AsHandle(file));
}

} // namespace platform
