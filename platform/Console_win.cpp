// The console on Windows: told to show UTF-8, arguments from the UTF-16 command line.
#include "platform/Console.h"
#include "platform/TextFile.h"

#include <cstdio>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

namespace platform {

void PrepareConsole() noexcept {
    // Everything is printed as UTF-8; a Windows console shows it only in that code page.
    SetConsoleOutputCP(CP_UTF8);
}

bool InputIsTerminal() noexcept {
    return _isatty(_fileno(stdin)) != 0;
}

std::vector<std::u16string> ProgramArguments(int argc, char** argv) {
    std::vector<std::u16string> arguments;
    int count = 0;
    wchar_t** split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!split) {
        // Out of memory: the ANSI copy is still better than running without the options.
        for (int i = 0; i < argc; ++i) arguments.push_back(AnsiToUtf16(argv[i]));
        return arguments;
    }
    for (int i = 0; i < count; ++i)
        arguments.emplace_back(reinterpret_cast<const char16_t*>(split[i]));
    LocalFree(split);
    return arguments;
}

} // namespace platform
