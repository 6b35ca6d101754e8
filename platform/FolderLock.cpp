// The portable half of the folder lock: each lock file in turn, trying again until the wait is
// over.
#include "platform/FolderLock.h"

#include <new>
#include <thread>

namespace platform {

namespace {

// Short enough that a run waiting for one that has just finished starts at once; a run holds
// the lock for milliseconds unless its dialog is open.
constexpr std::chrono::milliseconds kRetryStep{10};

} // namespace

FolderLock::Outcome FolderLock::Acquire(const std::u16string& path,
                                        std::chrono::milliseconds wait) noexcept {
    return Acquire({path}, wait);
}

FolderLock::Outcome FolderLock::Acquire(std::initializer_list<std::u16string> paths,
                                        std::chrono::milliseconds wait) noexcept {
    Release();
    unusable = {};
    const auto deadline = std::chrono::steady_clock::now() + wait;
    try {
        handles.reserve(paths.size());
        for (const std::u16string& path : paths) {
            std::u16string reason;
            const Handle file = OpenLockFile(path, reason);
            Try tried = file == kNoHandle ? Try::NotLockable : TryLock(file, reason);
            while (tried == Try::HeldElsewhere && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(kRetryStep);
                tried = TryLock(file, reason);
            }
            if (tried == Try::Locked) {
                handles.push_back(file);
                continue;
            }
            if (file != kNoHandle) Close(file);
            Release();
            if (tried == Try::HeldElsewhere) return Outcome::Busy;
            unusable = {path, std::move(reason)};
            return Outcome::Unavailable;
        }
        return Outcome::Held;
    } catch (const std::bad_alloc&) {
        Release();
        return Outcome::Unavailable;
    }
}

void FolderLock::Release() noexcept {
    // The last taken first.
    while (!handles.empty()) {
        Close(handles.back());
        handles.pop_back();
    }
}

} // namespace platform
