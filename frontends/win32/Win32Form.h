// The real dialog: realises TForm1's form model as Win32 windows, keeps model and screen in step
// and drives the form's handlers.
#pragma once

#include "app/Unit1.h"
#include "platform/FormModel.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace win32 {

using platform::FormHost;
using platform::TControl;
using platform::TLabel;

class Win32Form final : public FormHost {
  public:
    // applicationTitle captions the plain message boxes, as an application's own boxes are.
    Win32Form(HINSTANCE instance, std::u16string applicationTitle);
    ~Win32Form() override;
    Win32Form(const Win32Form&) = delete;
    Win32Form& operator=(const Win32Form&) = delete;

    // Runs FormShow, then creates the windows of the form, shows the dialog and runs the event
    // loop until the form has closed. FormShow runs before any window exists: a refusal at show
    // brings up its box alone. Quick: OK is pressed on the options FormShow loaded, without
    // showing the dialog; only when a check fails does the dialog open after the check's message,
    // focused on the input it names. Returns the program's exit code, that of the console
    // programs: 0 when the answer was written or the dialog was cancelled, 1 when nothing was
    // written (a refusal at show or after OK, a file that could not be written).
    int Run(TForm1& form, bool quick = false);

    void ShowMessage(const std::u16string& text) override;
    void ShowConfirmation(const std::u16string& text) override;
    bool AskYesNo(const std::u16string& text) override;
    void SetFocus(TControl& control) override;
    void Close() override;
    int32_t FormLeft() override;
    int32_t FormTop() override;
    void MoveForm(int32_t left, int32_t top) override;
    void RepaintLabel(TLabel& label) override;

  private:
    // What the screen shows for one control of the model.
    struct Shown {
        TControl* control = nullptr;
        HWND window = nullptr;             // the control itself (the frame of a radio group)
        std::vector<HWND> buttons;         // radio buttons of a radio group
        std::vector<std::u16string> items; // entries last put into a drop-down list
    };

    HINSTANCE instance;
    std::u16string applicationTitle;
    TForm1* form = nullptr;
    HWND formWindow = nullptr;
    HWND lastFocus = nullptr;
    UINT dpi = 96; // the density the windows are laid out for
    HICON smallIcon = nullptr, bigIcon = nullptr;
    bool closeRequested = false;
    bool closed = false;
    // The windows show the model's values; while `pushing` the model is putting them there.
    bool modelShown = false;
    bool pushing = false;
    // What the handlers asked of the screen before the windows were made: the place FormShow
    // moved the form to, which FormLeft and FormTop answer until then, and the input to focus.
    bool placeWanted = false;
    POINT wantedPlace{};
    TControl* wantedFocus = nullptr;
    int handlerDepth = 0;
    std::vector<Shown> shown;
    std::map<HWND, size_t> shownByWindow;
    std::map<const TControl*, size_t> shownByControl;
    std::map<std::pair<std::u16string, int32_t>, HFONT> fonts; // at the current density
    std::map<COLORREF, HBRUSH> brushes;

    // A message box centred on the screen, with these buttons and icon; the button pressed.
    int ShowCentredBox(const std::u16string& text, UINT buttonsAndIcon);
    static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK GroupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFormMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // A child window to create: class, styles, caption, id. Its place and font come with the
    // layout.
    struct ChildWindow {
        const wchar_t* className = L"";
        DWORD style = 0;
        DWORD exStyle = 0;
        std::u16string text;
        int id = 0;
    };

    void RegisterClasses();
    // Makes the windows of the form, lays them out, shows the model in them and applies the place
    // and the focus the handlers asked for; the form stays hidden. False when there is no window.
    bool Realise();
    void CreateFormWindow();
    void CreateControls(TControl* parent, HWND parentWindow);
    void CreateControl(TControl& control, HWND parentWindow);
    static DWORD TabStopOf(const TControl& control);
    static ChildWindow ChildOf(const TControl& control, const wchar_t* className, DWORD style,
                               int id);
    HWND CreateChild(const TControl& control, HWND parentWindow, const ChildWindow& child);
    HWND CreatePanel(const TControl& panel, HWND parentWindow, int id);
    HWND CreateLabel(const TLabel& label, HWND parentWindow, int id);
    HWND CreateEdit(const platform::TEdit& edit, HWND parentWindow, int id);
    HWND CreateComboBox(const TControl& combo, HWND parentWindow, int id);
    HWND CreateRadioGroup(const platform::TRadioGroup& group, HWND parentWindow, int id,
                          Shown& shownGroup);
    HWND CreateMemo(const platform::TMemo& memo, HWND parentWindow, int id);
    HWND CreateButton(const platform::TButton& button, HWND parentWindow, int id);

    // Lays the form out again for a screen of the given dots per inch: every place, size and
    // font of the design (which is in the pixels of a 96-dpi screen) multiplied by dpi / 96.
    // The first layout and every change of density take this one path; the old fonts and icons
    // are deleted once the windows hold the new ones. The form's own size is left to the caller.
    void LayOut(UINT newDpi);
    int Scale(int designPixels) const;
    RECT ScaledPlace(const TControl& control) const;
    SIZE FormWindowSize(UINT atDpi) const;
    void FitFormWindow();
    void PlaceControl(const Shown& entry);
    RECT LabelPlace(const TLabel& label);
    void FitComboField(const Shown& entry, int closedHeight);
    void PlaceRadioButtons(const Shown& group, const RECT& frame);
    void SetIcons();
    HFONT FontFor(const TControl* control);
    HBRUSH BrushFor(COLORREF color);
    SIZE TextExtent(const TControl* control, const std::u16string& text);
    COLORREF ColorOf(const TControl* control) const;
    LRESULT ControlColor(HDC dc, HWND child);

    void ReadControls();
    void PushControls();
    void PushRadioTabStop(const Shown& group);
    void Invoke(void (TForm1::*handler)());
    void FinishClose();
    // Run's result once the form has closed; `dialogShown`: the dialog's window was shown.
    int ExitStatus(bool dialogShown) const;
    void OnCommand(int id, int code, HWND child);
    static bool IsInputChange(const TControl& control, int code);
    void OnInputChange(const Shown& entry);
    HWND FirstTabStop() const;
    bool IsOurControl(HWND window) const;
};

} // namespace win32
