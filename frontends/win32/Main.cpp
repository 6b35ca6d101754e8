// Program entry of a tool's dialog program, kz38.exe or kz37.exe (the build names the tool's
// ToolKind KZ_TOOL): creates the one dialog and runs it until it closes; with the quick switch
// (/q) it draws with the options of the last run without showing the dialog.
#include "app/Messages.h"
#include "app/Unit1.h"
#include "frontends/win32/Win32Form.h"
#include "platform/System.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

// The exit status after an argument the program does not know: it ends at once and draws
// nothing, so the host finds its file as it wrote it.
constexpr int kExitUnknownArgument = 2;

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const ToolKind& tool = KZ_TOOL;
    platform::IgnoreFileSizeLimitSignal();
    // The dialog owns the taskbar button itself. The application's title is the dialog's
    // caption.
    win32::Win32Form host(instance, tool.Title);
    // The batch file's program line gives the arguments: none, or the quick switch. The C
    // runtime has split the UTF-16 command line as it does for every program.
    bool quick = false;
    for (int i = 1; i < __argc; ++i) {
        const std::u16string argument(reinterpret_cast<const char16_t*>(__wargv[i]));
        if (!IsQuickSwitch(argument)) {
            // A user who mistyped the switch in a batch file is told so, rather than given the
            // dialog they meant to skip or a run they did not ask for.
            host.ShowMessage(FilledMessage(kUnknownArgumentMessage, kArgumentField, argument));
            return kExitUnknownArgument;
        }
        quick = true;
    }
    TForm1 form(host, tool);
    return host.Run(form, quick);
}
