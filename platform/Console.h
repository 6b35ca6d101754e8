// The console of the headless front ends: its code page, whether a person sits at it, and the
// program's arguments as texts.
#pragma once

#include <string>

namespace platform {

// Makes the console show UTF-8 where it needs to be told (a Windows console).
void PrepareConsole() noexcept;

// Standard input is a terminal that a person can answer from.
bool InputIsTerminal() noexcept;

// One argument of main() as text: UTF-8 on POSIX, the ANSI code page on Windows.
std::u16string ArgumentText(const char* argument);

} // namespace platform
