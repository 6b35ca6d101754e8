// The folder lock on POSIX: flock on a file opened for this process alone, released when it is
// closed (or the process ends, however it ends).
#include "platform/FolderLock.h"
#include "platform/TextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FolderLock::Handle FolderLock::OpenLockFile(const std::u16string& path) noexcept {
    try {
        if (path.empty() || path.find(u'\0') != std::u16string::npos) return kNoHandle;
        const std::string native = Utf16ToUtf8(path);
        int fd = open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // A lock file another user made may be read-only to us; flock takes either.
        if (fd < 0 && errno == EACCES) fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
        return fd < 0 ? kNoHandle : fd;
    } catch (const std::bad_alloc&) {
        return kNoHandle;
    }
}

FolderLock::Try FolderLock::TryLock(Handle file) noexcept {
    int result = 0;
    do {
        result = flock(static_cast<int>(file), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return Try::Locked;
    return errno == EWOULDBLOCK ? Try::HeldElsewhere : Try::NotLockable;
}

void FolderLock::Close(Handle file) noexcept {
    close(static_cast<int>(file));
}

} // namespace platform
