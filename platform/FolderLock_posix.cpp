// The folder lock on POSIX: flock on a file opened for this process alone, released when it is
// closed (or the process ends, however it ends).
#include "platform/FolderLock.h"
#include "platform/TextFile.h"
#include "platform/TextFileNative.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The system's words for errno `code`, as the file layer gives them for its files.
std::u16string ReasonOf(int code) noexcept {
    errno = code;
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
    try {
        if (path.empty() || path.find(u'\0') != std::u16string::npos) {
            reason = ReasonOf(ENOENT);
            return kNoHandle;
        }
        const std::string native = Utf16ToUtf8(path);
        // A link is not followed, not even to make the file it names (O_NOFOLLOW fails on it
        // with ELOOP), and a pipe of that name does not hold the open up waiting for its other
        // end (O_NONBLOCK; the lock itself is only ever tried without waiting).
        const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        int fd = open(native.c_str(), O_RDWR | O_CREAT | flags, 0666);
        // A lock file another user made may be read-only to us; flock takes either. Where there
        // is none, the first refusal is the one that says why.
        const int refusal = errno;
        if (fd < 0 && refusal == EACCES) fd = open(native.c_str(), O_RDONLY | flags);
        if (fd < 0) {
            reason = ReasonOf(refusal);
            return kNoHandle;
        }
        struct stat status {};
        if (fstat(fd, &status) != 0) {
            const int code = errno;
            close(fd);
            reason = ReasonOf(code);
            return kNoHandle;
        }
        // A pipe, a socket or a device under the lock file's name: no lock on it is one that
        // every run takes on the same file.
        if (!S_ISREG(status.st_mode)) {
            close(fd);
            reason = ReasonOf(ENOTSUP);
            return kNoHandle;
        }
        return fd;
    } catch (const std::bad_alloc&) {
        return kNoHandle;
    }
}

FolderLock::Try FolderLock::TryLock(Handle file, std::u16string& reason) noexcept {
    int result = 0;
    do {
        result = flock(static_cast<int>(file), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return Try::Locked;
    if (errno == EWOULDBLOCK) return Try::HeldElsewhere;
    reason = ReasonOf(errno);
    return Try::NotLockable;
}

void FolderLock::Close(Handle file) noexcept {
    close(static_cast<int>(file));
}

} // namespace platform
