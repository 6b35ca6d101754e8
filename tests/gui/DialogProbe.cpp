// A small Windows program the GUI tests run beside the dialog: it reads the version record of an
// executable, and the size, styles and focused control of a window found by its title, printing
// UTF-8 lines "key=value" for the shell scripts to compare; and it holds a file open as another
// program reading the exchange file would.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

void Print(const std::wstring& key, const std::wstring& value) {
    const std::wstring line = key + L"=" + value + L"\n";
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size,
                        nullptr, nullptr);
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

int PrintWindow(const wchar_t* title) {
    const HWND window = FindWindowW(nullptr, title);
    if (!window) return 1;
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    Print(L"Title", text);
    RECT client{};
    GetClientRect(window, &client);
    Print(L"Client", std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom));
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

} // namespace

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || (count != 3 && count != 5)) {
        std::fputs("usage: DialogProbe version FILE | window TITLE | focus TITLE"
                   " | hold FILE all|read-write SECONDS\n",
                   stderr);
        return 2;
    }
    const std::wstring command = args[1];
    if (count == 5) return command == L"hold" ? HoldFile(args[2], args[3], args[4]) : 2;
    if (command == L"version") return PrintVersion(args[2]);
    if (command == L"window") return PrintWindow(args[2]);
    if (command == L"focus") return PrintFocus(args[2]);
    return 2;
}
