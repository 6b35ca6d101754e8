// The dialog's twenty inputs, one row each: the control, its line of kz37.dat, its name as an
// option of the console, where the run takes its value, and the check OK makes of it. The
// settings file, the OK checks, the run's values, the console's options and help text and the
// fuzz target's inputs all walk this table; the design (place, size, tab order, labels) stays in
// TForm1's constructor.
#pragma once

#include "app/Messages.h"
#include "app/SettingsFile.h"
#include "app/Unit1.h"
#include "platform/FormModel.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// An input's control among the members of TForm1. The kind of control says how its value is
// stored, read and set: an entry index, a button index, a text or a check.
using InputControl = std::variant<platform::TComboBox TForm1::*, platform::TRadioGroup TForm1::*,
                                  platform::TEdit TForm1::*, platform::TCheckBox TForm1::*>;

// A length typed in paper millimetres, which the run takes in drawing units of the current scale.
struct PaperLength {
    double RunInputs::*length;
};

// Where the run takes an input's value: an index from a list or group, a check, an edit's number
// (as TextToReal reads it), an edit's length in paper mm, or an edit's text (empty when blank).
using RunTarget = std::variant<int32_t RunInputs::*, bool RunInputs::*, double RunInputs::*,
                               PaperLength, std::u16string RunInputs::*>;

// What OK asks of an input before the run may use it: a list or group must have a selection, an
// edit's number (as TextToReal reads it) must be one `accepts` takes. An input without a message
// is not checked.
struct OkCheck {
    const char16_t* message = nullptr;
    bool (*accepts)(double) = nullptr;
    bool checksNumber = false; // an edit's check, with `accepts`

    constexpr OkCheck() = default;
    constexpr OkCheck(const char16_t* selectionMessage) : message(selectionMessage) {}
    constexpr OkCheck(const char16_t* numberMessage, bool (*numberAccepted)(double))
        : message(numberMessage), accepts(numberAccepted), checksNumber(true) {}
};

struct DialogInput {
    InputControl control;
    int32_t settingsLine;
    const char* meaning; // the console's name for it beside the control's own
    RunTarget runTarget;
    OkCheck check;
};

// One row, written as a call so that a row stays on a line or two.
constexpr DialogInput InputRow(InputControl control, int32_t settingsLine, const char* meaning,
                               RunTarget runTarget, OkCheck check = {}) {
    return {control, settingsLine, meaning, runTarget, check};
}

// In the order OK checks them: the first failing check is the one the user is shown, so this
// order is part of what the dialog does. The inputs OK does not check follow.
inline constexpr std::array<DialogInput, 20> kDialogInputs = {
    InputRow(&TForm1::ComboBox1, SettingsLine::StartMarker, "start-marker", &RunInputs::StartMarker,
             {kStartMarkerMessage}),
    InputRow(&TForm1::ComboBox2, SettingsLine::EndMarker, "end-marker", &RunInputs::EndMarker,
             {kEndMarkerMessage}),
    InputRow(&TForm1::Edit1, SettingsLine::Magnification, "magnification",
             &RunInputs::Magnification, {kMagnificationMessage, [](double v) { return v > 0; }}),
    // The bound 1000 is accepted, 180 is not.
    InputRow(&TForm1::Edit7, SettingsLine::ArrowLength, "arrow-length", &RunInputs::ArrowLength,
             {kArrowLengthMessage, [](double v) { return v > 0 && v <= 1000; }}),
    InputRow(&TForm1::Edit8, SettingsLine::ArrowAngle, "arrow-angle", &RunInputs::ArrowAngle,
             {kArrowAngleMessage, [](double v) { return v > 0 && v < 180; }}),
    InputRow(&TForm1::ComboBox3, SettingsLine::TextType, "text-type", &RunInputs::TextType,
             {kTextTypeMessage}),
    InputRow(&TForm1::ComboBox4, SettingsLine::Precision, "precision", &RunInputs::Precision,
             {kPrecisionMessage}),
    InputRow(&TForm1::ComboBox5, SettingsLine::Rounding, "rounding", &RunInputs::Rounding,
             {kRoundingMessage}),
    InputRow(&TForm1::RadioGroup1, SettingsLine::ZeroDisplay, "zeros", &RunInputs::ZeroDisplay,
             {kZeroDisplayMessage}),
    InputRow(&TForm1::RadioGroup2, SettingsLine::Unit, "unit", &RunInputs::Unit, {kUnitMessage}),
    // A text that is no number reads as 0 and passes these three.
    InputRow(&TForm1::Edit5, SettingsLine::PointGap, "point-gap", PaperLength{&RunInputs::PointGap},
             {kPointGapMessage, [](double v) { return v >= 0; }}),
    InputRow(&TForm1::Edit6, SettingsLine::ExtOvershoot, "extension-overshoot",
             PaperLength{&RunInputs::ExtOvershoot},
             {kExtOvershootMessage, [](double v) { return v >= 0; }}),
    InputRow(&TForm1::Edit9, SettingsLine::ReverseOvershoot, "reverse-overshoot",
             PaperLength{&RunInputs::ReverseOvershoot},
             {kReverseOvershootMessage, [](double v) { return v >= 0; }}),
    InputRow(&TForm1::Edit2, SettingsLine::Prefix, "prefix", &RunInputs::Prefix),
    InputRow(&TForm1::Edit3, SettingsLine::Suffix, "suffix", &RunInputs::Suffix),
    // Not checked: a negative distance passes.
    InputRow(&TForm1::Edit4, SettingsLine::TextGap, "text-gap", PaperLength{&RunInputs::TextGap}),
    InputRow(&TForm1::CheckBox1, SettingsLine::Grouping, "grouping", &RunInputs::Grouping),
    InputRow(&TForm1::CheckBox2, SettingsLine::UnitText, "unit-text", &RunInputs::UnitText),
    InputRow(&TForm1::CheckBox3, SettingsLine::FullWidth, "full-width", &RunInputs::FullWidth),
    InputRow(&TForm1::CheckBox4, SettingsLine::DimEntity, "dimension-entity",
             &RunInputs::DimEntity),
};

// The input's control on this form.
platform::TControl& ControlOf(TForm1& form, const DialogInput& input) noexcept;
const platform::TControl& ControlOf(const TForm1& form, const DialogInput& input) noexcept;

// The input named `name` (UTF-8): its control's name or its meaning; null when none is.
const DialogInput* FindDialogInput(const TForm1& form, std::string_view name);

// The input passes its OK check (an input without one always does).
bool PassesOkCheck(const TForm1& form, const DialogInput& input);

// The values the run takes from the dialog, lengths in drawing units at `scale`.
RunInputs ReadRunInputs(const TForm1& form, double scale);
