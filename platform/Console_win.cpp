// The console on Windows: told to show UTF-8, arguments in the ANSI code page.
#include "platform/Console.h"
#include "platform/TextFile.h"

#include <cstdio>
#include <io.h>
#include <windows.h>

namespace platform {

void PrepareConsole() noexcept {
    // Everything is printed as UTF-8; a Windows console shows it only in that code page.
    SetConsoleOutputCP(CP_UTF8);
}

bool InputIsTerminal() noexcept {
    return _isatty(_fileno(stdin)) != 0;
}

std::u16string ArgumentText(const char* argument) {
    return AnsiToUtf16(argument);
}

} // namespace platform
