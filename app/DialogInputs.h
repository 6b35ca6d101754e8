// The dialog's twenty inputs, one row each: the control, its line of kz37.dat, its name as an
// option of the console, and the check OK makes of it. The settings file, the OK checks, the
// console's options and help text and the fuzz target's inputs all walk this table; the design
// (place, size, tab order, labels) stays in TForm1's constructor, and ReadRunInputs below says
// what the run takes from each control.
#pragma once

#include "app/Messages.h"
#include "app/SettingsFile.h"
#include "app/Unit1.h"
#include "platform/FormModel.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

// An input's control among the members of TForm1. The kind of control says how its value is
// stored, read and set: an entry index, a button index, a text or a check.
using InputControl = std::variant<platform::TComboBox TForm1::*, platform::TRadioGroup TForm1::*,
                                  platform::TEdit TForm1::*, platform::TCheckBox TForm1::*>;

// What OK asks of an input before the run may use it: a list or group must have a selection, an
// edit's number (as TextToReal reads it) must be one `accepts` takes. An input without a message
// is not checked.
struct OkCheck {
    const char16_t* message = nullptr;
    bool (*accepts)(double) = nullptr; // an edit's check
};

struct DialogInput {
    InputControl control;
    int32_t settingsLine;
    const char* meaning; // the console's name for it beside the control's own
    OkCheck check;
};

// A table reads best one row a line.
// clang-format off

// The numbers the edits' checks accept. The arrow length's bound 1000 is accepted, the angle's
// 180 is not.
constexpr bool Positive(double v) { return v > 0; }
constexpr bool ArrowLengthAccepted(double v) { return v > 0 && v <= 1000; }
constexpr bool ArrowAngleAccepted(double v) { return v > 0 && v < 180; }
constexpr bool NotNegative(double v) { return v >= 0; }

// In the order OK checks them: the first failing check is the one the user is shown, so this
// order is part of what the dialog does. The inputs OK does not check follow.
inline constexpr std::array<DialogInput, 20> kDialogInputs{{
    {&TForm1::ComboBox1, SettingsLine::StartMarker, "start-marker", {kStartMarkerMessage}},
    {&TForm1::ComboBox2, SettingsLine::EndMarker, "end-marker", {kEndMarkerMessage}},
    {&TForm1::Edit1, SettingsLine::Magnification, "magnification", {kMagnificationMessage, Positive}},
    {&TForm1::Edit7, SettingsLine::ArrowLength, "arrow-length", {kArrowLengthMessage, ArrowLengthAccepted}},
    {&TForm1::Edit8, SettingsLine::ArrowAngle, "arrow-angle", {kArrowAngleMessage, ArrowAngleAccepted}},
    {&TForm1::ComboBox3, SettingsLine::TextType, "text-type", {kTextTypeMessage}},
    {&TForm1::ComboBox4, SettingsLine::Precision, "precision", {kPrecisionMessage}},
    {&TForm1::ComboBox5, SettingsLine::Rounding, "rounding", {kRoundingMessage}},
    {&TForm1::RadioGroup1, SettingsLine::ZeroDisplay, "zeros", {kZeroDisplayMessage}},
    {&TForm1::RadioGroup2, SettingsLine::Unit, "unit", {kUnitMessage}},
    // A text that is no number reads as 0 and passes these three.
    {&TForm1::Edit5, SettingsLine::PointGap, "point-gap", {kPointGapMessage, NotNegative}},
    {&TForm1::Edit6, SettingsLine::ExtOvershoot, "extension-overshoot", {kExtOvershootMessage, NotNegative}},
    {&TForm1::Edit9, SettingsLine::ReverseOvershoot, "reverse-overshoot", {kReverseOvershootMessage, NotNegative}},
    {&TForm1::Edit2, SettingsLine::Prefix, "prefix", {}},
    {&TForm1::Edit3, SettingsLine::Suffix, "suffix", {}},
    // Not checked: a negative distance passes.
    {&TForm1::Edit4, SettingsLine::TextGap, "text-gap", {}},
    {&TForm1::CheckBox1, SettingsLine::Grouping, "grouping", {}},
    {&TForm1::CheckBox2, SettingsLine::UnitText, "unit-text", {}},
    {&TForm1::CheckBox3, SettingsLine::FullWidth, "full-width", {}},
    {&TForm1::CheckBox4, SettingsLine::DimEntity, "dimension-entity", {}},
}};
// clang-format on

// The input's control on this form.
platform::TControl& ControlOf(TForm1& form, const DialogInput& input) noexcept;
const platform::TControl& ControlOf(const TForm1& form, const DialogInput& input) noexcept;

// The input named `name` (UTF-8): its control's name or its meaning; null when none is.
const DialogInput* FindDialogInput(const TForm1& form, std::string_view name);

// The input passes its OK check (an input without one always does).
bool PassesOkCheck(const TForm1& form, const DialogInput& input);
// The first input, in the order OK checks them, that fails its check; null when all pass.
const DialogInput* FirstFailedOkCheck(const TForm1& form);

// The values the run takes from the dialog, lengths typed in paper mm in drawing units at
// `scale`.
RunInputs ReadRunInputs(const TForm1& form, double scale);
