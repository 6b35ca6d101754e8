// Text files on Windows: the ANSI code page through MultiByteToWideChar/WideCharToMultiByte,
// wide-character paths, and the calls the replacing write is made of (a temporary file beside the
// file a link names, its attributes kept, flush, MoveFileExW).
#include "platform/TextFile.h"
#include "platform/TextFileNative.h"

#include <algorithm>
#include <climits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace platform {

namespace {

const wchar_t* Wide(const std::u16string& text) noexcept {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// A path the file functions can take; false, recorded as an invalid name, for any other.
bool Usable(const std::u16string& path) noexcept {
    if (!path.empty() && path.find(u'\0') == std::u16string::npos) return true;
    SetLastError(ERROR_INVALID_NAME);
    native::RecordFileError();
    return false;
}

// The reason of the call that has just failed is kept; the result is false.
bool Failed() noexcept {
    native::RecordFileError();
    return false;
}

// The conversion functions count in int; a larger text goes through in slices cut where the
// code page cannot split a character.
constexpr size_t kSlice = 1u << 30;

// A slice end in `bytes` that does not fall between a lead byte and its trail byte.
size_t AnsiSliceEnd(std::string_view bytes, size_t start) noexcept {
    if (bytes.size() - start <= kSlice) return bytes.size();
    size_t end = start;
    while (end < bytes.size() && end - start < kSlice) {
        end += IsDBCSLeadByte(static_cast<BYTE>(bytes[end])) ? 2 : 1;
    }
    return end < bytes.size() ? end : bytes.size();
}

bool IsHighSurrogate(char16_t unit) noexcept {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

HANDLE AsHandle(native::File file) noexcept {
    return reinterpret_cast<HANDLE>(file);
}

// The attributes of the file being replaced that the new file takes over. A read-only file is
// never replaced (MoveFileExW refuses), so read-only is not among them.
DWORD KeptAttributes(const std::u16string& destination) noexcept {
    const DWORD attributes = GetFileAttributesW(Wide(destination));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    return attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
}

// The folder part of a path, with its trailing separator; "" for a name alone.
std::u16string FolderOf(const std::u16string& path) {
    const size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? u"" : path.substr(0, separator + 1);
}

// Temporary files are named "~kz38-PID-N.tmp", telling which process wrote them.
constexpr std::u16string_view kTemporaryPrefix = u"~kz38-";
constexpr std::u16string_view kTemporarySuffix = u".tmp";

// The process that wrote a temporary file of ours, by its name; 0 for any other name.
DWORD WriterOfTemporary(std::u16string_view name) noexcept {
    const unsigned long long process =
        WriterOfTemporaryName(name, kTemporaryPrefix, kTemporarySuffix, 10);
    return process <= MAXDWORD ? static_cast<DWORD>(process) : 0;
}

// No process of that number runs (OpenProcess refuses the number, or the process has ended and
// only its object lingers), or it is this one, whose number a killed run had before and which
// has no write under way. A process we may not open runs.
bool WriterIsGone(DWORD process) noexcept {
    if (process == GetCurrentProcessId()) return true;
    const HANDLE handle =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    CloseHandle(handle);
    return ended;
}

// The final path of the file or folder that `path` leads to, every link on the way resolved, as
// the system names it; "" when it cannot tell.
std::u16string ResolvedPath(const std::u16string& path) {
    const HANDLE file =
        CreateFileW(Wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::u16string resolved;
    const DWORD needed = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED);
    if (needed > 0) {
        resolved.resize(needed);
        const DWORD length = GetFinalPathNameByHandleW(
            file, reinterpret_cast<wchar_t*>(resolved.data()), needed, FILE_NAME_NORMALIZED);
        resolved.resize(length > 0 && length < needed ? length : 0);
    }
    CloseHandle(file);
    return resolved;
}

// Deletes the file at `path` when it is a plain file whose final path is `expected`, as every file
// our writes leave is: not a link or any other reparse point, not a folder, and not a name that
// leads elsewhere. Wine shows a Unix symbolic link to a file as a plain file, by a handle opened on
// the link too, and deleting it deletes the file it leads to; only its final path tells it apart.
// The file is checked and deleted through one handle, so that nothing put under the name in
// between is deleted instead.
void RemoveIfPlainFile(const std::u16string& path, const std::u16string& expected) {
    // Room for the expected final path, made before the file is opened; a longer one does not fit.
    std::u16string finalPath(expected.size() + 1, u'\0');
    const HANDLE file =
        CreateFileW(Wide(path), DELETE | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    FILE_ATTRIBUTE_TAG_INFO kind{};
    const bool plain =
        GetFileInformationByHandleEx(file, FileAttributeTagInfo, &kind, sizeof kind) &&
        !(kind.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    const DWORD length =
        plain
            ? GetFinalPathNameByHandleW(file, reinterpret_cast<wchar_t*>(finalPath.data()),
                                        static_cast<DWORD>(finalPath.size()), FILE_NAME_NORMALIZED)
            : 0;
    if (length == expected.size() && finalPath.compare(0, length, expected) == 0) {
        FILE_DISPOSITION_INFO disposition{TRUE};
        SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    }
    CloseHandle(file);
}

} // namespace

namespace native {

void RecordFileError() noexcept {
    const DWORD code = GetLastError();
    try {
        wchar_t* text = nullptr;
        // In the user's language (language 0: the thread's, then the user's, then the system's).
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::u16string reason;
        if (length > 0 && text != nullptr)
            reason.assign(reinterpret_cast<const char16_t*>(text), length);
        if (text != nullptr) LocalFree(text);
        // The message ends in a line end and a full stop, which a sentence around it supplies.
        while (!reason.empty() &&
               (reason.back() == u'\r' || reason.back() == u'\n' || reason.back() == u' ' ||
                reason.back() == u'.' || reason.back() == u'\u3002'))
            reason.pop_back();
        if (reason.empty()) {
            const std::string number = std::to_string(code);
            reason = u"error " + std::u16string(number.begin(), number.end());
        }
        SetLastFileError(std::move(reason));
    } catch (const std::bad_alloc&) {
        SetLastFileError({});
    }
}

void RecordFault(Fault fault) noexcept {
    switch (fault) {
    case Fault::WriteFault:
        SetLastError(ERROR_WRITE_FAULT);
        break;
    case Fault::NothingPrepared:
        SetLastError(ERROR_FILE_NOT_FOUND);
        break;
    case Fault::OutOfMemory:
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        break;
    case Fault::TooLarge:
        SetLastError(ERROR_FILE_TOO_LARGE);
        break;
    }
    RecordFileError();
}

std::u16string FromPath(const Path& native) {
    return native;
}

bool ToPath(const std::u16string& path, Path& native) {
    if (!Usable(path)) return false;
    native = path;
    return true;
}

Path WriteDestination(const Path& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    const std::u16string destination = ResolvedPath(path);
    return destination.empty() ? path : destination;
}

File CreateTemporaryBeside(const Path& destination, Path& temporary) {
    static unsigned serial = 0;
    const DWORD attributes = KeptAttributes(destination);
    const std::u16string folder = FolderOf(destination);
    const std::string process = std::to_string(GetCurrentProcessId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string number = process + "-" + std::to_string(++serial);
        temporary = folder + std::u16string(kTemporaryPrefix) +
                    std::u16string(number.begin(), number.end()) + std::u16string(kTemporarySuffix);
        const HANDLE file =
            CreateFileW(Wide(temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return reinterpret_cast<File>(file);
        if (GetLastError() != ERROR_FILE_EXISTS) return kNoFile;
    }
    return kNoFile;
}

File OpenToRead(const Path& path) noexcept {
    const HANDLE file = CreateFileW(Wide(path), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<File>(file);
}

bool SizeOf(File file, unsigned long long& size) noexcept {
    LARGE_INTEGER known{};
    if (!GetFileSizeEx(AsHandle(file), &known)) return false;
    size = known.QuadPart > 0 ? static_cast<unsigned long long>(known.QuadPart) : 0;
    return true;
}

bool ReadSome(File file, char* into, size_t room, size_t& got) noexcept {
    DWORD read = 0;
    if (!ReadFile(AsHandle(file), into, static_cast<DWORD>(room < kSlice ? room : kSlice), &read,
                  nullptr))
        return false;
    got = read;
    return true;
}

File OpenToFlush(const Path& path) noexcept {
    const HANDLE file = CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<File>(file);
}

bool WriteAll(File file, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(bytes.size() < kSlice ? bytes.size() : kSlice);
        DWORD written = 0;
        if (!WriteFile(AsHandle(file), bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool Flush(File file) noexcept {
    return FlushFileBuffers(AsHandle(file));
}

bool Close(File file) noexcept {
    return CloseHandle(AsHandle(file));
}

bool Rename(const Path& from, const Path& to, FlushToDisk writeThrough) noexcept {
    const DWORD move =
        MOVEFILE_REPLACE_EXISTING | (writeThrough == FlushToDisk::Yes ? MOVEFILE_WRITE_THROUGH : 0);
    return MoveFileExW(Wide(from), Wide(to), move);
}

void Remove(const Path& path) noexcept {
    DeleteFileW(Wide(path));
}

} // namespace native

// The system's own code page is always there.
bool AnsiCodePageReady() noexcept {
    return true;
}

std::u16string AnsiToUtf16(std::string_view bytes) {
    std::u16string text;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = AnsiSliceEnd(bytes, start);
        const int count = static_cast<int>(end - start);
        const int needed = MultiByteToWideChar(CP_ACP, 0, bytes.data() + start, count, nullptr, 0);
        const size_t used = text.size();
        text.resize(used + static_cast<size_t>(needed));
        MultiByteToWideChar(CP_ACP, 0, bytes.data() + start, count,
                            reinterpret_cast<wchar_t*>(text.data() + used), needed);
        start = end;
    }
    return text;
}

std::string Utf16ToAnsi(std::u16string_view text) {
    std::string bytes;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.size() - start > kSlice ? start + kSlice : text.size();
        if (end < text.size() && IsHighSurrogate(text[end - 1])) --end; // keep a pair together
        const int count = static_cast<int>(end - start);
        const auto* source = reinterpret_cast<const wchar_t*>(text.data() + start);
        // No default character given: the code page's own, "?" for code page 932.
        const int needed =
            WideCharToMultiByte(CP_ACP, 0, source, count, nullptr, 0, nullptr, nullptr);
        const size_t used = bytes.size();
        bytes.resize(used + static_cast<size_t>(needed));
        WideCharToMultiByte(CP_ACP, 0, source, count, bytes.data() + used, needed, nullptr,
                            nullptr);
        start = end;
    }
    return bytes;
}

void RemoveStaleTemporaryFiles(std::initializer_list<std::u16string> paths,
                               std::u16string_view unlessHolding) noexcept {
    try {
        std::vector<std::u16string> folders;
        for (const std::u16string& path : paths) {
            if (path.empty() || path.find(u'\0') != std::u16string::npos) continue;
            const std::u16string folder = FolderOf(native::WriteDestination(path));
            const bool kept =
                !unlessHolding.empty() && FileExists(folder + std::u16string(unlessHolding));
            if (!kept && std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
        }
        for (const std::u16string& folder : folders) {
            const std::u16string pattern =
                folder + std::u16string(kTemporaryPrefix) + u"*" + std::u16string(kTemporarySuffix);
            WIN32_FIND_DATAW found{};
            const HANDLE search = FindFirstFileExW(Wide(pattern), FindExInfoBasic, &found,
                                                   FindExSearchNameMatch, nullptr, 0);
            if (search == INVALID_HANDLE_VALUE) continue;
            // A file of ours lies in the folder itself: its final path is the folder's and its
            // name.
            std::u16string folderFinal = ResolvedPath(folder.empty() ? u"." : folder);
            if (!folderFinal.empty() && !folderFinal.ends_with(u'\\')) folderFinal += u'\\';
            do {
                const std::u16string name(reinterpret_cast<const char16_t*>(found.cFileName));
                const DWORD writer = WriterOfTemporary(name);
                if (writer != 0 && !folderFinal.empty() && WriterIsGone(writer))
                    RemoveIfPlainFile(folder + name, folderFinal + name);
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
    } catch (const std::bad_alloc&) {
    }
}

bool FileExists(const std::u16string& path) noexcept {
    if (!Usable(path)) return false;
    const DWORD attributes = GetFileAttributesW(Wide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
    // A symbolic link: what counts is what it points to.
    const HANDLE target =
        CreateFileW(Wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool regular = GetFileInformationByHandle(target, &information) &&
                         !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(target);
    return regular;
}

bool RemoveFile(const std::u16string& path) noexcept {
    return Usable(path) && (DeleteFileW(Wide(path)) || Failed());
}

} // namespace platform
