// What each target supplies to TextFile.cpp, and what the twins share with it: the record of the
// last failed file operation, how a temporary file's name tells which process wrote it, and the
// few file operations the replacing write is made of.
#pragma once

#include "platform/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Keeps `reason` as LastFileError.
void SetLastFileError(std::u16string reason) noexcept;

// The number of the process that wrote a temporary file of ours, read from its name: `prefix`,
// the process's number of at most `maxDigits` digits, "-", the writer's serial, `suffix`. 0 for
// any other name.
template <class Char>
unsigned long long
WriterOfTemporaryName(std::basic_string_view<Char> name, std::basic_string_view<Char> prefix,
                      std::basic_string_view<Char> suffix, size_t maxDigits) noexcept {
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return 0;
    name.remove_prefix(prefix.size());
    name.remove_suffix(suffix.size());
    const size_t dash = name.find(Char('-'));
    if (dash == name.npos || dash == 0 || dash > maxDigits || dash + 1 == name.size()) return 0;
    for (size_t i = 0; i < name.size(); ++i)
        if (i != dash && (name[i] < Char('0') || name[i] > Char('9'))) return 0;
    unsigned long long process = 0;
    for (size_t i = 0; i < dash; ++i)
        process = process * 10 + static_cast<unsigned long long>(name[i] - Char('0'));
    return process;
}

namespace native {

// A path as the system's file functions take it: UTF-8 bytes on POSIX (a link's target may hold
// any bytes, which a detour through UTF-16 would not keep), UTF-16 on Windows.
#ifdef _WIN32
using Path = std::u16string;
#else
using Path = std::string;
#endif

// An open file: a descriptor on POSIX, a HANDLE on Windows.
using File = intptr_t;
constexpr File kNoFile = -1;

// Keeps the system's reason for the call that has just failed (errno, GetLastError) as
// LastFileError; call it before anything else can change that reason.
void RecordFileError() noexcept;
// Faults this layer finds without a failed call, kept as LastFileError in the system's words:
// a device that failed a write, a rename of nothing prepared (a missing file), no memory left.
enum class Fault { WriteFault, NothingPrepared, OutOfMemory, TooLarge };
void RecordFault(Fault fault) noexcept;

// The path as the file functions take it; false, recorded as an invalid name, for a path they
// cannot express (empty, or holding a NUL).
bool ToPath(const std::u16string& path, Path& native);
std::u16string FromPath(const Path& native);
// Where a write to `path` lands. A symbolic link, or a chain of them, is followed to the file it
// finally names, so that a settings file shared through a link stays shared and the link stays a
// link. A dangling link is a missing file: the new file takes the link's place, as it always has.
Path WriteDestination(const Path& path);
// Creates a new, empty file for writing beside `destination`, under a name of this program's
// temporary pattern that no other writer is using, with what the file it replaces keeps (its
// permission bits on POSIX, its attributes on Windows); kNoFile when none could be made.
File CreateTemporaryBeside(const Path& destination, Path& temporary);
// Opens a file to read it whole (kNoFile, recorded, for a folder); its size as the system
// knows it now; and the next bytes of it, `got` 0 at its end.
File OpenToRead(const Path& path) noexcept;
bool SizeOf(File file, unsigned long long& size) noexcept;
bool ReadSome(File file, char* into, size_t room, size_t& got) noexcept;
// Opens a prepared file again, to flush it to disk before it is renamed.
File OpenToFlush(const Path& path) noexcept;
bool WriteAll(File file, std::string_view bytes) noexcept;
bool Flush(File file) noexcept;
bool Close(File file) noexcept;
// Renames `from` over `to`. With FlushToDisk::Yes the rename itself reaches the disk before it
// returns where the system offers that (MOVEFILE_WRITE_THROUGH); POSIX has the file's fsync.
bool Rename(const Path& from, const Path& to, FlushToDisk writeThrough) noexcept;
void Remove(const Path& path) noexcept;

} // namespace native
} // namespace platform
