// The settings file's lines: what each kind of line reads as and how a value is written, and the
// lines of the dialog as designed.
#include "app/SettingsFile.h"

#include "app/Unit1.h"
#include "util/MyFunc.h"

namespace {

// A stored scale at or below this cannot have been a layer group's scale.
constexpr double kSmallestScale = 1e-10;
constexpr int32_t kLastLayerGroup = 15;

// The dialog as designed, on a screen that never answers: only its design is wanted.
struct NoScreen : platform::FormHost {
    void ShowMessage(const std::u16string&) override {}
    void ShowConfirmation(const std::u16string&) override {}
    void SetFocus(platform::TControl&) override {}
    void Close() override {}
    int32_t FormLeft() override { return 0; }
    int32_t FormTop() override { return 0; }
    void MoveForm(int32_t, int32_t) override {}
    void RepaintLabel(platform::TLabel&) override {}
};

} // namespace

int32_t SettingsInteger(SettingsKind kind, const std::u16string& line) noexcept {
    const int32_t value = TextToInt(line);
    switch (kind) {
    case SettingsKind::ListIndex:
    case SettingsKind::RadioIndex:
        // One past the list is left to the control: a list then has no selection, a group
        // selects its last button.
        return value < 0 ? 0 : value;
    case SettingsKind::LayerGroup:
        return value < 0 || value > kLastLayerGroup ? 0 : value;
    default:
        return value;
    }
}

double SettingsReal(SettingsKind kind, const std::u16string& line) noexcept {
    const double value = TextToReal(line);
    if (kind == SettingsKind::Scale && value <= kSmallestScale) return 1.0;
    return value;
}

void ReadSettingsValue(int32_t& value, SettingsKind kind, const std::u16string& line) noexcept {
    value = SettingsInteger(kind, line);
}

void ReadSettingsValue(double& value, SettingsKind kind, const std::u16string& line) noexcept {
    value = SettingsReal(kind, line);
}

void ReadSettingsValue(platform::TComboBox& list, SettingsKind kind,
                       const std::u16string& line) noexcept {
    list.SetItemIndex(SettingsInteger(kind, line));
}

void ReadSettingsValue(platform::TRadioGroup& group, SettingsKind kind,
                       const std::u16string& line) noexcept {
    group.SetItemIndex(SettingsInteger(kind, line));
}

void ReadSettingsValue(platform::TEdit& edit, SettingsKind, const std::u16string& line) {
    edit.Text = line;
}

void ReadSettingsValue(platform::TCheckBox& box, SettingsKind kind,
                       const std::u16string& line) noexcept {
    box.Checked = SettingsInteger(kind, line) != 0;
}

std::u16string SettingsText(int32_t value) {
    return IntToText(value);
}

std::u16string SettingsText(double value) {
    return RealToText(value);
}

std::u16string SettingsText(const platform::TComboBox& list) {
    return IntToText(list.ItemIndex());
}

std::u16string SettingsText(const platform::TRadioGroup& group) {
    return IntToText(group.ItemIndex());
}

std::u16string SettingsText(const platform::TEdit& edit) {
    return FirstLine(edit.Text);
}

std::u16string SettingsText(const platform::TCheckBox& box) {
    return BoolToText(box.Checked);
}

std::vector<std::u16string> DefaultSettingsLines() {
    NoScreen screen;
    TForm1 form(screen);
    form.Fmx = kOpeningLeft;
    form.Fmy = kOpeningTop;
    // The list of text types is filled when the dialog is shown, the current type first.
    form.ComboBox3.Items.assign(1, u"");
    form.ComboBox3.SetItemIndex(0);
    form.psc = 1.0;
    return SettingsLinesOf(form);
}
