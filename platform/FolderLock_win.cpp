// The folder lock on Windows: LockFileEx on the lock file's first byte, released with the handle
// (or when the process ends, however it ends).
#include "platform/FolderLock.h"

#include <windows.h>

namespace platform {

namespace {

HANDLE AsHandle(intptr_t file) noexcept {
    return reinterpret_cast<HANDLE>(file);
}

} // namespace

FolderLock::Handle FolderLock::OpenLockFile(const std::u16string& path) noexcept {
    if (path.empty() || path.find(u'\0') != std::u16string::npos) return kNoHandle;
    const auto* name = reinterpret_cast<const wchar_t*>(path.c_str());
    // Shared in every way: the lock, not the opening, keeps runs apart.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // A read-only lock file is still one to lock.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        file = CreateFileW(name, GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    return file == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<intptr_t>(file);
}

FolderLock::Try FolderLock::TryLock(Handle file) noexcept {
    OVERLAPPED at{};
    if (LockFileEx(AsHandle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &at))
        return Try::Locked;
    const DWORD error = GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Try::HeldElsewhere
                                                                      : Try::NotLockable;
}

void FolderLock::Close(Handle file) noexcept {
    // Unlocked first: the system may release a closed handle's locks a little later.
    OVERLAPPED at{};
    UnlockFileEx(AsHandle(file), 0, 1, 0, &at);
    CloseHandle(AsHandle(file));
}

} // namespace platform
