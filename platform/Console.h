// The console of the headless front ends: its code page, whether a person sits at it, and the
// program's arguments as texts.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Makes the console show UTF-8 where it needs to be told (a Windows console).
void PrepareConsole() noexcept;

// Standard input is a terminal that a person can answer from.
bool InputIsTerminal() noexcept;

// The program's arguments as texts, its own name first. POSIX hands them over as UTF-8. Windows
// keeps them as UTF-16 and gives main() a copy in the ANSI code page, which loses every character
// the code page lacks (a "⌀" prefix, any kanji on a Western system): they are taken from the
// UTF-16 command line instead, and argv serves only when that cannot be split.
std::vector<std::u16string> ProgramArguments(int argc, char** argv);

} // namespace platform
