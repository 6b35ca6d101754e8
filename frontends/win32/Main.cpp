// Program entry of kz38.exe: creates the one dialog and runs it until it closes.
#include "app/Unit1.h"
#include "frontends/win32/Win32Form.h"

#include <windows.h>

namespace {
const std::u16string kApplicationTitle = u"kz38－垂直寸法線の作図＋";
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The dialog owns the taskbar button itself; the host starts the tool without arguments.
    win32::Win32Form host(instance, kApplicationTitle);
    TForm1 form(host);
    return host.Run(form);
}
