// The console FormHost: what the dialog would show in boxes and on its status line, as text.
#include "platform/console/ConsoleHost.h"

#include "platform/TextFile.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {

void PrintLine(std::FILE* stream, const std::u16string& text) {
    const std::string bytes = Utf16ToUtf8(text) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

void ConsoleHost::ShowMessage(const std::u16string& text) {
    PrintLine(out, text);
}

void ConsoleHost::ShowConfirmation(const std::u16string& text) {
    PrintLine(out, text);
}

void ConsoleHost::RepaintLabel(TLabel& label) {
    if (!label.Caption.empty()) PrintLine(out, label.Caption);
}

void PrepareConsole() noexcept {
#ifdef _WIN32
    // Everything is printed as UTF-8; a Windows console shows it only in that code page.
    SetConsoleOutputCP(CP_UTF8);
#endif
}

bool InputIsTerminal() noexcept {
#ifdef _WIN32
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(fileno(stdin)) != 0;
#endif
}

} // namespace platform
