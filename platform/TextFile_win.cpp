// Text files on Windows: the ANSI code page through MultiByteToWideChar/WideCharToMultiByte,
// wide-character paths, and the replacing write (temporary file beside the file a link names, its
// attributes kept, flush, MoveFileExW).
#include "platform/TextFile.h"

#include <climits>
#include <new>
#include <string>

#include <windows.h>

namespace platform {

namespace {

const wchar_t* Wide(const std::u16string& text) noexcept {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

bool Usable(const std::u16string& path) noexcept {
    return !path.empty() && path.find(u'\0') == std::u16string::npos;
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

bool WriteAll(HANDLE file, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(bytes.size() < kSlice ? bytes.size() : kSlice);
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// Where a write to `path` lands. A symbolic link, or a chain of them, is followed to the file it
// finally names, so that a settings file shared through a link stays shared and the link stays a
// link. A dangling link is a missing file: the new file takes the link's place, as it always has.
std::u16string WriteDestination(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    const HANDLE file =
        CreateFileW(Wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    std::u16string destination;
    const DWORD needed = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED);
    if (needed > 0) {
        destination.resize(needed);
        const DWORD length = GetFinalPathNameByHandleW(
            file, reinterpret_cast<wchar_t*>(destination.data()), needed, FILE_NAME_NORMALIZED);
        destination.resize(length > 0 && length < needed ? length : 0);
    }
    CloseHandle(file);
    return destination.empty() ? path : destination;
}

// The attributes of the file being replaced that the new file takes over. A read-only file is
// never replaced (MoveFileExW refuses), so read-only is not among them.
DWORD KeptAttributes(const std::u16string& destination) noexcept {
    const DWORD attributes = GetFileAttributesW(Wide(destination));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    return attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
}

// Creates a new, empty file beside `path` under a name no other writer is using.
HANDLE CreateTemporaryBeside(const std::u16string& path, DWORD attributes,
                             std::u16string& temporary) {
    static unsigned serial = 0;
    const size_t separator = path.find_last_of(u"\\/");
    const std::u16string folder =
        separator == std::u16string::npos ? u"" : path.substr(0, separator + 1);
    const std::string process = std::to_string(GetCurrentProcessId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "~kz38-" + process + "-" + std::to_string(++serial) + ".tmp";
        temporary = folder + std::u16string(name.begin(), name.end());
        const HANDLE file =
            CreateFileW(Wide(temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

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

bool ReadFileBytes(const std::u16string& path, std::string& bytes) noexcept {
    try {
        bytes.clear();
        if (!Usable(path)) return false;
        const HANDLE file = CreateFileW(Wide(path), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file, &size)) {
            CloseHandle(file);
            return false;
        }
        // The size is a hint only: a file may grow or shrink while it is read.
        std::string buffer;
        buffer.resize(size.QuadPart > 0 ? static_cast<size_t>(size.QuadPart) + 1 : 65536);
        size_t filled = 0;
        for (;;) {
            if (filled == buffer.size()) buffer.resize(buffer.size() * 2);
            const size_t room = buffer.size() - filled;
            DWORD got = 0;
            if (!ReadFile(file, buffer.data() + filled,
                          static_cast<DWORD>(room < kSlice ? room : kSlice), &got, nullptr)) {
                CloseHandle(file);
                return false;
            }
            if (got == 0) break;
            filled += got;
        }
        CloseHandle(file);
        buffer.resize(filled);
        bytes = std::move(buffer);
        return true;
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return false;
    }
}

bool WriteFileReplacing(const std::u16string& path, std::string_view bytes,
                        FlushToDisk flush) noexcept {
    try {
        if (!Usable(path)) return false;
        const std::u16string destination = WriteDestination(path);
        std::u16string temporary;
        const HANDLE file =
            CreateTemporaryBeside(destination, KeptAttributes(destination), temporary);
        if (file == INVALID_HANDLE_VALUE) return false;
        bool written = WriteAll(file, bytes) && !WriteFailureForTest() &&
                       (flush == FlushToDisk::No || FlushFileBuffers(file));
        written = CloseHandle(file) && written;
        const DWORD move =
            MOVEFILE_REPLACE_EXISTING | (flush == FlushToDisk::Yes ? MOVEFILE_WRITE_THROUGH : 0);
        if (written && MoveFileExW(Wide(temporary), Wide(destination), move)) return true;
        DeleteFileW(Wide(temporary));
        return false;
    } catch (const std::bad_alloc&) {
        return false;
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
    return Usable(path) && DeleteFileW(Wide(path));
}

} // namespace platform
