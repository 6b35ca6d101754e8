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
// A title bar counts as reachable when at least this much of it lies in some work area.
constexpr int kMinTitleGrip = 48;
constexpr wchar_t kConfirmationCaption[] = L"確認";

const wchar_t* W(const std::u16string& text) {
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
    if (WindowText(window) != text) SetWindowTextW(window, W(text));
}

std::u16string JoinLines(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += u"\r\n";
        text += lines[i];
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
            RECT r{};
            GetWindowRect(box, &r);
            const int left = (centreArea.left + centreArea.right - (r.right - r.left)) / 2;
            const int top = (centreArea.top + centreArea.bottom - (r.bottom - r.top)) / 2;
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
    bool reachable = false;
};

BOOL CALLBACK CheckMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& search = *reinterpret_cast<TitleBarSearch*>(data);
    const RECT work = WorkAreaOf(monitor);
    RECT common{};
    if (IntersectRect(&common, &search.titleBar, &work)) {
        const int titleWidth = search.titleBar.right - search.titleBar.left;
        const int titleHeight = search.titleBar.bottom - search.titleBar.top;
        if (common.right - common.left >= std::min(kMinTitleGrip, titleWidth) &&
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
}

// ---- Creating the windows ----

void Win32Form::RegisterClasses() {
    WNDCLASSEXW formClass{};
    formClass.cbSize = sizeof formClass;
    formClass.lpfnWndProc = FormProc;
    formClass.hInstance = instance;
    formClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    formClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), 0));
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

void Win32Form::CreateFormWindow() {
    constexpr DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    constexpr DWORD exStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, form->ClientWidth, form->ClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Until FormShow moves it, the form waits hidden in the middle of the primary work area.
    const RECT work = WorkAreaOf(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
    formWindow = CreateWindowExW(
        exStyle, kFormClass, W(form->Caption), style, (work.left + work.right - width) / 2,
        (work.top + work.bottom - height) / 2, width, height, nullptr, nullptr, instance, this);
}

HFONT Win32Form::FontFor(const TControl* control) {
    std::u16string name;
    int32_t height = 0;
    for (const TControl* c = control; c; c = c->Parent) {
        if (name.empty()) name = c->Font.Name;
        if (height == 0) height = c->Font.Height;
    }
    if (name.empty()) name = form->Font.Name;
    if (height == 0) height = form->Font.Height;
    auto& font = fonts[{name, height}];
    if (!font) {
        font = CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, W(name));
    }
    return font;
}

HBRUSH Win32Form::BrushFor(COLORREF color) {
    auto& brush = brushes[color];
    if (!brush) brush = CreateSolidBrush(color);
    return brush;
}

COLORREF Win32Form::ColorOf(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent) {
        if (c->Color != -1) return static_cast<COLORREF>(c->Color);
    }
    return static_cast<COLORREF>(form->Color);
}

// Children in the order of their tab positions, the others after them in creation order: the
// window order is the order that Tab walks.
void Win32Form::CreateControls(TControl* parent, HWND parentWindow) {
    std::vector<TControl*> children;
    for (TControl* c : form->Controls) {
        if (c->Parent == parent) children.push_back(c);
    }
    std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
        const int32_t orderA = a->TabOrder < 0 ? INT32_MAX : a->TabOrder;
        const int32_t orderB = b->TabOrder < 0 ? INT32_MAX : b->TabOrder;
        return orderA < orderB;
    });
    for (TControl* c : children) {
        CreateControl(*c, parentWindow);
        if (c->Kind == ControlKind::Panel) CreateControls(c, shown[shownByControl[c]].window);
    }
}

void Win32Form::CreateControl(TControl& control, HWND parentWindow) {
    const size_t index = shown.size();
    shown.emplace_back();
    shown.back().control = &control;
    shownByControl[&control] = index;
    auto id = static_cast<int>(kFirstControlId + 16 * index);
    const DWORD tabStop = control.TabOrder >= 0 ? WS_TABSTOP : 0;
    // Every control starts a group; only the buttons of a radio group share one.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP;
    DWORD exStyle = 0;
    const wchar_t* className = L"";
    std::u16string text = control.Caption;
    int width = control.Width;
    int height = control.Height;

    switch (control.Kind) {
    case ControlKind::Panel:
        className = kPanelClass;
        exStyle = WS_EX_CONTROLPARENT;
        style |= WS_CLIPCHILDREN;
        text.clear();
        break;
    case ControlKind::Label: {
        const auto& label = static_cast<const TLabel&>(control);
        className = L"STATIC";
        // A left-aligned label grows to its text, as a label sized to its caption does.
        if (label.Alignment == TextAlign::Left) width = std::max(width, TextWidth(&control, text));
        style |= SS_NOPREFIX | (label.Alignment == TextAlign::Center  ? SS_CENTER
                                : label.Alignment == TextAlign::Right ? SS_RIGHT
                                                                      : SS_LEFTNOWORDWRAP);
        break;
    }
    case ControlKind::Edit:
        className = L"EDIT";
        style |= tabStop | ES_AUTOHSCROLL;
        exStyle = WS_EX_CLIENTEDGE;
        text = static_cast<const TEdit&>(control).Text;
        break;
    case ControlKind::ComboBox:
        className = L"COMBOBOX";
        style |= tabStop | CBS_DROPDOWNLIST | WS_VSCROLL;
        height += kDropDownRoom;
        text.clear();
        break;
    case ControlKind::CheckBox:
        className = L"BUTTON";
        style |= tabStop | BS_AUTOCHECKBOX;
        break;
    case ControlKind::RadioGroup:
        // A window of its own holds the buttons, so that no sibling overlaps them.
        className = kGroupClass;
        exStyle = WS_EX_CONTROLPARENT;
        break;
    case ControlKind::Memo: {
        const auto& memo = static_cast<const TMemo&>(control);
        className = L"EDIT";
        style |= ES_MULTILINE | ES_AUTOVSCROLL | (memo.TabStop ? tabStop : 0);
        if (memo.ReadOnly) style |= ES_READONLY;
        if (memo.VerticalScrollBar) style |= WS_VSCROLL;
        if (!memo.WordWrap) style |= ES_AUTOHSCROLL;
        exStyle = WS_EX_CLIENTEDGE;
        text = JoinLines(memo.Lines);
        break;
    }
    case ControlKind::Button: {
        const auto& button = static_cast<const TButton&>(control);
        className = L"BUTTON";
        style |= tabStop | (button.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (button.Default)
            id = IDOK;
        else if (button.Cancel)
            id = IDCANCEL;
        break;
    }
    }

    const HWND window = CreateWindowExW(
        exStyle, className, W(text), style, control.Left, control.Top, width, height, parentWindow,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    shown[index].window = window;
    shownByWindow[window] = index;
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(&control)), FALSE);
    if (control.ImeOff) ImmAssociateContext(window, nullptr);

    switch (control.Kind) {
    case ControlKind::Panel:
        SetWindowLongPtrW(window, kBrushSlot,
                          reinterpret_cast<LONG_PTR>(BrushFor(ColorOf(&control))));
        break;
    case ControlKind::Edit: {
        const int32_t limit = static_cast<const TEdit&>(control).MaxLength;
        if (limit > 0) SendMessageW(window, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
        break;
    }
    case ControlKind::Memo:
        if (!static_cast<const TMemo&>(control).TabStop) {
            SetWindowLongPtrW(
                window, GWLP_USERDATA,
                SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MemoProc)));
        }
        break;
    case ControlKind::RadioGroup: {
        // The buttons are laid out in columns below the caption, inside the frame.
        SetWindowLongPtrW(window, kBrushSlot,
                          reinterpret_cast<LONG_PTR>(BrushFor(ColorOf(&control))));
        SetWindowLongPtrW(window, kFontSlot, reinterpret_cast<LONG_PTR>(FontFor(&control)));
        const auto& group = static_cast<const TRadioGroup&>(control);
        const auto count = static_cast<int>(group.Items.size());
        const int columns = std::max(1, static_cast<int>(group.Columns));
        const int perColumn = std::max(1, (count + columns - 1) / columns);
        TEXTMETRICW metrics{};
        const HDC dc = GetDC(window);
        const HGDIOBJ old = SelectObject(dc, FontFor(&control));
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        const int buttonWidth = (control.Width - 10) / columns;
        const int room = control.Height - metrics.tmHeight - 5;
        const int buttonHeight = room / perColumn;
        const int topMargin = metrics.tmHeight + 1 + (room % perColumn) / 2;
        for (int i = 0; i < count; ++i) {
            const DWORD buttonStyle =
                WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0) | tabStop;
            const HWND button = CreateWindowExW(
                0, L"BUTTON", W(group.Items[static_cast<size_t>(i)]), buttonStyle,
                (i / perColumn) * buttonWidth + 8, (i % perColumn) * buttonHeight + topMargin,
                buttonWidth - 8, buttonHeight, window,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id + 1 + i)), instance, nullptr);
            SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(&control)), FALSE);
            if (control.ImeOff) ImmAssociateContext(button, nullptr);
            shown[index].buttons.push_back(button);
            shownByWindow[button] = index;
        }
        break;
    }
    default:
        break;
    }
}

// ---- Model and screen in step ----

void Win32Form::ReadControls() {
    for (Shown& s : shown) {
        switch (s.control->Kind) {
        case ControlKind::Edit:
            static_cast<TEdit*>(s.control)->Text = WindowText(s.window);
            break;
        case ControlKind::ComboBox:
            static_cast<TComboBox*>(s.control)->SetItemIndex(
                static_cast<int32_t>(SendMessageW(s.window, CB_GETCURSEL, 0, 0)));
            break;
        case ControlKind::CheckBox:
            static_cast<TCheckBox*>(s.control)->Checked =
                SendMessageW(s.window, BM_GETCHECK, 0, 0) == BST_CHECKED;
            break;
        case ControlKind::RadioGroup: {
            int32_t selected = -1;
            for (size_t i = 0; i < s.buttons.size(); ++i) {
                if (SendMessageW(s.buttons[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
                    selected = static_cast<int32_t>(i);
                }
            }
            static_cast<TRadioGroup*>(s.control)->SetItemIndex(selected);
            break;
        }
        default:
            break;
        }
    }
}

void Win32Form::PushControls() {
    SetTextIfChanged(formWindow, form->Caption);
    for (Shown& s : shown) {
        switch (s.control->Kind) {
        case ControlKind::Label:
        case ControlKind::CheckBox:
        case ControlKind::Button:
            SetTextIfChanged(s.window, s.control->Caption);
            break;
        case ControlKind::RadioGroup:
            if (WindowText(s.window) != s.control->Caption) {
                SetWindowTextW(s.window, W(s.control->Caption));
                InvalidateRect(s.window, nullptr, TRUE);
            }
            break;
        case ControlKind::Edit:
            SetTextIfChanged(s.window, static_cast<TEdit*>(s.control)->Text);
            break;
        case ControlKind::Memo:
            SetTextIfChanged(s.window, JoinLines(static_cast<TMemo*>(s.control)->Lines));
            break;
        default:
            break;
        }
        if (s.control->Kind == ControlKind::ComboBox) {
            const auto& combo = *static_cast<TComboBox*>(s.control);
            if (s.items != combo.Items) {
                SendMessageW(s.window, CB_RESETCONTENT, 0, 0);
                for (const auto& item : combo.Items) {
                    SendMessageW(s.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(item)));
                }
                s.items = combo.Items;
            }
            if (SendMessageW(s.window, CB_GETCURSEL, 0, 0) != combo.ItemIndex()) {
                SendMessageW(s.window, CB_SETCURSEL, static_cast<WPARAM>(combo.ItemIndex()), 0);
            }
        } else if (s.control->Kind == ControlKind::CheckBox) {
            SendMessageW(s.window, BM_SETCHECK,
                         static_cast<TCheckBox*>(s.control)->Checked ? BST_CHECKED : BST_UNCHECKED,
                         0);
        } else if (s.control->Kind == ControlKind::RadioGroup) {
            const int32_t selected = static_cast<TRadioGroup*>(s.control)->ItemIndex();
            for (size_t i = 0; i < s.buttons.size(); ++i) {
                SendMessageW(s.buttons[i], BM_SETCHECK,
                             static_cast<int32_t>(i) == selected ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            PushRadioTabStop(s);
        }
    }
}

// Tab enters a radio group at its checked button (the first when none is), as one stop.
void Win32Form::PushRadioTabStop(const Shown& group) {
    if (group.control->TabOrder < 0 || group.buttons.empty()) return;
    size_t stop = 0;
    for (size_t i = 0; i < group.buttons.size(); ++i) {
        if (SendMessageW(group.buttons[i], BM_GETCHECK, 0, 0) == BST_CHECKED) stop = i;
    }
    for (size_t i = 0; i < group.buttons.size(); ++i) {
        LONG_PTR style = GetWindowLongPtrW(group.buttons[i], GWL_STYLE);
        style = i == stop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongPtrW(group.buttons[i], GWL_STYLE, style);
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
    DestroyWindow(formWindow);
}

void Win32Form::OnCommand(int id, int code, HWND child) {
    if (closed || handlerDepth > 0) return;
    if (id == IDOK || id == IDCANCEL) {
        for (const Shown& s : shown) {
            if (s.control->Kind != ControlKind::Button) continue;
            const auto& button = *static_cast<const TButton*>(s.control);
            if ((id == IDOK && button.Default) || (id == IDCANCEL && button.Cancel)) {
                child = s.window;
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
    if (found == shownByWindow.end() || code != BN_CLICKED) return;
    const Shown& s = shown[found->second];
    if (s.control == &form->Button1)
        Invoke(&TForm1::Button1Click);
    else if (s.control == &form->Button2)
        Invoke(&TForm1::Button2Click);
    else if (s.control->Kind == ControlKind::RadioGroup)
        PushRadioTabStop(s);
}

int Win32Form::Run(TForm1& theForm) {
    form = &theForm;
    INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common);
    RegisterClasses();
    CreateFormWindow();
    if (!formWindow) return 1;
    SendMessageW(formWindow, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(nullptr)), FALSE);
    CreateControls(nullptr, formWindow);
    PushControls();

    Invoke(&TForm1::FormShow);
    if (!closed) {
        if (!lastFocus) lastFocus = FirstTabStop();
        ShowWindow(formWindow, SW_SHOW);
        SetForegroundWindow(formWindow);
        ::SetFocus(lastFocus);
    }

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
            for (const Shown& s : shown) {
                if (s.control->Kind != ControlKind::Button) continue;
                const bool isDefault = wantDefault ? s.window == wantDefault
                                                   : static_cast<TButton*>(s.control)->Default;
                SendMessageW(s.window, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                             TRUE);
            }
            defaultShown = wantDefault;
        }
    }
    return 0;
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

// Panels paint their colour and a raised edge and pass their children's notifications to the form.
LRESULT CALLBACK Win32Form::PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        const auto brush = reinterpret_cast<HBRUSH>(GetWindowLongPtrW(window, kBrushSlot));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        DrawEdge(dc, &client, BDR_RAISEDOUTER, BF_RECT);
        EndPaint(window, &paint);
        return 0;
    }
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
        GetTextExtentPoint32W(dc, W(caption), static_cast<int>(caption.size()), &extent);
        RECT text{6, 0, 6 + extent.cx + 4, metrics.tmHeight};
        FillRect(dc, &text, brush);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        TextOutW(dc, 8, 0, W(caption), static_cast<int>(caption.size()));
    }
    SelectObject(dc, oldFont);
    EndPaint(window, &paint);
    return 0;
}

int Win32Form::TextWidth(const TControl* control, const std::u16string& text) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, FontFor(control));
    SIZE extent{};
    GetTextExtentPoint32W(dc, W(text), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return extent.cx;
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
    MessageBoxW(owner, W(text), W(applicationTitle),
                MB_OK | MB_SETFOREGROUND | (owner ? 0 : MB_TASKMODAL));
}

void Win32Form::ShowConfirmation(const std::u16string& text) {
    const HWND owner = formWindow && IsWindowVisible(formWindow) ? formWindow : nullptr;
    const HMONITOR monitor = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                                   : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    centreArea = WorkAreaOf(monitor);
    centreNextBox = true;
    const HHOOK hook = SetWindowsHookExW(WH_CBT, CentreBoxHook, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, W(text), kConfirmationCaption,
                MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND | (owner ? 0 : MB_TASKMODAL));
    if (hook) UnhookWindowsHookEx(hook);
    centreNextBox = false;
}

void Win32Form::SetFocus(TControl& control) {
    const auto found = shownByControl.find(&control);
    if (found == shownByControl.end()) return;
    const Shown& s = shown[found->second];
    HWND target = s.window;
    if (!s.buttons.empty()) {
        target = s.buttons.front();
        for (HWND button : s.buttons) {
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

int32_t Win32Form::FormLeft() {
    RECT r{};
    GetWindowRect(formWindow, &r);
    return r.left;
}

int32_t Win32Form::FormTop() {
    RECT r{};
    GetWindowRect(formWindow, &r);
    return r.top;
}

// A stored position from another screen set-up may lie where nobody can reach the title bar;
// such a position is moved onto the nearest monitor's work area instead.
void Win32Form::MoveForm(int32_t left, int32_t top) {
    RECT current{};
    GetWindowRect(formWindow, &current);
    const int width = current.right - current.left;
    const int height = current.bottom - current.top;
    RECT wanted{left, top, left + width, top + height};

    POINT clientOrigin{0, 0};
    ClientToScreen(formWindow, &clientOrigin);
    const int titleHeight = std::max<int>(1, clientOrigin.y - current.top);
    TitleBarSearch search{{wanted.left, wanted.top, wanted.right, wanted.top + titleHeight}};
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
    const HWND window = shown[found->second].window;
    SetTextIfChanged(window, label.Caption);
    UpdateWindow(window);
}

} // namespace win32
