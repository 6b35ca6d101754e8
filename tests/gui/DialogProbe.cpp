// A small Windows program the GUI tests run beside the dialog: it reads the version record of an
// executable, and the size, styles, focused control and layout of a window found by its title,
// and the text and buttons of a message box, printing UTF-8 lines "key=value" for the shell scripts
// to compare; it moves a dialog to another density as a monitor of that density would. It also
// holds a file open as another program reading the exchange file would, and puts text on the
// clipboard or into the focused control as a user or another program may.
#include "LayoutCheck.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

void Print(const std::wstring& key, const std::wstring& value) {
    const std::string bytes = Utf8(key + L"=" + value + L"\n");
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

int PrintVersion(const wchar_t* file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (size == 0) return 1;
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(file, 0, size, data.data())) return 1;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
        wchar_t text[64];
        std::swprintf(text, 64, L"%u.%u.%u.%u", HIWORD(fixed->dwFileVersionMS),
                      LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                      LOWORD(fixed->dwFileVersionLS));
        Print(L"FixedFileVersion", text);
        std::swprintf(text, 64, L"%u.%u.%u.%u", HIWORD(fixed->dwProductVersionMS),
                      LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
                      LOWORD(fixed->dwProductVersionLS));
        Print(L"FixedProductVersion", text);
    }
    struct Translation {
        WORD language, codePage;
    }* translation = nullptr;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) ||
        length < sizeof(Translation)) {
        return 1;
    }
    wchar_t block[64];
    std::swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language,
                  translation->codePage);
    Print(L"Translation", std::wstring(block + 16, 8));
    for (const wchar_t* key : {L"FileDescription", L"FileVersion", L"InternalName",
                               L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
        wchar_t* value = nullptr;
        if (VerQueryValueW(data.data(), (std::wstring(block) + key).c_str(),
                           reinterpret_cast<void**>(&value), &length) &&
            value) {
            Print(key, value);
        }
    }
    return 0;
}

// The window's title and the size of its client area.
void PrintTitleAndClientSize(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    Print(L"Title", text);
    RECT client{};
    GetClientRect(window, &client);
    Print(L"Client", std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom));
}

int PrintWindow(const wchar_t* title) {
    const HWND window = FindWindowW(nullptr, title);
    if (!window) return 1;
    PrintTitleAndClientSize(window);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    std::wstring styles;
    for (const auto& [bit, name] : {std::pair<LONG_PTR, const wchar_t*>{WS_CAPTION, L" caption"},
                                    {WS_SYSMENU, L" sysmenu"},
                                    {WS_MINIMIZEBOX, L" minimizebox"},
                                    {WS_MAXIMIZEBOX, L" maximizebox"},
                                    {WS_THICKFRAME, L" sizable"},
                                    {WS_VISIBLE, L" visible"}}) {
        if ((style & bit) == bit) styles += name;
    }
    Print(L"Style", styles);
    Print(L"OnTaskbar",
          (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW) ? L"yes" : L"no");
    return 0;
}

// The focused control of the window's thread: its class and its place in the window's client
// area, which tells the controls apart.
int PrintFocus(const wchar_t* title) {
    const HWND window = FindWindowW(nullptr, title);
    if (!window) return 1;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus) {
        return 1;
    }
    wchar_t className[64] = {};
    GetClassNameW(info.hwndFocus, className, 64);
    RECT r{};
    GetWindowRect(info.hwndFocus, &r);
    POINT origin{r.left, r.top};
    ScreenToClient(window, &origin);
    // WM_GETTEXT reaches the control itself; GetWindowTextW of another process's edit would
    // give the text it was created with.
    wchar_t text[256] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(info.hwndFocus, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 5000, &ignored);
    Print(L"Focus", std::wstring(className) + L" " + std::to_wstring(origin.x) + L"," +
                        std::to_wstring(origin.y));
    Print(L"Text", text);
    return 0;
}

std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, &ignored);
    return text;
}

BOOL CALLBACK AddButton(HWND window, LPARAM buttons) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (_wcsicmp(className, L"Button") == 0) {
        auto& list = *reinterpret_cast<std::wstring*>(buttons);
        list += (list.empty() ? L"" : L" ") + TextOf(window);
    }
    return TRUE;
}

// The text of a message box found by its title: the box's static text (the dialog item 0xFFFF of
// the system's message box), which X cannot see; with `buttons`, the captions of its buttons too,
// in their order.
int PrintBox(const wchar_t* title, bool buttons) {
    const HWND box = FindWindowW(L"#32770", title);
    if (!box) return 1;
    const HWND text = GetDlgItem(box, 0xFFFF);
    if (!text) return 1;
    Print(L"Text", TextOf(text));
    if (buttons) {
        std::wstring captions;
        EnumChildWindows(box, AddButton, reinterpret_cast<LPARAM>(&captions));
        Print(L"Buttons", captions);
    }
    return 0;
}

// The inspector's report arrives by WM_COPYDATA at a message-only window of the probe.
std::wstring inspectorReport;

LRESULT CALLBACK ReportSinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        inspectorReport.assign(static_cast<const wchar_t*>(copy->lpData),
                               copy->cbData / sizeof(wchar_t));
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Asks the inspector library, hooked into the window's thread, for its report on the window: the
// registered message named, with lParam, sent to the window.
bool AskInspector(HWND window, const wchar_t* message, LPARAM lParam) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring library = path;
    library.resize(library.find_last_of(L"\\/") + 1);
    library += L"kz38_layout_report.dll";
    const HMODULE inspector = LoadLibraryW(library.c_str());
    if (!inspector) return false;
    // Through void*: GetProcAddress's type is not the hook's.
    const auto hook = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(inspector, "InspectHook")));

    WNDCLASSW sinkClass{};
    sinkClass.lpfnWndProc = ReportSinkProc;
    sinkClass.hInstance = GetModuleHandleW(nullptr);
    sinkClass.lpszClassName = L"Kz38InspectSink";
    RegisterClassW(&sinkClass);
    const HWND sink = CreateWindowExW(0, sinkClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, sinkClass.hInstance, nullptr);
    const HHOOK installed = hook ? SetWindowsHookExW(WH_CALLWNDPROC, hook, inspector,
                                                     GetWindowThreadProcessId(window, nullptr))
                                 : nullptr;
    if (installed && sink) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window, RegisterWindowMessageW(message), reinterpret_cast<WPARAM>(sink),
                            lParam, SMTO_NORMAL, 10000, &ignored);
    }
    if (installed) UnhookWindowsHookEx(installed);
    if (sink) DestroyWindow(sink);
    return !inspectorReport.empty();
}

std::vector<std::wstring> Fields(const std::wstring& line) {
    std::vector<std::wstring> fields;
    std::wistringstream cells(line);
    for (std::wstring cell; std::getline(cells, cell, L'\t');) fields.push_back(cell);
    return fields;
}

// The window's position on the screen, its density and its icons; every visible control of the
// window, in the window's client area, with its font as the program asked for it (face and
// LOGFONT height); then whatever LayoutFaults finds, one "Fault" line each, the labels' gap
// grown with the density: the window's, or the one given (the density the window was moved to
// where the system itself knows only one).
int PrintLayout(const wchar_t* title, const wchar_t* givenDensity) {
    const HWND window = FindWindowW(nullptr, title);
    if (!window || !AskInspector(window, L"Kz38InspectLayout", 0)) return 1;
    PrintTitleAndClientSize(window);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    Print(L"ClientOrigin", std::to_wstring(origin.x) + L"," + std::to_wstring(origin.y));
    RECT bounds{};
    GetWindowRect(window, &bounds);
    Print(L"Position", std::to_wstring(bounds.left) + L"," + std::to_wstring(bounds.top));
    // Everything painted before the probe answers: a screenshot taken next shows the whole dialog.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);

    int density = 96;
    std::vector<layout::PlacedWindow> windows;
    std::wistringstream lines(inspectorReport);
    for (std::wstring line; std::getline(lines, line);) {
        std::vector<std::wstring> fields = Fields(line);
        if (fields.size() == 2 && fields[0] == L"Density") {
            density = std::stoi(fields[1]);
            Print(fields[0], fields[1]);
            continue;
        }
        if (fields.size() == 3 && fields[0] == L"Icons") {
            Print(fields[0], fields[1] + L" " + fields[2]);
            continue;
        }
        if (fields.size() == 12) fields.emplace_back();
        if (fields.size() != 13) return 1;
        layout::PlacedWindow placed;
        placed.id = std::stoll(fields[0]);
        placed.parent = std::stoll(fields[1]);
        placed.className = Utf8(fields[2]);
        placed.left = std::stoi(fields[3]);
        placed.top = std::stoi(fields[4]);
        placed.width = std::stoi(fields[5]);
        placed.height = std::stoi(fields[6]);
        placed.visible = fields[7] == L"1";
        placed.textWidth = std::stoi(fields[10]);
        placed.textHeight = std::stoi(fields[11]);
        // Edits and lists hold values, not captions: their place tells them apart.
        const bool holdsValue = _wcsicmp(fields[2].c_str(), L"Edit") == 0 ||
                                _wcsicmp(fields[2].c_str(), L"ComboBox") == 0;
        if (!holdsValue) placed.text = Utf8(fields[12]);
        if (!placed.visible) continue;
        windows.push_back(placed);
        std::wstring shown = fields[2] + L" " + fields[3] + L"," + fields[4] + L" " + fields[5] +
                             L"x" + fields[6] + L" " + fields[8] + L"/" + fields[9];
        if (!holdsValue && !fields[12].empty()) shown += L" " + fields[12];
        Print(L"Window", shown);
    }
    if (givenDensity) density = std::stoi(givenDensity);
    for (const std::string& fault :
         layout::LayoutFaults(windows, MulDiv(layout::kMinLabelGap, density, 96))) {
        std::fputs(("Fault=" + fault + "\n").c_str(), stdout);
    }
    return 0;
}

// Moves the window to the density, as the system does when the window reaches a monitor of that
// density, and prints what the inspector tells of the fonts and icons (Fonts, OldFontsLeft,
// OldIconsLeft, GdiObjects before and after), one "key=value" line each.
int ChangeDensity(const wchar_t* title, const std::wstring& dpi) {
    const HWND window = FindWindowW(nullptr, title);
    if (!window || !AskInspector(window, L"Kz38ChangeDensity", std::stoi(dpi))) return 1;
    std::wistringstream lines(inspectorReport);
    for (std::wstring line; std::getline(lines, line);) {
        std::vector<std::wstring> fields = Fields(line);
        if (fields.empty()) continue;
        std::wstring value;
        for (size_t field = 1; field < fields.size(); ++field) {
            value += (field > 1 ? L" " : L"") + fields[field];
        }
        Print(fields[0], value);
    }
    return 0;
}

// Opens the file for reading as a viewer would, sharing reading and writing, and deletion too
// when asked (share "all") or not ("read-write"), says "Held" and keeps it open for the seconds
// given.
int HoldFile(const std::wstring& path, const std::wstring& share, const std::wstring& seconds) {
    DWORD mode = FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (share == L"all")
        mode |= FILE_SHARE_DELETE;
    else if (share != L"read-write")
        return 2;
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, mode, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::fputs("Held\n", stdout);
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::wcstoul(seconds.c_str(), nullptr, 10)) * 1000);
    CloseHandle(file);
    return 0;
}

// The text with each "\r" and "\n" written out in it made the character it names, so that the
// shell scripts can pass line breaks.
std::wstring WithLineBreaks(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\' && i + 1 < text.size() &&
            (text[i + 1] == L'r' || text[i + 1] == L'n')) {
            out += text[++i] == L'r' ? L'\r' : L'\n';
        } else {
            out += text[i];
        }
    }
    return out;
}

// Puts the text on the clipboard, as a user copying it from another program would.
int SetClipboard(const std::wstring& written) {
    const std::wstring text = WithLineBreaks(written);
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return 1;
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) return 1;
    EmptyClipboard();
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return set ? 0 : 1;
}

// Replaces the text of the window's focused control, as another program may (WM_SETTEXT).
int SetFocusedText(const wchar_t* title, const std::wstring& written) {
    const HWND window = FindWindowW(nullptr, title);
    if (!window) return 1;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus) {
        return 1;
    }
    const std::wstring text = WithLineBreaks(written);
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(info.hwndFocus, WM_SETTEXT, 0,
                               reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                               &ignored)
               ? 0
               : 1;
}

} // namespace

// The probe measures in the screen's own pixels, as the dialog lays itself out: a program that
// does not scale itself would be told every place and size shrunk to 96 dpi.
void MeasureInScreenPixels() {
    using SetAwareness = BOOL(WINAPI*)(HANDLE);
    const auto setAwareness = reinterpret_cast<SetAwareness>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    const auto perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4));
    if (!setAwareness || !setAwareness(perMonitorV2)) SetProcessDPIAware();
}

int main() {
    MeasureInScreenPixels();
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count < 3 || count > 5) {
        std::fputs(
            "usage: DialogProbe version FILE | window TITLE | focus TITLE | layout TITLE"
            " [DPI] | density TITLE DPI | hold FILE all|read-write SECONDS | box TITLE [buttons] |"
            " clipboard TEXT | settext TITLE TEXT\n",
            stderr);
        return 2;
    }
    const std::wstring command = args[1];
    if (count == 4 && command == L"density") return ChangeDensity(args[2], args[3]);
    if (count == 4 && command == L"layout") return PrintLayout(args[2], args[3]);
    if (count == 4 && command == L"box" && std::wcscmp(args[3], L"buttons") == 0)
        return PrintBox(args[2], true);
    if (count == 4) return command == L"settext" ? SetFocusedText(args[2], args[3]) : 2;
    if (command == L"clipboard") return SetClipboard(args[2]);
    if (count == 5) return command == L"hold" ? HoldFile(args[2], args[3], args[4]) : 2;
    if (command == L"version") return PrintVersion(args[2]);
    if (command == L"window") return PrintWindow(args[2]);
    if (command == L"focus") return PrintFocus(args[2]);
    if (command == L"layout") return PrintLayout(args[2], nullptr);
    if (command == L"box") return PrintBox(args[2], false);
    return 2;
}
