// A hook library that the dialog probe loads into kz38.exe: fonts belong to the process that
// made them, so only there can each control's font be read and its text measured in it. Asked
// by a registered message, it sends the probe one line per window of the dialog.
#include <windows.h>

#include <string>

namespace {

constexpr wchar_t kInspectMessage[] = L"Kz38InspectLayout";

std::wstring TextOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

// Tab-separated: handle, parent handle, class, left, top, width, height, visible, font face,
// font height, text width, text height, text. Tabs and line ends in the text become blanks.
void AppendWindow(HWND dialog, HWND window, std::wstring& report) {
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    RECT bounds{};
    GetWindowRect(window, &bounds);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bounds), 2);
    std::wstring text = TextOf(window);
    for (wchar_t& unit : text) {
        if (unit == L'\t' || unit == L'\r' || unit == L'\n') unit = L' ';
    }

    const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW logFont{};
    const bool hasFont = font && GetObjectW(font, sizeof logFont, &logFont) == sizeof logFont;
    SIZE extent{};
    const HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(window, dc);

    const auto number = [](auto value) { return std::to_wstring(value); };
    report += number(reinterpret_cast<uintptr_t>(window)) + L"\t" +
              number(reinterpret_cast<uintptr_t>(GetParent(window))) + L"\t" + className + L"\t" +
              number(bounds.left) + L"\t" + number(bounds.top) + L"\t" +
              number(bounds.right - bounds.left) + L"\t" + number(bounds.bottom - bounds.top) +
              L"\t" + (IsWindowVisible(window) ? L"1" : L"0") + L"\t" +
              (hasFont ? logFont.lfFaceName : L"-") + L"\t" +
              number(hasFont ? logFont.lfHeight : 0) + L"\t" + number(extent.cx) + L"\t" +
              number(extent.cy) + L"\t" + text + L"\n";
}

struct Inspection {
    HWND dialog;
    std::wstring report;
};

BOOL CALLBACK InspectChild(HWND window, LPARAM data) {
    auto& inspection = *reinterpret_cast<Inspection*>(data);
    AppendWindow(inspection.dialog, window, inspection.report);
    return TRUE;
}

} // namespace

// A WH_CALLWNDPROC hook: on the inspect message sent to the dialog, the report goes back by
// WM_COPYDATA to the window whose handle the message carries.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    InspectHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT inspectMessage = RegisterWindowMessageW(kInspectMessage);
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call && call->message == inspectMessage) {
        Inspection inspection{call->hwnd, {}};
        EnumChildWindows(call->hwnd, InspectChild, reinterpret_cast<LPARAM>(&inspection));
        COPYDATASTRUCT copy{};
        copy.cbData = static_cast<DWORD>(inspection.report.size() * sizeof(wchar_t));
        copy.lpData = inspection.report.data();
        SendMessageW(reinterpret_cast<HWND>(call->wParam), WM_COPYDATA,
                     reinterpret_cast<WPARAM>(call->hwnd), reinterpret_cast<LPARAM>(&copy));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
