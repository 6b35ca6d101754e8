// The settings file's lines: the table of its 31 fields (the dialog's position, the inputs of the
// input table, the chain), what each kind of line reads as and how a value is written, and the
// lines of the dialog as designed.
#include "app/SettingsFile.h"

#include "app/DialogInputs.h"
#include "app/Unit1.h"
#include "util/MyFunc.h"

#include <array>
#include <cstddef>
#include <variant>

namespace {

constexpr int32_t kLastLayerGroup = 15;

// One line of the file and the member of TForm1 it belongs to.
struct SettingsField {
    int32_t line = -1;
    std::variant<int32_t TForm1::*, double TForm1::*, platform::TComboBox TForm1::*,
                 platform::TRadioGroup TForm1::*, platform::TEdit TForm1::*,
                 platform::TCheckBox TForm1::*>
        target;
    SettingsKind kind = SettingsKind::Position;
};

// How a line of an input's control is stored follows from the kind of control.
constexpr SettingsKind KindOfControl(platform::TComboBox TForm1::*) {
    return SettingsKind::ItemIndex;
}
constexpr SettingsKind KindOfControl(platform::TRadioGroup TForm1::*) {
    return SettingsKind::ItemIndex;
}
constexpr SettingsKind KindOfControl(platform::TEdit TForm1::*) {
    return SettingsKind::EditText;
}
constexpr SettingsKind KindOfControl(platform::TCheckBox TForm1::*) {
    return SettingsKind::CheckBox;
}

// The fields in line order: the position, the line each input names, the chain and its frame.
// `placed` counts how often each line was given a field, for the check below.
constexpr std::array<SettingsField, SettingsLine::Count>
ComposeSettingsFields(std::array<int32_t, SettingsLine::Count>* placed = nullptr) {
    using enum SettingsKind;
    namespace Line = SettingsLine;
    std::array<SettingsField, SettingsLine::Count> fields{};
    auto put = [&](const SettingsField& field) {
        fields[static_cast<size_t>(field.line)] = field;
        if (placed) ++(*placed)[static_cast<size_t>(field.line)];
    };
    put({Line::FormLeft, &TForm1::Fmx, Position});
    put({Line::FormTop, &TForm1::Fmy, Position});
    for (const DialogInput& input : kDialogInputs) {
        std::visit(
            [&](auto member) {
                put({input.settingsLine, member, KindOfControl(member)});
            },
            input.control);
    }
    put({Line::LayerGroup, &TForm1::plg, LayerGroup});
    put({Line::Scale, &TForm1::psc, Scale});
    put({Line::Angle, &TForm1::pjk, Real});
    put({Line::P1x, &TForm1::p1x, Real});
    put({Line::P1y, &TForm1::p1y, Real});
    put({Line::P2x, &TForm1::p2x, Real});
    put({Line::P2y, &TForm1::p2y, Real});
    put({Line::P3x, &TForm1::p3x, Real});
    put({Line::P3y, &TForm1::p3y, Real});
    return fields;
}

// Every line exactly once: reading stops at the first missing line, so a line with no field, or
// an input that names another's line, would shift or lose a setting.
consteval bool EveryLineOnce() {
    std::array<int32_t, SettingsLine::Count> placed{};
    ComposeSettingsFields(&placed);
    for (const int32_t count : placed)
        if (count != 1) return false;
    return true;
}
static_assert(EveryLineOnce());

constexpr std::array<SettingsField, SettingsLine::Count> kSettingsFields = ComposeSettingsFields();

// The dialog as designed, on a screen that never answers: only its design is wanted.
struct NoScreen : platform::FormHost {
    void ShowMessage(const std::u16string&) override {}
    void ShowConfirmation(const std::u16string&) override {}
    bool AskYesNo(const std::u16string&) override { return false; }
    void SetFocus(platform::TControl&) override {}
    void Close() override {}
    int32_t FormLeft() override { return 0; }
    int32_t FormTop() override { return 0; }
    void MoveForm(int32_t, int32_t) override {}
    void RepaintLabel(platform::TLabel&) override {}
};

// A line read into its target, the kind's check applied.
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
    edit.Text = TextAsTyped(line, edit.MaxLength);
}

bool IsControlCharacter(char16_t c) noexcept {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void ReadSettingsValue(platform::TCheckBox& box, SettingsKind kind,
                       const std::u16string& line) noexcept {
    box.Checked = SettingsInteger(kind, line) != 0;
}

// A target's value as its line.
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

} // namespace

bool SettingsChainIsWhole(const std::vector<std::u16string>& lines, bool lastLineEnded) noexcept {
    if (lines.size() < SettingsLine::Count) return false;
    if (lines.size() == SettingsLine::Count && !lastLineEnded) return false;
    return ChainLinesAreWhole(std::span(lines).subspan(SettingsLine::LayerGroup, kChainLineCount));
}

bool ChainLinesAreWhole(std::span<const std::u16string> chain) noexcept {
    if (chain.size() != kChainLineCount) return false;
    for (const std::u16string& line : chain)
        if (!TextIsReal(line)) return false;
    return IsLayerGroupScale(TextToReal(chain[SettingsLine::Scale - SettingsLine::LayerGroup]));
}

std::vector<std::u16string> ChainLinesAsSaved(std::span<const std::u16string> chain) {
    std::vector<std::u16string> saved;
    for (size_t i = 0; i < chain.size(); ++i) {
        const int32_t line = SettingsLine::LayerGroup + static_cast<int32_t>(i);
        const SettingsKind kind = SettingsKindOf(line);
        saved.push_back(kind == SettingsKind::LayerGroup
                            ? SettingsText(SettingsInteger(kind, chain[i]))
                            : SettingsText(SettingsReal(kind, chain[i])));
    }
    return saved;
}

void ReadChainLines(TForm1& form, std::span<const std::u16string> chain) {
    for (const SettingsField& field : kSettingsFields) {
        const auto at = static_cast<size_t>(field.line - SettingsLine::LayerGroup);
        if (field.line < SettingsLine::LayerGroup || at >= chain.size()) continue;
        std::visit([&](auto member) { ReadSettingsValue(form.*member, field.kind, chain[at]); },
                   field.target);
    }
}

std::u16string TextAsTyped(std::u16string_view line, int32_t maxLength) {
    std::u16string text;
    for (const char16_t c : line) {
        if (IsControlCharacter(c)) continue;
        if (maxLength > 0 && text.size() == static_cast<size_t>(maxLength)) {
            // A character of two code units fits whole or not at all.
            if (text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
            break;
        }
        text.push_back(c);
    }
    return text;
}

int32_t SettingsInteger(SettingsKind kind, const std::u16string& line) noexcept {
    const int32_t value = TextToInt(line);
    switch (kind) {
    case SettingsKind::ItemIndex:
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

SettingsKind SettingsKindOf(int32_t line) noexcept {
    return kSettingsFields[static_cast<size_t>(line)].kind;
}

void ReadSettingsLines(TForm1& form, const std::vector<std::u16string>& lines) {
    for (const SettingsField& field : kSettingsFields) {
        if (static_cast<size_t>(field.line) >= lines.size()) return;
        const std::u16string& line = lines[static_cast<size_t>(field.line)];
        std::visit([&](auto member) { ReadSettingsValue(form.*member, field.kind, line); },
                   field.target);
    }
}

std::vector<std::u16string> SettingsLinesOf(const TForm1& form) {
    std::vector<std::u16string> lines(SettingsLine::Count);
    for (const SettingsField& field : kSettingsFields)
        lines[static_cast<size_t>(field.line)] =
            std::visit([&](auto member) { return SettingsText(form.*member); }, field.target);
    return lines;
}

std::vector<std::u16string> DefaultSettingsLines() {
    NoScreen screen;
    TForm1 form(screen);
    form.Fmx = kOpeningLeft;
    form.Fmy = kOpeningTop;
    form.ChooseCurrentTextType();
    form.psc = 1.0;
    return SettingsLinesOf(form);
}
