// The form model: a dialog described as data, the way a form designer stores it, plus FormHost,
// what an event handler may ask of the screen. Front ends (the real Win32 dialog, the console
// kz38, the tests' recording host) realise the model and call the handlers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ControlKind { Panel, Label, Edit, ComboBox, CheckBox, RadioGroup, Memo, Button };

struct FontSpec {
    std::u16string Name; // empty: the parent's font
    int32_t Height = 0;  // character height in pixels; 0: the parent's
};

enum class TextAlign { Left, Center, Right };
enum class PanelAlign { None, Bottom, Client };

// What every control has. Positions are pixels inside the parent (the form's client area for
// panels). Colour -1 means the parent's colour; colours are packed red + 256 green + 65536 blue.
class TControl {
  public:
    TControl(ControlKind kind, std::u16string name) : Kind(kind), Name(std::move(name)) {}
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const ControlKind Kind;
    const std::u16string Name;
    TControl* Parent = nullptr;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    std::u16string Caption;
    int32_t TabOrder = -1; // position in the tab order, 0 first; -1 not a tab stop
    bool ImeOff = false;   // the input method editor is switched off for this input
    FontSpec Font;
    int32_t Color = -1;
};

class TPanel : public TControl {
  public:
    explicit TPanel(std::u16string name) : TControl(ControlKind::Panel, std::move(name)) {}
    PanelAlign Align = PanelAlign::None;
};

class TLabel : public TControl {
  public:
    explicit TLabel(std::u16string name) : TControl(ControlKind::Label, std::move(name)) {}
    TextAlign Alignment = TextAlign::Left;
    // As wide as its text (a left-aligned label); otherwise the designed width, in which a
    // longer text ends in an ellipsis.
    bool AutoSize = true;
    // The control this label describes (for front ends that tie labels to inputs); may be null.
    TControl* FocusControl = nullptr;
};

// A single-line edit. MaxLength limits what the user types; texts put in by code are kept whole.
class TEdit : public TControl {
  public:
    explicit TEdit(std::u16string name) : TControl(ControlKind::Edit, std::move(name)) {}
    std::u16string Text;
    int32_t MaxLength = 0; // 0: no limit
};

// A fixed drop-down list: the user picks an entry and cannot type.
class TComboBox : public TControl {
  public:
    explicit TComboBox(std::u16string name) : TControl(ControlKind::ComboBox, std::move(name)) {}
    std::vector<std::u16string> Items;
    int32_t ItemIndex() const noexcept { return itemIndex; }
    // An index the list has no entry for (negative or past the end) leaves no selection.
    void SetItemIndex(int32_t index) noexcept {
        itemIndex = (index >= 0 && index < static_cast<int32_t>(Items.size())) ? index : -1;
    }
    // Emptying the list leaves it without a selection.
    void Clear() noexcept {
        Items.clear();
        itemIndex = -1;
    }

  private:
    int32_t itemIndex = -1;
};

class TCheckBox : public TControl {
  public:
    explicit TCheckBox(std::u16string name) : TControl(ControlKind::CheckBox, std::move(name)) {}
    bool Checked = false;
};

// A group of radio buttons laid out in Columns columns; Caption is the group's caption.
class TRadioGroup : public TControl {
  public:
    explicit TRadioGroup(std::u16string name)
        : TControl(ControlKind::RadioGroup, std::move(name)) {}
    std::vector<std::u16string> Items;
    int32_t Columns = 1;
    int32_t ItemIndex() const noexcept { return itemIndex; }
    // An index beyond the last button selects the last one; a negative index selects none.
    void SetItemIndex(int32_t index) noexcept {
        const auto count = static_cast<int32_t>(Items.size());
        if (index < 0 || count == 0)
            itemIndex = -1;
        else
            itemIndex = index < count ? index : count - 1;
    }

  private:
    int32_t itemIndex = -1;
};

class TMemo : public TControl {
  public:
    explicit TMemo(std::u16string name) : TControl(ControlKind::Memo, std::move(name)) {}
    std::vector<std::u16string> Lines;
    bool ReadOnly = false;
    bool TabStop = true;
    bool VerticalScrollBar = false;
    bool WordWrap = true;
};

// Caption carries the accelerator as "&Y". Default answers Enter, Cancel answers Escape.
class TButton : public TControl {
  public:
    explicit TButton(std::u16string name) : TControl(ControlKind::Button, std::move(name)) {}
    bool Default = false;
    bool Cancel = false;
};

// What an event handler may ask of the screen.
class FormHost {
  public:
    virtual ~FormHost() = default;
    // A plain message box: the text, no icon, an OK button only. Returns when confirmed.
    virtual void ShowMessage(const std::u16string& text) = 0;
    // A confirmation box with an OK button only, centred on the screen. Returns when confirmed.
    virtual void ShowConfirmation(const std::u16string& text) = 0;
    // A question box with はい and いいえ, centred on the screen like the confirmation box.
    // True for はい.
    virtual bool AskYesNo(const std::u16string& text) = 0;
    // Moves the keyboard focus to the control.
    virtual void SetFocus(TControl& control) = 0;
    // Asks for the form to close once the running handler returns; the front end then calls
    // FormClose exactly once and ends the program.
    virtual void Close() = 0;
    // The form's left and top edges in screen pixels, now.
    virtual int32_t FormLeft() = 0;
    virtual int32_t FormTop() = 0;
    virtual void MoveForm(int32_t left, int32_t top) = 0;
    // The label's caption has changed: show it at once, even inside a running handler.
    virtual void RepaintLabel(TLabel& label) = 0;
};

} // namespace platform
