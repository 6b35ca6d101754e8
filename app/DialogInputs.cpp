// What the input table gives the rest: an input's control on a form, an input by its option name,
// its OK check, and the run's values; with the table's own checks at compile time.
#include "app/DialogInputs.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <cstddef>
#include <type_traits>

namespace {

// The member pointer names a control of that class.
template <class Control, class Member>
constexpr bool kIsControl = std::is_same_v<Member, Control TForm1::*>;

// An input's value goes where the run can take it: a list's or group's index to an integer, a
// check to a Boolean, an edit's text to a number, a length or a text.
constexpr bool RunTargetFits(const DialogInput& input) {
    return std::visit(
        [](auto control, auto target) {
            using Member = decltype(control);
            using Target = decltype(target);
            if (kIsControl<platform::TComboBox, Member> ||
                kIsControl<platform::TRadioGroup, Member>)
                return std::is_same_v<Target, int32_t RunInputs::*>;
            if (kIsControl<platform::TCheckBox, Member>)
                return std::is_same_v<Target, bool RunInputs::*>;
            return std::is_same_v<Target, double RunInputs::*> ||
                   std::is_same_v<Target, PaperLength> ||
                   std::is_same_v<Target, std::u16string RunInputs::*>;
        },
        input.control, input.runTarget);
}

// An edit's check says which numbers pass, a list's or group's needs no more than a selection,
// and a check box has none. (Whether `accepts` is set is told by checksNumber: a function's
// address is no constant to compare where the sanitizers instrument the build.)
constexpr bool CheckFits(const DialogInput& input) {
    const OkCheck& check = input.check;
    if (!check.message) return !check.checksNumber;
    return std::visit(
        [&](auto control) {
            using Member = decltype(control);
            if (kIsControl<platform::TEdit, Member>) return check.checksNumber;
            if (kIsControl<platform::TCheckBox, Member>) return false;
            return !check.checksNumber;
        },
        input.control);
}

// Each input once, under names of its own, its line one of the options' lines; the checked inputs
// first, so that the table reads as the order of the checks.
consteval bool InputTableIsSound() {
    bool checksEnded = false;
    for (size_t i = 0; i < kDialogInputs.size(); ++i) {
        const DialogInput& input = kDialogInputs[i];
        if (input.settingsLine < SettingsLine::StartMarker ||
            input.settingsLine > SettingsLine::DimEntity)
            return false;
        if (!RunTargetFits(input) || !CheckFits(input)) return false;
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
        return input.check.accepts(TextToReal(static_cast<const platform::TEdit&>(control).Text));
    default:
        return true;
    }
}

RunInputs ReadRunInputs(const TForm1& form, double scale) {
    RunInputs in;
    for (const DialogInput& input : kDialogInputs) {
        std::visit(
            [&](auto control, auto target) {
                const auto& source = form.*control;
                using Source = std::remove_cvref_t<decltype(source)>;
                using Target = decltype(target);
                if constexpr (std::is_same_v<Source, platform::TCheckBox>) {
                    if constexpr (std::is_same_v<Target, bool RunInputs::*>)
                        in.*target = source.Checked;
                } else if constexpr (std::is_same_v<Source, platform::TEdit>) {
                    if constexpr (std::is_same_v<Target, double RunInputs::*>)
                        in.*target = TextToReal(source.Text);
                    else if constexpr (std::is_same_v<Target, PaperLength>)
                        in.*target.length = TextToReal(source.Text) * scale;
                    else if constexpr (std::is_same_v<Target, std::u16string RunInputs::*>)
                        in.*target =
                            StripBlanks(source.Text).empty() ? std::u16string() : source.Text;
                } else if constexpr (std::is_same_v<Target, int32_t RunInputs::*>) {
                    in.*target = source.ItemIndex();
                }
            },
            input.control, input.runTarget);
    }
    return in;
}
