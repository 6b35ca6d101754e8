// A lock that runs of the tools take on their folder, so that two of them never read and write
// the same JWC_TEMP.TXT and kz37.dat at once: an advisory lock on a lock file of their own.
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace platform {

class FolderLock {
  public:
    // What taking the lock came to.
    enum class Outcome {
        Held,       // this object holds it until Release or its end
        Busy,       // another process held it all the time we waited
        Unavailable // a lock file could not be used: it is no plain file, or the system would
                    // not make, open or lock it (Unusable says which and why)
    };
    // The lock file that made the last Acquire come to Unavailable, and the system's reason.
    struct Unusable {
        std::u16string path;
        std::u16string reason;
    };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Opens the lock file at `path`, making it when it is missing, and takes its lock, trying
    // again every few milliseconds while another process holds it, for `wait` at most. Only a
    // plain file is a lock file: a link of that name is never followed, and nothing else of that
    // name is used. The file stays when the lock is released: removing it would let a third
    // process lock a new file while a second still holds the old one.
    Outcome Acquire(const std::u16string& path, std::chrono::milliseconds wait) noexcept;
    // The same for several lock files, taken one after the other in the order given, within one
    // `wait` for all: held all together, or none of them. Runs that take the same files always in
    // the same order never wait on each other for ever.
    Outcome Acquire(std::initializer_list<std::u16string> paths,
                    std::chrono::milliseconds wait) noexcept;
    void Release() noexcept;
    bool Held() const noexcept { return !handles.empty(); }
    const Unusable& LastUnusable() const noexcept { return unusable; }

  private:
    // A file descriptor on POSIX, a HANDLE on Windows.
    using Handle = intptr_t;
    static constexpr Handle kNoHandle = -1;
    // The lock files held, in the order taken.
    std::vector<Handle> handles;
    Unusable unusable;

    // One try at the lock, without waiting.
    enum class Try { Locked, HeldElsewhere, NotLockable };

    // Each target's own: open or make the lock file (kNoHandle, with the system's reason, when
    // it cannot be, or when what has that name is no plain file), try its lock once (the reason
    // when the system refuses it), and let go of both.
    static Handle OpenLockFile(const std::u16string& path, std::u16string& reason) noexcept;
    static Try TryLock(Handle file, std::u16string& reason) noexcept;
    static void Close(Handle file) noexcept;
};

} // namespace platform
