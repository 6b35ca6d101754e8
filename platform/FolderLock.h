// A lock that runs of the tools take on their folder, so that two of them never read and write
// the same JWC_TEMP.TXT and kz37.dat at once: an advisory lock on a lock file of their own.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace platform {

class FolderLock {
  public:
    // What taking the lock came to.
    enum class Outcome {
        Held,       // this object holds it until Release or its end
        Busy,       // another process held it all the time we waited
        Unavailable // no lock file could be opened or made there (a folder nobody may write), or
                    // its file system takes no locks
    };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Opens the lock file at `path`, making it when it is missing, and takes its lock, trying
    // again every few milliseconds while another process holds it, for `wait` at most. The file
    // stays when the lock is released: removing it would let a third process lock a new file
    // while a second still holds the old one.
    Outcome Acquire(const std::u16string& path, std::chrono::milliseconds wait) noexcept;
    void Release() noexcept;
    bool Held() const noexcept { return handle != kNoHandle; }

  private:
    // A file descriptor on POSIX, a HANDLE on Windows.
    using Handle = intptr_t;
    static constexpr Handle kNoHandle = -1;
    Handle handle = kNoHandle;

    // One try at the lock, without waiting.
    enum class Try { Locked, HeldElsewhere, NotLockable };

    // Each target's own: open or make the lock file (kNoHandle when it cannot be), try its lock
    // once, and let go of both.
    static Handle OpenLockFile(const std::u16string& path) noexcept;
    static Try TryLock(Handle file) noexcept;
    static void Close(Handle file) noexcept;
};

} // namespace platform
