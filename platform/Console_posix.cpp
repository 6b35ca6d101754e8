// The console on POSIX: arguments are UTF-8, a terminal needs no preparing.
#include "platform/Console.h"
#include "platform/TextFile.h"

#include <cstdio>
#include <unistd.h>

namespace platform {

void PrepareConsole() noexcept {}

bool InputIsTerminal() noexcept {
    return isatty(fileno(stdin)) != 0;
}

std::vector<std::u16string> ProgramArguments(int argc, char** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(Utf8ToUtf16(argv[i]));
    return arguments;
}

} // namespace platform
