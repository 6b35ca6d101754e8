// Text files on POSIX: code page 932 through glibc's iconv, UTF-8 paths, and the calls the
// replacing write is made of (a temporary file beside the file a link names, its mode kept, fsync,
// rename).
#include "platform/TextFile.h"
#include "platform/TextFileNative.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <new>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';
// What Windows puts for a character that code page 932 lacks.
constexpr char kDefaultAnsiChar = '?';

const char* NativeUtf16() noexcept {
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

// One descriptor per direction, opened at first use and kept: opening costs far more than a
// small conversion, and the tool converts from one thread only.
class Converter {
  public:
    Converter(const char* to, const char* from) noexcept
        : cd(iconv_open(to, from)), openError(Valid() ? 0 : errno) {}
    ~Converter() {
        if (Valid()) iconv_close(cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Valid() const noexcept { return cd != reinterpret_cast<iconv_t>(-1); }
    // Converts as much as possible; returns (size_t)-1 with errno as iconv sets it.
    size_t Run(char*& in, size_t& inLeft, char*& out, size_t& outLeft) noexcept {
        return iconv(cd, &in, &inLeft, &out, &outLeft);
    }
    void Reset() noexcept { iconv(cd, nullptr, nullptr, nullptr, nullptr); }
    // Why iconv_open refused, as errno said; 0 when it did not.
    int OpenError() const noexcept { return openError; }

  private:
    iconv_t cd;
    int openError;
};

Converter& AnsiDecoder() {
    static Converter decoder(NativeUtf16(), "CP932");
    return decoder;
}

Converter& AnsiEncoder() {
    static Converter encoder("CP932", NativeUtf16());
    return encoder;
}

// The reason of the call that has just failed is kept; the result is false.
bool Failed() noexcept {
    native::RecordFileError();
    return false;
}

// The folder part of a path, with its trailing slash; "" for a name alone.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Temporary files are named ".kz38-PID-N.tmp": hidden, and telling which process wrote them.
constexpr std::string_view kTemporaryPrefix = ".kz38-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// The process that wrote a temporary file of ours, by its name; 0 for any other name. A pid
// has at most nine digits (pid_max is at most 2^22).
pid_t WriterOfTemporary(std::string_view name) noexcept {
    return static_cast<pid_t>(WriterOfTemporaryName(name, kTemporaryPrefix, kTemporarySuffix, 9));
}

// No process of that number runs (kill answers ESRCH; one of another user answers EPERM), or it
// is this one, whose number a killed run had before and which has no write under way.
bool WriterIsGone(pid_t pid) noexcept {
    return pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH);
}

// A regular file under that name in the folder: a run of ours leaves nothing else. A link
// (whatever it leads to) or a folder under our pattern was put there by someone else and stays;
// unlinkat would remove only the link's name, but that is not ours to remove either.
bool IsRegularFileIn(int folder, const char* name) noexcept {
    struct stat info {};
    return fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

} // namespace

namespace native {

void RecordFileError() noexcept {
    const int code = errno;
    try {
        SetLastFileError(Utf8ToUtf16(std::strerror(code)));
    } catch (const std::bad_alloc&) {
        SetLastFileError({});
    }
}

void RecordFault(Fault fault) noexcept {
    switch (fault) {
    case Fault::WriteFault:
        errno = EIO;
        break;
    case Fault::NothingPrepared:
        errno = ENOENT;
        break;
    case Fault::OutOfMemory:
        errno = ENOMEM;
        break;
    case Fault::TooLarge:
        errno = EFBIG;
        break;
    }
    RecordFileError();
}

std::u16string FromPath(const Path& native) {
    return Utf8ToUtf16(native);
}

bool ToPath(const std::u16string& path, Path& native) {
    if (path.empty() || path.find(u'\0') != std::u16string::npos) {
        errno = EINVAL;
        RecordFileError();
        return false;
    }
    native = Utf16ToUtf8(path);
    return true;
}

Path WriteDestination(const Path& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path; // dangling, or a loop of links
    std::string destination(resolved);
    std::free(resolved);
    return destination;
}

File CreateTemporaryBeside(const Path& destination, Path& temporary) {
    static unsigned serial = 0;
    struct stat existing {};
    const bool replacesFile =
        stat(destination.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    const std::string folder = FolderOf(destination);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + std::string(kTemporaryPrefix) + std::to_string(getpid()) + "-" +
                    std::to_string(++serial) + std::string(kTemporarySuffix);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        // The new file takes the old one's permission bits (a settings file kept private stays
        // private). Where the file system cannot keep them, the contents still matter more.
        if (fd >= 0 && replacesFile) (void)fchmod(fd, existing.st_mode & 07777);
        return fd < 0 ? kNoFile : fd;
    }
    errno = EEXIST;
    return kNoFile;
}

File OpenToRead(const Path& path) noexcept {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kNoFile;
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        close(fd);
        errno = error;
        return kNoFile;
    }
    return fd;
}

bool SizeOf(File file, unsigned long long& size) noexcept {
    struct stat info {};
    if (fstat(static_cast<int>(file), &info) != 0) return false;
    size = info.st_size > 0 ? static_cast<unsigned long long>(info.st_size) : 0;
    return true;
}

bool ReadSome(File file, char* into, size_t room, size_t& got) noexcept {
    for (;;) {
        const ssize_t read = ::read(static_cast<int>(file), into, room);
        if (read >= 0) {
            got = static_cast<size_t>(read);
            return true;
        }
        if (errno != EINTR) return false;
    }
}

File OpenToFlush(const Path& path) noexcept {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return fd < 0 ? kNoFile : fd;
}

bool WriteAll(File file, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t written = write(static_cast<int>(file), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool Flush(File file) noexcept {
    return fsync(static_cast<int>(file)) == 0;
}

bool Close(File file) noexcept {
    return close(static_cast<int>(file)) == 0;
}

// rename() is atomic, and the file's fsync before it is what reaches the disk.
bool Rename(const Path& from, const Path& to, FlushToDisk /*writeThrough*/) noexcept {
    return rename(from.c_str(), to.c_str()) == 0;
}

void Remove(const Path& path) noexcept {
    unlink(path.c_str());
}

} // namespace native

bool AnsiCodePageReady() noexcept {
    for (const Converter* converter : {&AnsiDecoder(), &AnsiEncoder()}) {
        if (converter->Valid()) continue;
        errno = converter->OpenError();
        native::RecordFileError();
        return false;
    }
    return true;
}

std::u16string AnsiToUtf16(std::string_view bytes) {
    // Code page 932 never gives more UTF-16 code units than it has bytes.
    std::u16string text(bytes.size(), u'\0');
    Converter& decoder = AnsiDecoder();
    if (!decoder.Valid()) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            text[i] = byte < 0x80 ? byte : kReplacement;
        }
        return text;
    }
    decoder.Reset();
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(text.data());
    size_t outLeft = text.size() * sizeof(char16_t);
    while (inLeft > 0) {
        if (decoder.Run(in, inLeft, out, outLeft) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG || outLeft < sizeof(char16_t)) {
            const size_t used = text.size() * sizeof(char16_t) - outLeft;
            text.resize(text.size() * 2 + 16);
            out = reinterpret_cast<char*>(text.data()) + used;
            outLeft = text.size() * sizeof(char16_t) - used;
            continue;
        }
        // EILSEQ or a sequence cut off at the end: the byte that starts it stands for one
        // replacement character, and decoding goes on after it.
        const char16_t replacement = kReplacement;
        std::memcpy(out, &replacement, sizeof replacement);
        out += sizeof replacement;
        outLeft -= sizeof replacement;
        ++in;
        --inLeft;
        decoder.Reset();
    }
    text.resize(text.size() - outLeft / sizeof(char16_t));
    return text;
}

std::string Utf16ToAnsi(std::u16string_view text) {
    // Two bytes per code unit at most.
    std::string bytes(text.size() * 2, '\0');
    Converter& encoder = AnsiEncoder();
    if (!encoder.Valid()) {
        size_t out = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            bytes[out++] = text[i] < 0x80 ? static_cast<char>(text[i]) : kDefaultAnsiChar;
        }
        bytes.resize(out);
        return bytes;
    }
    encoder.Reset();
    const char* base = reinterpret_cast<const char*>(text.data());
    char* in = const_cast<char*>(base);
    size_t inLeft = text.size() * sizeof(char16_t);
    char* out = bytes.data();
    size_t outLeft = bytes.size();
    while (inLeft > 0) {
        if (encoder.Run(in, inLeft, out, outLeft) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG || outLeft == 0) {
            const size_t used = bytes.size() - outLeft;
            bytes.resize(bytes.size() * 2 + 16);
            out = bytes.data() + used;
            outLeft = bytes.size() - used;
            continue;
        }
        // A character code page 932 lacks, or a lone surrogate: one "?" for each code unit, as
        // Windows writes a pair it cannot encode as "??".
        const size_t skip = 1;
        *out++ = kDefaultAnsiChar;
        --outLeft;
        in += skip * sizeof(char16_t);
        inLeft -= skip * sizeof(char16_t);
        encoder.Reset();
    }
    bytes.resize(bytes.size() - outLeft);
    return bytes;
}

void RemoveStaleTemporaryFiles(std::initializer_list<std::u16string> paths,
                               std::u16string_view unlessHolding) noexcept {
    try {
        std::vector<std::string> folders;
        for (const std::u16string& path : paths) {
            std::string native;
            if (!native::ToPath(path, native)) continue;
            const std::string folder = FolderOf(native::WriteDestination(native));
            const bool kept = !unlessHolding.empty() &&
                              FileExists(Utf8ToUtf16(folder) + std::u16string(unlessHolding));
            if (!kept && std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
        }
        for (const std::string& folder : folders) {
            DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
            if (!listing) continue;
            const int at = dirfd(listing);
            while (const dirent* entry = readdir(listing)) {
                const pid_t writer = WriterOfTemporary(entry->d_name);
                if (writer > 0 && WriterIsGone(writer) && IsRegularFileIn(at, entry->d_name))
                    unlinkat(at, entry->d_name, 0);
            }
            closedir(listing);
        }
    } catch (const std::bad_alloc&) {
    }
}

bool FileExists(const std::u16string& path) noexcept {
    try {
        std::string native;
        if (!native::ToPath(path, native)) return false;
        struct stat info {};
        return stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool RemoveFile(const std::u16string& path) noexcept {
    try {
        std::string native;
        if (!native::ToPath(path, native)) return false;
        // unlink() refuses folders; a symbolic link goes, not what it points to.
        return unlink(native.c_str()) == 0 || Failed();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace platform
