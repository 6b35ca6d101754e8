// Unit MyFunc: the small routines every other unit stands on — numbers to and from text,
// texts counted in UTF-16 code units, a few system services, and plane geometry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ---- Numbers ----------------------------------------------------------------------------------
// File numbers never go through the C locale: "." is the decimal point whatever the user's locale.

std::u16string BoolToText(bool flag);
// Whole text must be one decimal integer (leading blanks, optional sign); anything else gives 0.
int32_t TextToInt(std::u16string_view text) noexcept;
std::u16string IntToText(int32_t n);
// Whole text must be one number; anything else, or a value outside a double's range, gives 0.
double TextToReal(std::u16string_view text) noexcept;
// The text is one number that TextToReal reads: "0" is one, "", "abc" and "1e400" are not.
bool TextIsReal(std::u16string_view text) noexcept;
// Shortest text with up to 15 significant digits; exponent form outside 1e-4 <= |x| < 1e15.
std::u16string RealToText(double x);
// RealToText appended to `out`, for lines of many numbers built without a text per number.
void AppendRealText(std::u16string& out, double x);
// The value at exactly `decimals` decimals, with the locale's decimal separator.
std::u16string FormatFixed(int32_t decimals, double value);
// As FormatFixed, with the locale's thousands separator every three integer digits.
std::u16string FormatGrouped(int32_t decimals, double value);
// Rounds the magnitude at `decimals` decimals (mode 0 truncate, 1 up, other half up), keeps sign.
// Digits beyond the 15th significant one are noise and never decide the rounding.
double RoundDecimals(int32_t decimals, int32_t mode, double value) noexcept;
std::u16string TrimTrailingZeros(std::u16string_view text);

// ---- Texts (0-based positions, UTF-16 code units) ---------------------------------------------

int32_t TextLength(std::u16string_view text) noexcept;
std::u16string CharAt(std::u16string_view text, int32_t index);
int32_t PosOf(std::u16string_view sub, std::u16string_view text) noexcept;
std::u16string TextFrom(std::u16string_view text, int32_t start);
std::u16string TextMid(std::u16string_view text, int32_t start, int32_t count);
// Drops U+0020, U+3000 and every code unit below U+0020; callers use it to test for blank texts.
std::u16string StripBlanks(std::u16string_view text);
bool IsHalfWidth(std::u16string_view ch) noexcept;
// 0 plain, 1 high surrogate, 2 low surrogate (first code unit; 0 for the empty text).
int32_t SurrogateKind(std::u16string_view ch) noexcept;
std::u16string ToFullWidth(std::u16string_view text);
double TextDrawWidth(std::u16string_view text, double width, double spacing) noexcept;

// ---- System services --------------------------------------------------------------------------

bool FileExistsSafe(const std::u16string& name) noexcept;
bool DeleteFileSafe(const std::u16string& name) noexcept;
// The Escape key held down at this moment (tests substitute it through platform/System.h).
bool EscapePressed() noexcept;
// red + 256 * green + 65536 * blue, neither masked nor clamped.
int32_t RGBValue(int32_t red, int32_t green, int32_t blue) noexcept;

// ---- Plane geometry (degrees, anticlockwise, y up) --------------------------------------------

// A point of the drawing, or a vector between two.
struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
};

void SwapReal(double& a, double& b) noexcept;
void RotatePoint(double x, double y, double cx, double cy, double angle, double& ox,
                 double& oy) noexcept;
double PointAngleRad(double dx, double dy) noexcept;
double PointAngleDeg(double dx, double dy) noexcept;
double NormalizeAngle(double angle) noexcept;
double Distance(double x1, double y1, double x2, double y2) noexcept;
bool SameReal(double a, double b) noexcept;
