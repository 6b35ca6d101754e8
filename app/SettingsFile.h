// The settings file kz37.dat that kz38 shares with its sibling kz37: 31 lines whose position is
// their meaning, described once by a table of fields that reading and writing both walk.
#pragma once

#include "platform/FormModel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// Each line named after what it holds: the dialog's position and options, then the chain drawn
// so far and the frame it is expressed in (layer group, scale, axis angle).
namespace SettingsLine {
enum : int32_t {
    FormLeft,
    FormTop,
    StartMarker,
    EndMarker,
    TextType,
    Precision,
    Rounding,
    Magnification,
    Prefix,
    Suffix,
    TextGap,
    PointGap,
    ExtOvershoot,
    ArrowLength,
    ArrowAngle,
    ReverseOvershoot,
    ZeroDisplay,
    Unit,
    Grouping,
    UnitText,
    FullWidth,
    DimEntity,
    LayerGroup,
    Scale,
    Angle,
    P1x,
    P1y,
    P2x,
    P2y,
    P3x,
    P3y,
    Count
};
} // namespace SettingsLine

// Where the dialog opens when no file gives its position.
inline constexpr int32_t kOpeningLeft = 50;
inline constexpr int32_t kOpeningTop = 50;

// How a line is written and what reading it gives. A file that ends early is read up to its last
// line: the fields after it keep their values.
enum class SettingsKind {
    Position,   // a screen coordinate, an integer
    ListIndex,  // a drop-down list's entry; a negative one reads as entry 0
    RadioIndex, // a radio group's button; a negative one reads as button 0
    EditText,   // an edit's text as typed, blanks included, without quoting
    CheckBox,   // "1" or "0"; any integer but 0 reads as checked
    LayerGroup, // an integer; one outside 0 to 15 reads as 0
    Scale,      // a real; one at or below 1e-10 (0, negative, malformed) reads as 1.0
    Real,       // a real, read without a check
};

// What a line of the kind reads as: TextToInt or TextToReal, then the kind's check.
int32_t SettingsInteger(SettingsKind kind, const std::u16string& line) noexcept;
double SettingsReal(SettingsKind kind, const std::u16string& line) noexcept;

// One line of the file and the member of a form it belongs to. A form is TForm1 or any form
// with the same fields (Fmx, ComboBox1 … p3y).
template <class Form> struct SettingsField {
    int32_t line;
    std::variant<int32_t Form::*, double Form::*, platform::TComboBox Form::*,
                 platform::TRadioGroup Form::*, platform::TEdit Form::*,
                 platform::TCheckBox Form::*>
        target;
    SettingsKind kind;
};

// The table, in line order.
template <class Form>
constexpr std::array<SettingsField<Form>, SettingsLine::Count> SettingsFields() {
    using enum SettingsKind;
    namespace Line = SettingsLine;
    return {{
        {Line::FormLeft, &Form::Fmx, Position},
        {Line::FormTop, &Form::Fmy, Position},
        {Line::StartMarker, &Form::ComboBox1, ListIndex},
        {Line::EndMarker, &Form::ComboBox2, ListIndex},
        {Line::TextType, &Form::ComboBox3, ListIndex},
        {Line::Precision, &Form::ComboBox4, ListIndex},
        {Line::Rounding, &Form::ComboBox5, ListIndex},
        {Line::Magnification, &Form::Edit1, EditText},
        {Line::Prefix, &Form::Edit2, EditText},
        {Line::Suffix, &Form::Edit3, EditText},
        {Line::TextGap, &Form::Edit4, EditText},
        {Line::PointGap, &Form::Edit5, EditText},
        {Line::ExtOvershoot, &Form::Edit6, EditText},
        {Line::ArrowLength, &Form::Edit7, EditText},
        {Line::ArrowAngle, &Form::Edit8, EditText},
        {Line::ReverseOvershoot, &Form::Edit9, EditText},
        {Line::ZeroDisplay, &Form::RadioGroup1, RadioIndex},
        {Line::Unit, &Form::RadioGroup2, RadioIndex},
        {Line::Grouping, &Form::CheckBox1, CheckBox},
        {Line::UnitText, &Form::CheckBox2, CheckBox},
        {Line::FullWidth, &Form::CheckBox3, CheckBox},
        {Line::DimEntity, &Form::CheckBox4, CheckBox},
        {Line::LayerGroup, &Form::plg, LayerGroup},
        {Line::Scale, &Form::psc, Scale},
        {Line::Angle, &Form::pjk, Real},
        {Line::P1x, &Form::p1x, Real},
        {Line::P1y, &Form::p1y, Real},
        {Line::P2x, &Form::p2x, Real},
        {Line::P2y, &Form::p2y, Real},
        {Line::P3x, &Form::p3x, Real},
        {Line::P3y, &Form::p3y, Real},
    }};
}

// Every line once, in order, each with a kind its target can take: reading stops at the first
// missing line, so the table's order is the file's.
template <class Form> consteval bool SettingsTableIsWhole() {
    using enum SettingsKind;
    // The kinds each alternative of a field's target takes, in the order of the variant.
    constexpr SettingsKind kFirstKind[] = {Position,   Scale,    ListIndex,
                                           RadioIndex, EditText, CheckBox};
    constexpr SettingsKind kSecondKind[] = {LayerGroup, Real,     ListIndex,
                                            RadioIndex, EditText, CheckBox};
    const auto fields = SettingsFields<Form>();
    for (size_t i = 0; i < fields.size(); ++i) {
        const size_t type = fields[i].target.index();
        if (fields[i].line != static_cast<int32_t>(i)) return false;
        if (fields[i].kind != kFirstKind[type] && fields[i].kind != kSecondKind[type]) return false;
    }
    return true;
}

// A line read into its target, the kind's check applied.
void ReadSettingsValue(int32_t& value, SettingsKind kind, const std::u16string& line) noexcept;
void ReadSettingsValue(double& value, SettingsKind kind, const std::u16string& line) noexcept;
void ReadSettingsValue(platform::TComboBox& list, SettingsKind kind,
                       const std::u16string& line) noexcept;
void ReadSettingsValue(platform::TRadioGroup& group, SettingsKind kind,
                       const std::u16string& line) noexcept;
void ReadSettingsValue(platform::TEdit& edit, SettingsKind kind, const std::u16string& line);
void ReadSettingsValue(platform::TCheckBox& box, SettingsKind kind,
                       const std::u16string& line) noexcept;

// A target's value as its line: integers, indexes (-1 for none selected) and check boxes ("1" or
// "0") as integers, reals with up to 15 significant digits, texts as they are up to a line break
// (which would split the line).
std::u16string SettingsText(int32_t value);
std::u16string SettingsText(double value);
std::u16string SettingsText(const platform::TComboBox& list);
std::u16string SettingsText(const platform::TRadioGroup& group);
std::u16string SettingsText(const platform::TEdit& edit);
std::u16string SettingsText(const platform::TCheckBox& box);

// Applies the lines to the form one after the other, up to the last line present.
template <class Form> void ReadSettingsLines(Form& form, const std::vector<std::u16string>& lines) {
    for (const SettingsField<Form>& field : SettingsFields<Form>()) {
        if (static_cast<size_t>(field.line) >= lines.size()) return;
        const std::u16string& line = lines[static_cast<size_t>(field.line)];
        std::visit([&](auto member) { ReadSettingsValue(form.*member, field.kind, line); },
                   field.target);
    }
}

// The 31 lines of the form's current state.
template <class Form> std::vector<std::u16string> SettingsLinesOf(const Form& form) {
    std::vector<std::u16string> lines(SettingsLine::Count);
    for (const SettingsField<Form>& field : SettingsFields<Form>())
        lines[static_cast<size_t>(field.line)] =
            std::visit([&](auto member) { return SettingsText(form.*member); }, field.target);
    return lines;
}

// The lines of a file that holds the dialog's options as designed and no chain yet: the dialog
// at 50, 50 (where it opens when the file gives no position), the current text type, the layer
// group 0, the scale 1 and every coordinate 0.
std::vector<std::u16string> DefaultSettingsLines();
