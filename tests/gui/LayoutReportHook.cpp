// A hook library that the dialog probe loads into kz38.exe: fonts belong to the process that
// made them, so only there can each control's font be read and its text measured in it. Asked
// by a registered message, it sends the probe the dialog's density and icons and one line per
// window of the dialog; asked by another, it moves the dialog to another density as the system
// does when the dialog reaches a monitor of that density, and tells what became of the fonts and
// icons the dialog had before.
#include <windows.h>

#include <set>
#include <string>

namespace {

constexpr wchar_t kInspectMessage[] = L"Kz38InspectLayout";
constexpr wchar_t kChangeDensityMessage[] = L"Kz38ChangeDensity";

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

// The icon's width and height, "WxH", or "-" for none.
std::wstring IconSize(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return L"-";
    BITMAP image{};
    const bool colour = info.hbmColor != nullptr;
    GetObjectW(colour ? info.hbmColor : info.hbmMask, sizeof image, &image);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    // A monochrome icon's mask holds the image below the mask: twice the icon's height.
    return std::to_wstring(image.bmWidth) + L"x" +
           std::to_wstring(colour ? image.bmHeight : image.bmHeight / 2);
}

HICON IconOf(HWND window, WPARAM which) {
    return reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
}

// The dialog's density and its small and big icons: "Density\tDPI" and "Icons\tSMALL\tBIG".
std::wstring DensityAndIcons(HWND dialog) {
    return L"Density\t" + std::to_wstring(GetDpiForWindow(dialog)) + L"\nIcons\t" +
           IconSize(IconOf(dialog, ICON_SMALL)) + L"\t" + IconSize(IconOf(dialog, ICON_BIG)) +
           L"\n";
}

BOOL CALLBACK CollectFont(HWND window, LPARAM data) {
    if (const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0))) {
        reinterpret_cast<std::set<HGDIOBJ>*>(data)->insert(font);
    }
    return TRUE;
}

// The fonts that the dialog and its windows draw with.
std::set<HGDIOBJ> FontsOf(HWND dialog) {
    std::set<HGDIOBJ> fonts;
    CollectFont(dialog, reinterpret_cast<LPARAM>(&fonts));
    EnumChildWindows(dialog, CollectFont, reinterpret_cast<LPARAM>(&fonts));
    return fonts;
}

// What the system does when the dialog reaches a monitor of the given density (Wine knows one
// density only and never does it): it asks the window for its size there, or stretches the
// present size when the window does not answer, and sends WM_DPICHANGED with that size at the
// present top left corner. Then: the rectangle suggested and the one the dialog took, how many
// fonts the dialog uses now, how many of those it used before that still exist, how many of its
// former icons still exist, and the process's count of GDI objects before and after (0 where the
// system does not count them).
std::wstring ChangeDensity(HWND dialog, UINT dpi) {
    const std::set<HGDIOBJ> oldFonts = FontsOf(dialog);
    const HICON oldIcons[] = {IconOf(dialog, ICON_SMALL), IconOf(dialog, ICON_BIG)};
    const DWORD objectsBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);

    RECT bounds{};
    GetWindowRect(dialog, &bounds);
    SIZE size{};
    if (!SendMessageW(dialog, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size))) {
        const UINT present = GetDpiForWindow(dialog);
        size = {
            MulDiv(bounds.right - bounds.left, static_cast<int>(dpi), static_cast<int>(present)),
            MulDiv(bounds.bottom - bounds.top, static_cast<int>(dpi), static_cast<int>(present))};
    }
    RECT suggested{bounds.left, bounds.top, bounds.left + size.cx, bounds.top + size.cy};
    SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));

    RECT taken{};
    GetWindowRect(dialog, &taken);
    const auto describe = [](const RECT& rect) {
        return std::to_wstring(rect.left) + L"," + std::to_wstring(rect.top) + L" " +
               std::to_wstring(rect.right - rect.left) + L"x" +
               std::to_wstring(rect.bottom - rect.top);
    };
    const std::set<HGDIOBJ> newFonts = FontsOf(dialog);
    int oldFontsLeft = 0;
    for (HGDIOBJ font : oldFonts) {
        if (GetObjectType(font) != 0) ++oldFontsLeft;
    }
    int oldIconsLeft = 0;
    for (HICON icon : oldIcons) {
        ICONINFO info{};
        if (icon && GetIconInfo(icon, &info)) {
            ++oldIconsLeft;
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
        }
    }
    const DWORD objectsAfter = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    return L"Suggested\t" + describe(suggested) + L"\nTaken\t" + describe(taken) + L"\nFonts\t" +
           std::to_wstring(newFonts.size()) + L"\nOldFontsLeft\t" + std::to_wstring(oldFontsLeft) +
           L"\nOldIconsLeft\t" + std::to_wstring(oldIconsLeft) + L"\nGdiObjects\t" +
           std::to_wstring(objectsBefore) + L"\t" + std::to_wstring(objectsAfter) + L"\n";
}

void SendReport(HWND dialog, HWND sink, const std::wstring& report) {
    COPYDATASTRUCT copy{};
    copy.cbData = static_cast<DWORD>(report.size() * sizeof(wchar_t));
    copy.lpData = const_cast<wchar_t*>(report.data());
    SendMessageW(sink, WM_COPYDATA, reinterpret_cast<WPARAM>(dialog),
                 reinterpret_cast<LPARAM>(&copy));
}

} // namespace

// A WH_CALLWNDPROC hook: on the inspect or the density message sent to the dialog, the report
// goes back by WM_COPYDATA to the window whose handle the message carries; the density message
// carries the density in its lParam.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    InspectHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT inspectMessage = RegisterWindowMessageW(kInspectMessage);
    static const UINT changeDensityMessage = RegisterWindowMessageW(kChangeDensityMessage);
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call && call->message == inspectMessage) {
        Inspection inspection{call->hwnd, DensityAndIcons(call->hwnd)};
        EnumChildWindows(call->hwnd, InspectChild, reinterpret_cast<LPARAM>(&inspection));
        SendReport(call->hwnd, reinterpret_cast<HWND>(call->wParam), inspection.report);
    } else if (code == HC_ACTION && call && call->message == changeDensityMessage) {
        SendReport(call->hwnd, reinterpret_cast<HWND>(call->wParam),
                   ChangeDensity(call->hwnd, static_cast<UINT>(call->lParam)));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
