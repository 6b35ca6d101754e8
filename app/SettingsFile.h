// The settings file kz37.dat that kz38 shares with its sibling kz37: 31 lines whose position is
// their meaning, described once by a table of fields that reading and writing both walk (in
// SettingsFile.cpp: the dialog's position, the inputs of app/DialogInputs.h, the chain).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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

class TForm1;

// The scales a layer group can have: above the smallest, up to the largest. The scale the host
// hands over and the one kz37.dat stores are held to the same bounds, so that a chain stored
// at a scale accepted from the host reads back at that scale.
inline constexpr double kSmallestScale = 1e-10;
inline constexpr double kLargestScale = 1e10;
inline bool IsLayerGroupScale(double scale) noexcept {
    return scale > kSmallestScale && scale <= kLargestScale;
}

// No settings file the tools write comes near this size: a larger one is not read at all.
inline constexpr size_t kLargestSettingsFile = 64 * 1024;

// Where the dialog opens when no file gives its position.
inline constexpr int32_t kOpeningLeft = 50;
inline constexpr int32_t kOpeningTop = 50;

// How a line is written and what reading it gives. A file that ends early is read up to its last
// line: the fields after it keep their values.
enum class SettingsKind {
    Position,   // a screen coordinate, an integer
    ItemIndex,  // a drop-down list's entry or a radio group's button; a negative one reads as 0
    EditText,   // an edit's text as typed, blanks included, without quoting
    CheckBox,   // "1" or "0"; any integer but 0 reads as checked
    LayerGroup, // an integer; one outside 0 to 15 reads as 0
    Scale,      // a real; one at or below 1e-10 (0, negative, malformed) reads as 1.0
    Real,       // a real, read without a check
};

// The chain's lines (its layer group, scale, angle and three points) are all there and each is
// a number, the scale one a layer group can have; `lastLineEnded` says the file's text ended in
// a line break or went on after them, so that the last of them was not cut off mid-way. A file
// failing this describes no chain to extend.
bool SettingsChainIsWhole(const std::vector<std::u16string>& lines, bool lastLineEnded) noexcept;

// A chain on its own, as the file's last nine lines hold it: its layer group, scale and angle,
// then its three points.
inline constexpr int32_t kChainLineCount = SettingsLine::Count - SettingsLine::LayerGroup;
// Each of the nine lines is a number, the scale one a layer group can have.
bool ChainLinesAreWhole(std::span<const std::u16string> chain) noexcept;
// The nine lines as the file writes what it reads of them.
std::vector<std::u16string> ChainLinesAsSaved(std::span<const std::u16string> chain);
// Applies the nine lines to the form's plg, psc, pjk and p1x to p3y.
void ReadChainLines(TForm1& form, std::span<const std::u16string> chain);

// A text line as its edit takes it: without control characters, which no one can type into a
// single-line field, and cut at the edit's character limit.
std::u16string TextAsTyped(std::u16string_view line, int32_t maxLength);

// What a line of the kind reads as: TextToInt or TextToReal, then the kind's check.
int32_t SettingsInteger(SettingsKind kind, const std::u16string& line) noexcept;
double SettingsReal(SettingsKind kind, const std::u16string& line) noexcept;

// The kind of a line (0 to SettingsLine::Count - 1): the settings table's, in SettingsFile.cpp.
SettingsKind SettingsKindOf(int32_t line) noexcept;

// Applies the lines to the form one after the other, up to the last line present.
void ReadSettingsLines(TForm1& form, const std::vector<std::u16string>& lines);

// The 31 lines of the form's current state: integers, indexes (-1 for none selected) and check
// boxes ("1" or "0") as integers, reals with up to 15 significant digits, texts as they are up to
// a line break (which would split the line).
std::vector<std::u16string> SettingsLinesOf(const TForm1& form);

// The lines of a file that holds the dialog's options as designed and no chain yet: the dialog
// at 50, 50 (where it opens when the file gives no position), the current text type, the layer
// group 0, the scale 1 and every coordinate 0.
std::vector<std::u16string> DefaultSettingsLines();
