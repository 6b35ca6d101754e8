// The real dialog: one top-level window for the form, panel windows holding the controls, and a
// dialog-manager loop (IsDialogMessageW) for Tab, Enter, Escape and the Alt accelerators.
#include "frontends/win32/Win32Form.h"

#include <commctrl.h>
#include <imm.h>

#include <algorithm>
#include <cwchar>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 texts pass to the W API unchanged");

namespace win32 {

using namespace platform;

namespace {

constexpr wchar_t kFormClass[] = L"Kz38Form";
constexpr wchar_t kPanelClass[] = L"Kz38Panel";
constexpr wchar_t kGroupClass[] = L"Kz38Group";
// Extra bytes of panel and group windows: their background brush, then their font.
constexpr int kBrushSlot = 0;
constexpr int kFontSlot = sizeof(LONG_PTR);
constexpr int kFirstControlId = 1000;
// A drop-down list's window height includes its list; this much room shows all twelve markers.
constexpr int kDropDownRoom = 240;
// A label ends at least this far before the control it stands in front of.
constexpr int kLabelGap = 4;
// A title bar counts as reachable when at least this much of it (at 96 dpi) lies in some work
// area.
constexpr int kMinTitleGrip = 48;
constexpr wchar_t kConfirmationCaption[] = L"確認";

// The form's window: a fixed single border, a title bar, a system menu and a minimise box.
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

// The design's figures are the pixels of a screen of 96 dots per inch.
constexpr int kDesignDpi = 96;

// A length of the design on a screen of dpi dots per inch, to the nearest pixel (MulDiv rounds
// halves away from zero). Places scale edge by edge, never as a scaled left edge plus a scaled
// width: what touches or stands apart in the design then touches or stands apart at every
// density, whatever the rounding.
int Scaled(int designPixels, UINT dpi) {
    return MulDiv(designPixels, static_cast<int>(dpi), kDesignDpi);
}

// The functions of Windows 8.1 and 10 that tell a monitor's own density and measure the system's
// parts at a density. They are looked up when first needed, so that the program still starts
// where they are missing; there the one density of the system, that of the screen's device
// context, stands for every monitor, and the system's parts are measured at it.
struct DensityFunctions {
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
    HRESULT(WINAPI* getDpiForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    int(WINAPI* getSystemMetricsForDpi)(int, UINT) = nullptr;
};

template <typename Function> void LookUp(HMODULE module, const char* name, Function& function) {
    // Through void*: GetProcAddress's type is not the function's.
    if (module) {
        function =
            reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
}

const DensityFunctions& Density() {
    static const DensityFunctions functions = [] {
        DensityFunctions found;
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        LookUp(user32, "GetDpiForWindow", found.getDpiForWindow);
        LookUp(user32, "AdjustWindowRectExForDpi", found.adjustWindowRectExForDpi);
        LookUp(user32, "GetSystemMetricsForDpi", found.getSystemMetricsForDpi);
        // From the system's folder only: the tool's own folder is the host's, open to anyone's
        // files, and a library of that name there must not be loaded.
        LookUp(LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32),
               "GetDpiForMonitor", found.getDpiForMonitor);
        return found;
    }();
    return functions;
}

UINT SystemDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

// A program that scales itself per monitor is told each monitor's own density; one that does so
// for the system only (older Windows) is told the system's for every monitor.
UINT MonitorDpi(HMONITOR monitor) {
    constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI
    UINT x = 0, y = 0;
    if (Density().getDpiForMonitor &&
        Density().getDpiForMonitor(monitor, kEffectiveDpi, &x, &y) == S_OK && y > 0) {
        return y;
    }
    return SystemDpi();
}

UINT WindowDpi(HWND window) {
    if (Density().getDpiForWindow) {
        if (const UINT dpi = Density().getDpiForWindow(window)) return dpi;
    }
    return MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

int SystemMetric(int index, UINT dpi) {
    return Density().getSystemMetricsForDpi ? Density().getSystemMetricsForDpi(index, dpi)
                                            : GetSystemMetrics(index);
}

const wchar_t* AsWide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const int got = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

void SetTextIfChanged(HWND window, const std::u16string& text) {
    if (WindowText(window) != text) SetWindowTextW(window, AsWide(text));
}

// A transparent label draws only its text: the panel under it must paint again when the text
// changes, or the old text would stay beneath the new. Now: before returning, not at the next
// turn of the event loop.
void SetLabelText(HWND label, const std::u16string& text, bool now) {
    if (WindowText(label) == text) return;
    SetWindowTextW(label, AsWide(text));
    const HWND panel = GetParent(label);
    RECT bounds{};
    GetWindowRect(label, &bounds);
    MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&bounds), 2);
    RedrawWindow(panel, &bounds, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | (now ? RDW_UPDATENOW : 0));
}

std::u16string JoinLines(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (size_t line = 0; line < lines.size(); ++line) {
        if (line > 0) text += u"\r\n";
        text += lines[line];
    }
    return text;
}

bool IsPushButton(HWND window) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (_wcsicmp(className, L"Button") != 0) return false;
    const LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The confirmation box is centred by a CBT hook that moves the box as it is activated.
thread_local bool centreNextBox = false;
thread_local RECT centreArea{};

LRESULT CALLBACK CentreBoxHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && centreNextBox) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        GetClassNameW(box, className, 16);
        if (std::wcscmp(className, L"#32770") == 0) {
            centreNextBox = false;
            RECT bounds{};
            GetWindowRect(box, &bounds);
            const int left =
                (centreArea.left + centreArea.right - (bounds.right - bounds.left)) / 2;
            const int top = (centreArea.top + centreArea.bottom - (bounds.bottom - bounds.top)) / 2;
            SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

RECT WorkAreaOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    return info.rcWork;
}

struct TitleBarSearch {
    RECT titleBar;
    int minGrip = kMinTitleGrip;
    bool reachable = false;
};

BOOL CALLBACK CheckMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& search = *reinterpret_cast<TitleBarSearch*>(data);
    const RECT work = WorkAreaOf(monitor);
    RECT common{};
    if (IntersectRect(&common, &search.titleBar, &work)) {
        const int titleWidth = search.titleBar.right - search.titleBar.left;
        const int titleHeight = search.titleBar.bottom - search.titleBar.top;
        if (common.right - common.left >= std::min(search.minGrip, titleWidth) &&
            2 * (common.bottom - common.top) >= titleHeight) {
            search.reachable = true;
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

Win32Form::Win32Form(HINSTANCE instance, std::u16string applicationTitle)
    : instance(instance), applicationTitle(std::move(applicationTitle)) {}

Win32Form::~Win32Form() {
    if (formWindow && IsWindow(formWindow)) DestroyWindow(formWindow);
    for (auto& [key, font] : fonts) DeleteObject(font);
    for (auto& [color, brush] : brushes) DeleteObject(brush);
    if (smallIcon) DestroyIcon(smallIcon);
    if (bigIcon) DestroyIcon(bigIcon);
}

// ---- Creating the windows ----

void Win32Form::RegisterClasses() {
    WNDCLASSEXW formClass{};
    formClass.cbSize = sizeof formClass;
    formClass.lpfnWndProc = FormProc;
    formClass.hInstance = instance;
    formClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    formClass.lpszClassName = kFormClass;
    RegisterClassExW(&formClass);

    WNDCLASSEXW panelClass{};
    panelClass.cbSize = sizeof panelClass;
    panelClass.lpfnWndProc = PanelProc;
    panelClass.hInstance = instance;
    panelClass.hCursor = formClass.hCursor;
    panelClass.cbWndExtra = 2 * sizeof(LONG_PTR);
    panelClass.lpszClassName = kPanelClass;
    RegisterClassExW(&panelClass);

    WNDCLASSEXW groupClass = panelClass;
    groupClass.lpfnWndProc = GroupProc;
    groupClass.lpszClassName = kGroupClass;
    RegisterClassExW(&groupClass);
}

// Until it moves to the place FormShow chose, the form waits hidden in the middle of the primary
// work area, at the size it has on that monitor.
void Win32Form::CreateFormWindow() {
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    const SIZE size = FormWindowSize(MonitorDpi(primary));
    const RECT work = WorkAreaOf(primary);
    formWindow = CreateWindowExW(kFormExStyle, kFormClass, AsWide(form->Caption), kFormStyle,
                                 (work.left + work.right - size.cx) / 2,
                                 (work.top + work.bottom - size.cy) / 2, size.cx, size.cy, nullptr,
                                 nullptr, instance, this);
}

// The font of the control's design at the current density.
HFONT Win32Form::FontFor(const TControl* control) {
    std::u16string name;
    int32_t height = 0;
    for (const TControl* owner = control; owner; owner = owner->Parent) {
        if (name.empty()) name = owner->Font.Name;
        if (height == 0) height = owner->Font.Height;
    }
    if (name.empty()) name = form->Font.Name;
    if (height == 0) height = form->Font.Height;
    auto& font = fonts[{name, height}];
    if (!font) {
        font = CreateFontW(-Scale(height), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, AsWide(name));
    }
    return font;
}

HBRUSH Win32Form::BrushFor(COLORREF color) {
    auto& brush = brushes[color];
    if (!brush) brush = CreateSolidBrush(color);
    return brush;
}

COLORREF Win32Form::ColorOf(const TControl* control) const {
    for (const TControl* owner = control; owner; owner = owner->Parent) {
        if (owner->Color != -1) return static_cast<COLORREF>(owner->Color);
    }
    return static_cast<COLORREF>(form->Color);
}

// Children in the order of their tab positions, the others after them in creation order: the
// window order is the order that Tab walks.
void Win32Form::CreateControls(TControl* parent, HWND parentWindow) {
    std::vector<TControl*> children;
    for (TControl* child : form->Controls) {
        if (child->Parent == parent) children.push_back(child);
    }
    std::stable_sort(
        children.begin(), children.end(), [](const TControl* first, const TControl* second) {
            const int32_t firstOrder = first->TabOrder < 0 ? INT32_MAX : first->TabOrder;
            const int32_t secondOrder = second->TabOrder < 0 ? INT32_MAX : second->TabOrder;
            return firstOrder < secondOrder;
        });
    for (TControl* child : children) {
        CreateControl(*child, parentWindow);
        if (child->Kind == ControlKind::Panel) {
            CreateControls(child, shown[shownByControl[child]].window);
        }
    }
}

void Win32Form::CreateControl(TControl& control, HWND parentWindow) {
    const size_t index = shown.size();
    shown.emplace_back();
    shown.back().control = &control;
    shownByControl[&control] = index;
    const auto id = static_cast<int>(kFirstControlId + 16 * index);

    HWND window = nullptr;
    switch (control.Kind) {
    case ControlKind::Panel:
        window = CreatePanel(control, parentWindow, id);
        break;
    case ControlKind::Label:
        window = CreateLabel(static_cast<const TLabel&>(control), parentWindow, id);
        break;
    case ControlKind::Edit:
        window = CreateEdit(static_cast<const TEdit&>(control), parentWindow, id);
        break;
    case ControlKind::ComboBox:
        window = CreateComboBox(control, parentWindow, id);
        break;
    case ControlKind::CheckBox:
        window = CreateChild(control, parentWindow,
                             ChildOf(control, L"BUTTON", TabStopOf(control) | BS_AUTOCHECKBOX, id));
        break;
    case ControlKind::RadioGroup:
        window = CreateRadioGroup(static_cast<const TRadioGroup&>(control), parentWindow, id,
                                  shown[index]);
        break;
    case ControlKind::Memo:
        window = CreateMemo(static_cast<const TMemo&>(control), parentWindow, id);
        break;
    case ControlKind::Button:
        window = CreateButton(static_cast<const TButton&>(control), parentWindow, id);
        break;
    }
    shown[index].window = window;
    shownByWindow[window] = index;
    for (HWND button : shown[index].buttons) shownByWindow[button] = index;
}

DWORD Win32Form::TabStopOf(const TControl& control) {
    return control.TabOrder >= 0 ? WS_TABSTOP : 0;
}

// The window for a control. Every control starts a group; only the buttons of a radio group
// share one.
Win32Form::ChildWindow Win32Form::ChildOf(const TControl& control, const wchar_t* className,
                                          DWORD style, int id) {
    ChildWindow child;
    child.className = className;
    child.style = WS_CHILD | WS_VISIBLE | WS_GROUP | style;
    child.text = control.Caption;
    child.id = id;
    return child;
}

// Made without a place: the layout gives every window its place and font.
HWND Win32Form::CreateChild(const TControl& control, HWND parentWindow, const ChildWindow& child) {
    const HWND window = CreateWindowExW(
        child.exStyle, child.className, AsWide(child.text), child.style, 0, 0, 0, 0, parentWindow,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(child.id)), instance, nullptr);
    if (control.ImeOff) ImmAssociateContext(window, nullptr);
    return window;
}

HWND Win32Form::CreatePanel(const TControl& panel, HWND parentWindow, int id) {
    ChildWindow child = ChildOf(panel, kPanelClass, WS_CLIPCHILDREN, id);
    child.exStyle = WS_EX_CONTROLPARENT;
    child.text.clear();
    const HWND window = CreateChild(panel, parentWindow, child);
    SetWindowLongPtrW(window, kBrushSlot, reinterpret_cast<LONG_PTR>(BrushFor(ColorOf(&panel))));
    return window;
}

// Labels are transparent: the panel shows through around their text. One that keeps its
// designed width ends a text too long for it in an ellipsis.
HWND Win32Form::CreateLabel(const TLabel& label, HWND parentWindow, int id) {
    const DWORD alignment = label.Alignment == TextAlign::Center  ? SS_CENTER
                            : label.Alignment == TextAlign::Right ? SS_RIGHT
                                                                  : SS_LEFTNOWORDWRAP;
    const DWORD ellipsis = label.AutoSize ? 0 : SS_ENDELLIPSIS;
    ChildWindow child = ChildOf(label, L"STATIC", SS_NOPREFIX | alignment | ellipsis, id);
    child.exStyle = WS_EX_TRANSPARENT;
    return CreateChild(label, parentWindow, child);
}

HWND Win32Form::CreateEdit(const TEdit& edit, HWND parentWindow, int id) {
    ChildWindow child = ChildOf(edit, L"EDIT", TabStopOf(edit) | ES_AUTOHSCROLL, id);
    child.exStyle = WS_EX_CLIENTEDGE;
    child.text = edit.Text;
    const HWND window = CreateChild(edit, parentWindow, child);
    if (edit.MaxLength > 0) {
        SendMessageW(window, EM_LIMITTEXT, static_cast<WPARAM>(edit.MaxLength), 0);
    }
    return window;
}

HWND Win32Form::CreateComboBox(const TControl& combo, HWND parentWindow, int id) {
    ChildWindow child =
        ChildOf(combo, L"COMBOBOX", TabStopOf(combo) | CBS_DROPDOWNLIST | WS_VSCROLL, id);
    child.text.clear();
    return CreateChild(combo, parentWindow, child);
}

// The radio buttons get a window of their own, the group's frame, so that no sibling overlaps
// them.
HWND Win32Form::CreateRadioGroup(const TRadioGroup& group, HWND parentWindow, int id,
                                 Shown& shownGroup) {
    ChildWindow frame = ChildOf(group, kGroupClass, 0, id);
    frame.exStyle = WS_EX_CONTROLPARENT;
    const HWND window = CreateChild(group, parentWindow, frame);
    SetWindowLongPtrW(window, kBrushSlot, reinterpret_cast<LONG_PTR>(BrushFor(ColorOf(&group))));
    for (size_t item = 0; item < group.Items.size(); ++item) {
        ChildWindow button;
        button.className = L"BUTTON";
        button.style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (item == 0 ? WS_GROUP : 0) |
                       TabStopOf(group);
        button.text = group.Items[item];
        button.id = id + 1 + static_cast<int>(item);
        shownGroup.buttons.push_back(CreateChild(group, window, button));
    }
    return window;
}

HWND Win32Form::CreateMemo(const TMemo& memo, HWND parentWindow, int id) {
    DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | (memo.TabStop ? TabStopOf(memo) : 0);
    if (memo.ReadOnly) style |= ES_READONLY;
    if (memo.VerticalScrollBar) style |= WS_VSCROLL;
    if (!memo.WordWrap) style |= ES_AUTOHSCROLL;
    ChildWindow child = ChildOf(memo, L"EDIT", style, id);
    child.exStyle = WS_EX_CLIENTEDGE;
    child.text = JoinLines(memo.Lines);
    const HWND window = CreateChild(memo, parentWindow, child);
    if (!memo.TabStop) {
        SetWindowLongPtrW(
            window, GWLP_USERDATA,
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MemoProc)));
    }
    return window;
}

// The default button answers IDOK and the cancel button IDCANCEL, as the dialog manager sends.
HWND Win32Form::CreateButton(const TButton& button, HWND parentWindow, int id) {
    const DWORD kind = button.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    const int buttonId = button.Default ? IDOK : button.Cancel ? IDCANCEL : id;
    return CreateChild(button, parentWindow,
                       ChildOf(button, L"BUTTON", TabStopOf(button) | kind, buttonId));
}

// ---- Layout at a density ----

void Win32Form::LayOut(UINT newDpi) {
    dpi = newDpi;
    std::map<std::pair<std::u16string, int32_t>, HFONT> oldFonts;
    oldFonts.swap(fonts);
    SendMessageW(formWindow, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(nullptr)), FALSE);
    for (const Shown& entry : shown) PlaceControl(entry);
    SetIcons();
    for (auto& [key, font] : oldFonts) DeleteObject(font);
    RedrawWindow(formWindow, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

int Win32Form::Scale(int designPixels) const {
    return Scaled(designPixels, dpi);
}

// The control's place inside its parent, as the design gives it, at the current density.
RECT Win32Form::ScaledPlace(const TControl& control) const {
    return {Scale(control.Left), Scale(control.Top), Scale(control.Left + control.Width),
            Scale(control.Top + control.Height)};
}

// The form's window around the design's client area at a density: the system's frame and title
// bar measured at that density too.
SIZE Win32Form::FormWindowSize(UINT atDpi) const {
    RECT frame{0, 0, Scaled(form->ClientWidth, atDpi), Scaled(form->ClientHeight, atDpi)};
    if (Density().adjustWindowRectExForDpi) {
        Density().adjustWindowRectExForDpi(&frame, kFormStyle, FALSE, kFormExStyle, atDpi);
    } else {
        AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    }
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// The form's window takes its size at the current density; its top left corner stays.
void Win32Form::FitFormWindow() {
    const SIZE size = FormWindowSize(dpi);
    SetWindowPos(formWindow, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Font first: a label's and a list's place depend on it. The window order, which Tab walks,
// stays.
void Win32Form::PlaceControl(const Shown& entry) {
    const TControl& control = *entry.control;
    SendMessageW(entry.window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(&control)), FALSE);
    RECT place = control.Kind == ControlKind::Label
                     ? LabelPlace(static_cast<const TLabel&>(control))
                     : ScaledPlace(control);
    const int closedHeight = place.bottom - place.top;
    // A drop-down list's window is as tall as the list it drops.
    if (control.Kind == ControlKind::ComboBox) place.bottom += Scale(kDropDownRoom);
    SetWindowPos(entry.window, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (control.Kind == ControlKind::ComboBox) FitComboField(entry, closedHeight);
    if (control.Kind == ControlKind::RadioGroup) PlaceRadioButtons(entry, place);
}

// A label is laid out from its text in its own font, as a label sized to its caption is: as wide
// as the text when it is left-aligned (unless it keeps its designed width), and a whole line of
// the font high, grown about the middle the design gives it so that it stays on the line of the
// control it names. One that stands in front of its control on the same row ends at least
// kLabelGap (scaled) before it.
RECT Win32Form::LabelPlace(const TLabel& label) {
    RECT place = ScaledPlace(label);
    const SIZE extent = TextExtent(&label, label.Caption);
    if (label.Alignment == TextAlign::Left && label.AutoSize) {
        const TControl* named = label.FocusControl;
        const int32_t middle = label.Top + label.Height / 2;
        const bool inFrontOfNamed = named && named->Parent == label.Parent &&
                                    label.Left < named->Left && middle >= named->Top &&
                                    middle < named->Top + named->Height;
        if (inFrontOfNamed) {
            place.left =
                std::min<LONG>(place.left, ScaledPlace(*named).left - Scale(kLabelGap) - extent.cx);
        }
        place.right = place.left + extent.cx;
    }
    const int designedHeight = place.bottom - place.top;
    const int height = std::max<int>(designedHeight, extent.cy);
    place.top -= (height - designedHeight) / 2;
    place.bottom = place.top + height;
    return place;
}

// The closed list is as tall as its selection field and the frame around it, and the system's
// field for the font is taller than the design allows. The closed list follows the field pixel
// for pixel, but systems differ in the frame and even in what they count as the field (Wine adds
// two pixels to the height it is given), so the field is corrected by what the closed list still
// lacks or exceeds, twice at most. A field lower than a line of the font would cut its text: the
// list then stays taller.
void Win32Form::FitComboField(const Shown& entry, int closedHeight) {
    const HWND window = entry.window;
    constexpr auto kSelectionField = static_cast<WPARAM>(-1);
    const auto fieldHeight = [window] {
        return static_cast<int>(SendMessageW(window, CB_GETITEMHEIGHT, kSelectionField, 0));
    };
    const auto shownHeight = [window] {
        RECT bounds{};
        GetWindowRect(window, &bounds);
        return static_cast<int>(bounds.bottom - bounds.top);
    };
    const int lineHeight = TextExtent(entry.control, u"").cy;
    int asked = fieldHeight();
    for (int round = 0; round < 2 && shownHeight() != closedHeight; ++round) {
        asked += closedHeight - shownHeight();
        SendMessageW(window, CB_SETITEMHEIGHT, kSelectionField, asked);
    }
    if (fieldHeight() < lineHeight) {
        SendMessageW(window, CB_SETITEMHEIGHT, kSelectionField, lineHeight);
    }
}

// The buttons stand in columns below the caption, inside the frame.
void Win32Form::PlaceRadioButtons(const Shown& group, const RECT& frame) {
    const auto& radioGroup = static_cast<const TRadioGroup&>(*group.control);
    const auto count = static_cast<int>(group.buttons.size());
    const int columns = std::max(1, static_cast<int>(radioGroup.Columns));
    const int perColumn = std::max(1, (count + columns - 1) / columns);
    const int captionHeight = TextExtent(&radioGroup, u"").cy;
    const int buttonWidth = (frame.right - frame.left - Scale(10)) / columns;
    const int room = frame.bottom - frame.top - captionHeight - Scale(5);
    const int buttonHeight = room / perColumn;
    const int topMargin = captionHeight + Scale(1) + (room % perColumn) / 2;
    const HFONT font = FontFor(&radioGroup);
    for (int item = 0; item < count; ++item) {
        const HWND button = group.buttons[static_cast<size_t>(item)];
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowPos(button, nullptr, (item / perColumn) * buttonWidth + Scale(8),
                     (item % perColumn) * buttonHeight + topMargin, buttonWidth - Scale(8),
                     buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The icons at the sizes the system shows them at this density, made from the icon file's
// images; the ones they replace are destroyed once the window holds the new ones.
void Win32Form::SetIcons() {
    const auto load = [this](int widthIndex, int heightIndex) {
        return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                             SystemMetric(widthIndex, dpi),
                                             SystemMetric(heightIndex, dpi), 0));
    };
    const HICON oldSmall = smallIcon;
    const HICON oldBig = bigIcon;
    smallIcon = load(SM_CXSMICON, SM_CYSMICON);
    bigIcon = load(SM_CXICON, SM_CYICON);
    SendMessageW(formWindow, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    SendMessageW(formWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    if (oldSmall) DestroyIcon(oldSmall);
    if (oldBig) DestroyIcon(oldBig);
}

// ---- Model and screen in step ----

void Win32Form::ReadControls() {
    for (Shown& entry : shown) {
        switch (entry.control->Kind) {
        case ControlKind::Edit:
            // A single-line edit still holds a line break that reached it by WM_SETTEXT, or by a
            // paste (Wine cuts a pasted text at its first LF but lets a lone CR through): the
            // model takes the text up to it, as a paste of several lines gives the first.
            static_cast<TEdit*>(entry.control)->Text = FirstLine(WindowText(entry.window));
            break;
        case ControlKind::ComboBox:
            static_cast<TComboBox*>(entry.control)
                ->SetItemIndex(
                    static_cast<int32_t>(SendMessageW(entry.window, CB_GETCURSEL, 0, 0)));
            break;
        case ControlKind::CheckBox:
            static_cast<TCheckBox*>(entry.control)->Checked =
                SendMessageW(entry.window, BM_GETCHECK, 0, 0) == BST_CHECKED;
            break;
        case ControlKind::RadioGroup: {
            int32_t selected = -1;
            for (size_t button = 0; button < entry.buttons.size(); ++button) {
                if (SendMessageW(entry.buttons[button], BM_GETCHECK, 0, 0) == BST_CHECKED) {
                    selected = static_cast<int32_t>(button);
                }
            }
            static_cast<TRadioGroup*>(entry.control)->SetItemIndex(selected);
            break;
        }
        default:
            break;
        }
    }
}

void Win32Form::PushControls() {
    if (!formWindow) return; // the model alone holds the values until the windows are made
    // What the model puts on screen is no change of the user's: the notifications it raises are
    // not passed on as such.
    pushing = true;
    SetTextIfChanged(formWindow, form->Caption);
    for (Shown& entry : shown) {
        switch (entry.control->Kind) {
        case ControlKind::Label:
            SetLabelText(entry.window, entry.control->Caption, false);
            break;
        case ControlKind::CheckBox:
        case ControlKind::Button:
            SetTextIfChanged(entry.window, entry.control->Caption);
            break;
        case ControlKind::RadioGroup:
            if (WindowText(entry.window) != entry.control->Caption) {
                SetWindowTextW(entry.window, AsWide(entry.control->Caption));
                InvalidateRect(entry.window, nullptr, TRUE);
            }
            break;
        case ControlKind::Edit:
            SetTextIfChanged(entry.window, static_cast<TEdit*>(entry.control)->Text);
            break;
        case ControlKind::Memo:
            SetTextIfChanged(entry.window, JoinLines(static_cast<TMemo*>(entry.control)->Lines));
            break;
        default:
            break;
        }
        if (entry.control->Kind == ControlKind::ComboBox) {
            const auto& combo = *static_cast<TComboBox*>(entry.control);
            if (entry.items != combo.Items) {
                SendMessageW(entry.window, CB_RESETCONTENT, 0, 0);
                for (const auto& item : combo.Items) {
                    SendMessageW(entry.window, CB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>(AsWide(item)));
                }
                entry.items = combo.Items;
            }
            if (SendMessageW(entry.window, CB_GETCURSEL, 0, 0) != combo.ItemIndex()) {
                SendMessageW(entry.window, CB_SETCURSEL, static_cast<WPARAM>(combo.ItemIndex()), 0);
            }
        } else if (entry.control->Kind == ControlKind::CheckBox) {
            SendMessageW(
                entry.window, BM_SETCHECK,
                static_cast<TCheckBox*>(entry.control)->Checked ? BST_CHECKED : BST_UNCHECKED, 0);
        } else if (entry.control->Kind == ControlKind::RadioGroup) {
            const int32_t selected = static_cast<TRadioGroup*>(entry.control)->ItemIndex();
            for (size_t button = 0; button < entry.buttons.size(); ++button) {
                SendMessageW(entry.buttons[button], BM_SETCHECK,
                             static_cast<int32_t>(button) == selected ? BST_CHECKED : BST_UNCHECKED,
                             0);
            }
            PushRadioTabStop(entry);
        }
    }
    pushing = false;
}

// Tab enters a radio group at its checked button (the first when none is), as one stop.
void Win32Form::PushRadioTabStop(const Shown& group) {
    if (group.control->TabOrder < 0 || group.buttons.empty()) return;
    size_t stop = 0;
    for (size_t button = 0; button < group.buttons.size(); ++button) {
        if (SendMessageW(group.buttons[button], BM_GETCHECK, 0, 0) == BST_CHECKED) stop = button;
    }
    for (size_t button = 0; button < group.buttons.size(); ++button) {
        LONG_PTR style = GetWindowLongPtrW(group.buttons[button], GWL_STYLE);
        style =
            button == stop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongPtrW(group.buttons[button], GWL_STYLE, style);
    }
}

// ---- Running the handlers ----

void Win32Form::Invoke(void (TForm1::*handler)()) {
    ReadControls();
    ++handlerDepth;
    (form->*handler)();
    --handlerDepth;
    if (closed) return;
    PushControls();
    if (closeRequested && handlerDepth == 0) FinishClose();
}

void Win32Form::FinishClose() {
    if (closed) return;
    closed = true;
    ReadControls();
    ++handlerDepth;
    form->FormClose();
    --handlerDepth;
    if (formWindow) DestroyWindow(formWindow);
}

void Win32Form::OnCommand(int id, int code, HWND child) {
    if (closed || handlerDepth > 0) return;
    if (id == IDOK || id == IDCANCEL) {
        for (const Shown& entry : shown) {
            if (entry.control->Kind != ControlKind::Button) continue;
            const auto& button = *static_cast<const TButton*>(entry.control);
            if ((id == IDOK && button.Default) || (id == IDCANCEL && button.Cancel)) {
                child = entry.window;
                code = BN_CLICKED;
                break;
            }
        }
        if (id == IDCANCEL && !child) {
            FinishClose();
            return;
        }
    }
    const auto found = shownByWindow.find(child);
    if (found == shownByWindow.end()) return;
    const Shown& entry = shown[found->second];
    if (code == BN_CLICKED && entry.control == &form->Button1)
        Invoke(&TForm1::Button1Click);
    else if (code == BN_CLICKED && entry.control == &form->Button2)
        Invoke(&TForm1::Button2Click);
    else if (IsInputChange(*entry.control, code))
        OnInputChange(entry);
}

// A typed or pasted text, a list's new entry, a box ticked or a radio button chosen.
bool Win32Form::IsInputChange(const TControl& control, int code) {
    switch (control.Kind) {
    case ControlKind::Edit:
        return code == EN_CHANGE;
    case ControlKind::ComboBox:
        return code == CBN_SELCHANGE;
    case ControlKind::CheckBox:
    case ControlKind::RadioGroup:
        return code == BN_CLICKED;
    default:
        return false;
    }
}

// Only the user's changes, once the windows show the model: the texts and selections that
// creating the windows and showing the model's values put in raise the same notifications.
void Win32Form::OnInputChange(const Shown& entry) {
    if (entry.control->Kind == ControlKind::RadioGroup) PushRadioTabStop(entry);
    if (!modelShown || pushing) return;
    Invoke(&TForm1::InputChange);
}

int Win32Form::Run(TForm1& theForm, bool quick) {
    form = &theForm;
    INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common);
    RegisterClasses();

    form->Quick = quick;
    Invoke(&TForm1::FormShow);
    if (quick && !closed) Invoke(&TForm1::Button1Click);
    // Refused at show, or drawn without the dialog: no window was ever made.
    if (closed) return ExitStatus(false);
    if (!Realise()) return 1;
    if (!lastFocus) lastFocus = FirstTabStop();
    ShowWindow(formWindow, SW_SHOW);
    SetForegroundWindow(formWindow);
    ::SetFocus(lastFocus);

    MSG message{};
    HWND defaultShown = nullptr;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsWindow(formWindow) && IsDialogMessageW(formWindow, &message)) {
            // handled as a dialog key
        } else {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (closed || !IsWindow(formWindow)) continue;
        // A focused push button is the one Enter presses; show it with the default frame.
        const HWND focus = GetFocus();
        if (IsOurControl(focus)) lastFocus = focus;
        const HWND wantDefault = IsPushButton(focus) ? focus : nullptr;
        if (wantDefault != defaultShown) {
            for (const Shown& entry : shown) {
                if (entry.control->Kind != ControlKind::Button) continue;
                const bool isDefault = wantDefault ? entry.window == wantDefault
                                                   : static_cast<TButton*>(entry.control)->Default;
                SendMessageW(entry.window, BM_SETSTYLE,
                             isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
            }
            defaultShown = wantDefault;
        }
    }
    return ExitStatus(true);
}

int Win32Form::ExitStatus(bool dialogShown) const {
    if (form->OKflag) return form->AnswerWritten ? 0 : 1;
    // Cancelled in the dialog; or closed before it opened, by a refusal at show.
    return dialogShown ? 0 : 1;
}

bool Win32Form::Realise() {
    CreateFormWindow();
    if (!formWindow) return false;
    CreateControls(nullptr, formWindow);
    LayOut(WindowDpi(formWindow));
    FitFormWindow();
    PushControls();
    modelShown = true;
    if (placeWanted) MoveForm(wantedPlace.x, wantedPlace.y);
    if (wantedFocus) SetFocus(*wantedFocus);
    return true;
}

HWND Win32Form::FirstTabStop() const {
    return GetNextDlgTabItem(formWindow, nullptr, FALSE);
}

bool Win32Form::IsOurControl(HWND window) const {
    return window && shownByWindow.count(window) > 0;
}

// ---- Window procedures ----

LRESULT CALLBACK Win32Form::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    return self->HandleFormMessage(window, message, wParam, lParam);
}

LRESULT Win32Form::ControlColor(HDC dc, HWND child) {
    const auto found = shownByWindow.find(child);
    if (found == shownByWindow.end()) return 0;
    const TControl* control = shown[found->second].control;
    // Inputs keep the window colour of the system unless given their own; only the form, the
    // panels and what stands on them take the parent's colour.
    const bool input = control->Kind == ControlKind::Edit || control->Kind == ControlKind::ComboBox;
    if (input && control->Color == -1) return 0;
    if (control->Kind == ControlKind::Label && control->Color == -1) {
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
    }
    const COLORREF color = ColorOf(control);
    SetBkColor(dc, color);
    return reinterpret_cast<LRESULT>(BrushFor(color));
}

LRESULT Win32Form::HandleFormMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client,
                 BrushFor(static_cast<COLORREF>(form->Color)));
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
        if (const LRESULT brush =
                ControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))) {
            return brush;
        }
        break;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case DM_GETDEFID: {
        // Enter presses the focused push button, otherwise the default one.
        const HWND focus = GetFocus();
        if (IsOurControl(focus) && IsPushButton(focus)) {
            return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
        }
        return MAKELRESULT(IDOK, DC_HASDEFID);
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (IsOurControl(focus)) lastFocus = focus;
        } else if (!HIWORD(wParam)) {
            ::SetFocus(lastFocus && IsWindow(lastFocus) ? lastFocus : FirstTabStop());
        }
        return 0;
    case WM_SETFOCUS:
        ::SetFocus(lastFocus && IsWindow(lastFocus) ? lastFocus : FirstTabStop());
        return 0;
    case WM_GETDPISCALEDSIZE: {
        // Moving to a monitor of another density: the size there, exactly, not the present one
        // stretched.
        *reinterpret_cast<SIZE*>(lParam) = FormWindowSize(static_cast<UINT>(wParam));
        return TRUE;
    }
    case WM_DPICHANGED:
        // Dragged onto a monitor of another density, or the monitor's scaling changed: the form
        // lays itself out again and takes the place the system suggests. A density the form
        // already has (MoveForm lays it out before it moves there) changes nothing.
        if (HIWORD(wParam) != dpi) {
            LayOut(HIWORD(wParam));
            const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, suggested.left, suggested.top,
                         suggested.right - suggested.left, suggested.bottom - suggested.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    case WM_CLOSE:
        // The close box: close at once, or after the running handler when one runs.
        if (handlerDepth > 0)
            closeRequested = true;
        else
            FinishClose();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Panels are flat, in their colour alone, as the form around them: a raised edge would stand as
// a lone dark line at the right of the main panel, broken by the status line across it. They keep
// the font they are given, as controls do, and pass their children's notifications to the form.
LRESULT CALLBACK Win32Form::PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        const auto brush = reinterpret_cast<HBRUSH>(GetWindowLongPtrW(window, kBrushSlot));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_SETFONT:
        SetWindowLongPtrW(window, kFontSlot, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrW(window, kFontSlot);
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return SendMessageW(GetAncestor(window, GA_ROOT), message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// A radio group: its colour, an etched frame and the caption set into the frame's top edge.
LRESULT CALLBACK Win32Form::GroupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return PanelProc(window, message, wParam, lParam);
    const auto* self = reinterpret_cast<const Win32Form*>(
        GetWindowLongPtrW(GetAncestor(window, GA_ROOT), GWLP_USERDATA));
    const auto scale = [self](int designPixels) {
        return self ? self->Scale(designPixels) : designPixels;
    };
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    const auto brush = reinterpret_cast<HBRUSH>(GetWindowLongPtrW(window, kBrushSlot));
    const HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HFONT>(GetWindowLongPtrW(window, kFontSlot)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT frame{};
    GetClientRect(window, &frame);
    frame.top += metrics.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::u16string caption = WindowText(window);
    if (!caption.empty()) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, AsWide(caption), static_cast<int>(caption.size()), &extent);
        RECT text{scale(6), 0, scale(6) + extent.cx + scale(4), metrics.tmHeight};
        FillRect(dc, &text, brush);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        TextOutW(dc, scale(8), 0, AsWide(caption), static_cast<int>(caption.size()));
    }
    SelectObject(dc, oldFont);
    EndPaint(window, &paint);
    return 0;
}

// The text's width in the control's font, and the height of a whole line of that font.
SIZE Win32Form::TextExtent(const TControl* control, const std::u16string& text) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, FontFor(control));
    SIZE extent{};
    GetTextExtentPoint32W(dc, AsWide(text), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    extent.cy = std::max<LONG>(extent.cy, metrics.tmHeight);
    return extent;
}

// The memo is for reading only: it never takes the focus, so clicks in it are ignored and the
// focus goes back where it came from; its scroll bar still works.
LRESULT CALLBACK Win32Form::MemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_CONTEXTMENU:
        return 0;
    case WM_SETFOCUS: {
        const auto previous = reinterpret_cast<HWND>(wParam);
        if (previous && IsWindow(previous) && previous != window) ::SetFocus(previous);
        return 0;
    }
    default:
        return CallWindowProcW(original, window, message, wParam, lParam);
    }
}

// ---- What the handlers ask of the screen ----

void Win32Form::ShowMessage(const std::u16string& text) {
    const HWND owner = formWindow && IsWindowVisible(formWindow) ? formWindow : nullptr;
    MessageBoxW(owner, AsWide(text), AsWide(applicationTitle),
                MB_OK | MB_SETFOREGROUND | (owner ? 0 : MB_TASKMODAL));
}

int Win32Form::ShowCentredBox(const std::u16string& text, UINT buttonsAndIcon) {
    const HWND owner = formWindow && IsWindowVisible(formWindow) ? formWindow : nullptr;
    const HMONITOR monitor = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                                   : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    centreArea = WorkAreaOf(monitor);
    centreNextBox = true;
    const HHOOK hook = SetWindowsHookExW(WH_CBT, CentreBoxHook, nullptr, GetCurrentThreadId());
    const int pressed = MessageBoxW(owner, AsWide(text), kConfirmationCaption,
                                    buttonsAndIcon | MB_SETFOREGROUND | (owner ? 0 : MB_TASKMODAL));
    if (hook) UnhookWindowsHookEx(hook);
    centreNextBox = false;
    return pressed;
}

void Win32Form::ShowConfirmation(const std::u16string& text) {
    ShowCentredBox(text, MB_OK | MB_ICONINFORMATION);
}

bool Win32Form::AskYesNo(const std::u16string& text) {
    return ShowCentredBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void Win32Form::SetFocus(TControl& control) {
    if (!formWindow) {
        wantedFocus = &control;
        return;
    }
    const auto found = shownByControl.find(&control);
    if (found == shownByControl.end()) return;
    const Shown& entry = shown[found->second];
    HWND target = entry.window;
    if (!entry.buttons.empty()) {
        target = entry.buttons.front();
        for (HWND button : entry.buttons) {
            if (SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) target = button;
        }
    }
    if (control.Kind == ControlKind::Edit) SendMessageW(target, EM_SETSEL, 0, -1);
    lastFocus = target;
    if (IsWindowVisible(formWindow)) ::SetFocus(target);
}

void Win32Form::Close() {
    closeRequested = true;
}

// Without windows (a quick run), the place FormShow chose: the stored one, as it was read.
int32_t Win32Form::FormLeft() {
    if (!formWindow) return wantedPlace.x;
    RECT bounds{};
    GetWindowRect(formWindow, &bounds);
    return bounds.left;
}

int32_t Win32Form::FormTop() {
    if (!formWindow) return wantedPlace.y;
    RECT bounds{};
    GetWindowRect(formWindow, &bounds);
    return bounds.top;
}

// A stored position from another screen set-up may lie where nobody can reach the title bar;
// such a position is moved onto the nearest monitor's work area instead.
// The position is in screen pixels, whatever the density; on a monitor of another density than
// the one the form is laid out for, it takes that monitor's density and size first.
void Win32Form::MoveForm(int32_t left, int32_t top) {
    if (!formWindow) {
        placeWanted = true;
        wantedPlace = {left, top};
        return;
    }
    RECT current{};
    GetWindowRect(formWindow, &current);
    RECT wanted{left, top, left + current.right - current.left, top + current.bottom - current.top};
    const UINT wantedDpi = MonitorDpi(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST));
    if (wantedDpi != dpi) {
        LayOut(wantedDpi);
        FitFormWindow();
        GetWindowRect(formWindow, &current);
    }
    const int width = current.right - current.left;
    const int height = current.bottom - current.top;
    wanted = {left, top, left + width, top + height};

    POINT clientOrigin{0, 0};
    ClientToScreen(formWindow, &clientOrigin);
    const int titleHeight = std::max<int>(1, clientOrigin.y - current.top);
    TitleBarSearch search{{wanted.left, wanted.top, wanted.right, wanted.top + titleHeight},
                          Scale(kMinTitleGrip)};
    EnumDisplayMonitors(nullptr, nullptr, CheckMonitor, reinterpret_cast<LPARAM>(&search));
    if (!search.reachable) {
        const RECT work = WorkAreaOf(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST));
        left = std::max<int>(work.left, std::min<int>(left, work.right - width));
        top = std::max<int>(work.top, std::min<int>(top, work.bottom - height));
    }
    SetWindowPos(formWindow, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Form::RepaintLabel(TLabel& label) {
    const auto found = shownByControl.find(&label);
    if (found == shownByControl.end()) return;
    SetLabelText(shown[found->second].window, label.Caption, true);
}

} // namespace win32
