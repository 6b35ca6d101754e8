// The few services of the running system that the tool needs: its own folder, where a file of it
// really lies, the Escape key, and the locale's number separators.
#pragma once

#include <string>

namespace platform {

// The folder of the running executable, with a trailing path separator.
std::u16string ExecutableFolder();
// The console front end (--dir) and tests point the tool at another folder; an empty text
// restores the executable's own. A missing trailing separator is added.
void SetExecutableFolder(const std::u16string& folder);

// The folder, with a trailing separator, where the file `name` of `folder` really lies once the
// symbolic links of that name are followed one after another, when that is another folder than
// `folder` itself (as the system resolves both, links on the way included); empty when it is the
// same folder, or where that cannot be told (a loop of links, a folder that is missing). On POSIX
// the file at the end of the links may be missing, as a write through them would make it there.
std::u16string LinkedFileFolder(const std::u16string& folder, const std::u16string& name);

// A write beyond the process's file-size limit (ulimit -f) fails as a write to a full disk does,
// with its error, instead of ending the program by a signal (POSIX: SIGXFSZ ignored; Windows has
// no such limit). Both front ends call it first.
void IgnoreFileSizeLimitSignal() noexcept;

// The Escape key held down at this moment (Windows: GetAsyncKeyState; POSIX: never).
bool EscapeKeyDown() noexcept;
// Tests substitute the key's state; nullptr restores the real one.
using EscapeProbe = bool (*)();
void SetEscapeProbe(EscapeProbe probe) noexcept;

// The user's decimal and thousands separators, read once at first use (Windows: the user's
// locale; POSIX: LC_NUMERIC of the environment, without changing the process locale). Where the
// locale has no thousands separator, "," stands in.
struct NumberSeparators {
    std::u16string decimal = u".";
    std::u16string thousands = u",";
};
const NumberSeparators& LocaleSeparators();
// Tests set the separators; the next LocaleSeparators() returns these.
void SetLocaleSeparators(const NumberSeparators& separators);

} // namespace platform
