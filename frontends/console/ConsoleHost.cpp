// The console FormHost: what the dialog would show in boxes and on its status line, as text.
#include "frontends/console/ConsoleHost.h"

#include "platform/TextFile.h"

namespace console {

void PrintLine(std::FILE* stream, const std::u16string& text) {
    const std::string bytes = platform::Utf16ToUtf8(text) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

void ConsoleHost::ShowMessage(const std::u16string& text) {
    PrintLine(out, text);
}

void ConsoleHost::ShowConfirmation(const std::u16string& text) {
    PrintLine(out, text);
}

bool ConsoleHost::AskYesNo(const std::u16string& text) {
    PrintLine(out, text);
    PrintLine(out, AnswerYes ? u"→ はい" : u"→ いいえ");
    return AnswerYes;
}

void ConsoleHost::RepaintLabel(platform::TLabel& label) {
    if (!label.Caption.empty()) PrintLine(out, label.Caption);
}

} // namespace console
