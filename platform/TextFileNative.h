// What each target supplies to TextFile.cpp, and what the twins share with it: the record of the
// last failed file operation, and how a temporary file's name tells which process wrote it.
#pragma once

#include <cstddef>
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

// Keeps the system's reason for the call that has just failed (errno, GetLastError) as
// LastFileError; call it before anything else can change that reason.
void RecordFileError() noexcept;
// Keeps the system's reason for a device that failed a write as LastFileError.
void RecordWriteFault() noexcept;

} // namespace native
} // namespace platform
