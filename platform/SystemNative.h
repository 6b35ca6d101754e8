// What each target supplies to System.cpp: the system's own answers, before any override.
#pragma once

#include "platform/System.h"

namespace platform::native {

// The folder of the running executable, with a trailing separator.
std::u16string ExecutableFolder();
bool IsPathSeparator(char16_t unit) noexcept;
extern const char16_t kPathSeparator;
std::u16string LinkedFileFolder(const std::u16string& folder, const std::u16string& name);
bool EscapeKeyDown() noexcept;
void IgnoreFileSizeLimitSignal() noexcept;
// The separators as the locale gives them; either may be empty.
NumberSeparators LocaleSeparators();

} // namespace platform::native
