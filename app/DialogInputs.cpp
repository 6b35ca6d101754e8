// What the input table gives the rest: an input's control on a form, an input by its option name,
// its OK check, and the run's values; with the table's own check at compile time.
#include "app/DialogInputs.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <cstddef>

namespace {

// Each input once, under names of its own, its line one of the options' lines; the checked inputs
// first, so that the table reads as the order of the checks.
consteval bool InputTableIsSound() {
    bool checksEnded = false;
    for (size_t i = 0; i < kDialogInputs.size(); ++i) {
        const DialogInput& input = kDialogInputs[i];
        if (input.settingsLine < SettingsLine::StartMarker ||
            input.settingsLine > SettingsLine::DimEntity)
            return false;
        if (input.check.message && checksEnded) return false;
        checksEnded = checksEnded || !input.check.message;
        for (size_t j = 0; j < i; ++j) {
            const DialogInput& other = kDialogInputs[j];
            if (other.control == input.control || other.settingsLine == input.settingsLine ||
                std::string_view(other.meaning) == input.meaning)
                return false;
        }
    }
    return true;
}
static_assert(InputTableIsSound());

// A prefix or suffix of blanks only is none; any other keeps its blanks.
std::u16string TextUnlessBlank(const platform::TEdit& edit) {
    return StripBlanks(edit.Text).empty() ? std::u16string() : edit.Text;
}

} // namespace

platform::TControl& ControlOf(TForm1& form, const DialogInput& input) noexcept {
    return std::visit([&](auto member) -> platform::TControl& { return form.*member; },
                      input.control);
}

const platform::TControl& ControlOf(const TForm1& form, const DialogInput& input) noexcept {
    return std::visit([&](auto member) -> const platform::TControl& { return form.*member; },
                      input.control);
}

const DialogInput* FindDialogInput(const TForm1& form, std::string_view name) {
    for (const DialogInput& input : kDialogInputs)
        if (name == input.meaning || name == platform::Utf16ToUtf8(ControlOf(form, input).Name))
            return &input;
    return nullptr;
}

bool PassesOkCheck(const TForm1& form, const DialogInput& input) {
    if (!input.check.message) return true;
    const platform::TControl& control = ControlOf(form, input);
    switch (control.Kind) {
    case platform::ControlKind::ComboBox:
        return static_cast<const platform::TComboBox&>(control).ItemIndex() >= 0;
    case platform::ControlKind::RadioGroup:
        return static_cast<const platform::TRadioGroup&>(control).ItemIndex() >= 0;
    case platform::ControlKind::Edit:
        return !input.check.accepts ||
               input.check.accepts(TextToReal(static_cast<const platform::TEdit&>(control).Text));
    default:
        return true;
    }
}

const DialogInput* FirstFailedOkCheck(const TForm1& form) {
    for (const DialogInput& input : kDialogInputs)
        if (!PassesOkCheck(form, input)) return &input;
    return nullptr;
}

RunInputs ReadRunInputs(const TForm1& form, double scale) {
    auto number = [](const platform::TEdit& edit) { return TextToReal(edit.Text); };
    RunInputs in;
    in.StartMarker = form.ComboBox1.ItemIndex();
    in.EndMarker = form.ComboBox2.ItemIndex();
    in.Magnification = number(form.Edit1);
    in.ArrowLength = number(form.Edit7);
    in.ArrowAngle = number(form.Edit8);
    in.TextType = form.ComboBox3.ItemIndex();
    in.Prefix = TextUnlessBlank(form.Edit2);
    in.Suffix = TextUnlessBlank(form.Edit3);
    in.Precision = form.ComboBox4.ItemIndex();
    in.Rounding = form.ComboBox5.ItemIndex();
    in.ZeroDisplay = form.RadioGroup1.ItemIndex();
    in.Unit = form.RadioGroup2.ItemIndex();
    in.Grouping = form.CheckBox1.Checked;
    in.UnitText = form.CheckBox2.Checked;
    in.FullWidth = form.CheckBox3.Checked;
    in.DimEntity = form.CheckBox4.Checked;
    in.TextGap = number(form.Edit4) * scale;
    in.PointGap = number(form.Edit5) * scale;
    in.ExtOvershoot = number(form.Edit6) * scale;
    in.ReverseOvershoot = number(form.Edit9) * scale;
    return in;
}
