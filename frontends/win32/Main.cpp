// Program entry of a tool's dialog program, kz38.exe or kz37.exe (the build names the tool's
// ToolKind KZ_TOOL): creates the one dialog and runs it until it closes.
#include "app/Unit1.h"
#include "frontends/win32/Win32Form.h"
#include "platform/System.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const ToolKind& tool = KZ_TOOL;
    platform::IgnoreFileSizeLimitSignal();
    // The dialog owns the taskbar button itself; the host starts the tool without arguments.
    // The application's title is the dialog's caption.
    win32::Win32Form host(instance, tool.Title);
    TForm1 form(host, tool);
    return host.Run(form);
}
