// What each target supplies to TextFile.cpp, and what the twins share with it: the record of the
// last failed file operation.
#pragma once

#include <string>

namespace platform {

// Keeps `reason` as LastFileError.
void SetLastFileError(std::u16string reason) noexcept;

namespace native {

// Keeps the system's reason for the call that has just failed (errno, GetLastError) as
// LastFileError; call it before anything else can change that reason.
void RecordFileError() noexcept;
// Keeps the system's reason for a device that failed a write as LastFileError.
void RecordWriteFault() noexcept;

} // namespace native
} // namespace platform
