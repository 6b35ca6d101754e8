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

std::u16string ArgumentText(const char* argument) {
    return Utf8ToUtf16(argument);
}

} // namespace platform
