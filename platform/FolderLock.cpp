// The portable half of the folder lock: trying again until the wait is over.
#include "platform/FolderLock.h"

#include <thread>

namespace platform {

namespace {

// Short enough that a run waiting for one that has just finished starts at once; a run holds
// the lock for milliseconds unless its dialog is open.
constexpr std::chrono::milliseconds kRetryStep{10};

} // namespace

FolderLock::Outcome FolderLock::Acquire(const std::u16string& path,
                                        std::chrono::milliseconds wait) noexcept {
    Release();
    const Handle file = OpenLockFile(path);
    if (file == kNoHandle) return Outcome::Unavailable;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const Try tried = TryLock(file);
        if (tried == Try::Locked) {
            handle = file;
            return Outcome::Held;
        }
        if (tried == Try::NotLockable || std::chrono::steady_clock::now() >= deadline) {
            Close(file);
            return tried == Try::NotLockable ? Outcome::Unavailable : Outcome::Busy;
        }
        std::this_thread::sleep_for(kRetryStep);
    }
}

void FolderLock::Release() noexcept {
    if (handle == kNoHandle) return;
    Close(handle);
    handle = kNoHandle;
}

} // namespace platform
