// Unit MyFunc, numbers: integers and reals to and from text, the dimension value's fixed and
// grouped layouts, rounding by mode, and trimming of trailing zeros.
#include "util/MyFunc.h"

#include "platform/System.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace {

// Every number text is plain ASCII; anything wider than that is not part of a number.
bool IsAsciiDigit(char16_t c) noexcept {
    return c >= u'0' && c <= u'9';
}

std::u16string AsciiToText(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Position after the leading spaces; only U+0020 counts as a leading blank in a number.
std::size_t SkipLeadingSpaces(std::u16string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    return i;
}

// The scientific digits of a value at 15 significant digits: `digits` without the point and
// without trailing zeros (at least one digit), `exponent` the power of ten of the first digit.
struct SignificantDigits {
    char digits[16] = {};
    int32_t count = 0;
    int32_t exponent = 0;
};

template <typename Real> SignificantDigits FifteenDigits(Real magnitude) noexcept {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    // Precision 14 always lays the text out as "d.<14 digits>e±x…": the 15 digits sit at
    // fixed places and the exponent follows the "e" at offset 16.
    SignificantDigits out;
    out.digits[0] = buffer[0];
    for (int32_t i = 1; i < 15; ++i) out.digits[i] = buffer[i + 1];
    out.count = 15;
    while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
    const char* exponentStart = buffer + 17;
    if (*exponentStart == '+') ++exponentStart;
    std::from_chars(exponentStart, result.ptr, out.exponent);
    return out;
}

// The powers of ten that are exact doubles.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int32_t kLastExactPower = 22;

// Writes `value` as exactly `count` decimal digits, with leading zeros.
void WriteDigits(uint32_t value, int32_t count, char* digits) noexcept {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    int32_t k = count;
    for (; k >= 2; k -= 2, value /= 100) {
        const uint32_t pair = value % 100;
        digits[k - 2] = kPairs[2 * pair];
        digits[k - 1] = kPairs[2 * pair + 1];
    }
    if (k == 1) digits[0] = static_cast<char>('0' + value % 10);
}

// FifteenDigits without the general conversion for nearly every value from 1e-7 to 1e15: false
// for the others. With d chosen so that magnitude × 10^d lies in [10^14, 10^15), the computed
// product is within half a unit in its last place (2^-4 below 2^50) of the exact one, so where it
// lies within 0.4 of a whole number N, the exact product lies within 0.47 of N, and N is the
// value rounded to 15 significant digits. Only near-ties and carries to a 16th digit are left to
// the general conversion.
bool QuickFifteenDigits(double magnitude, SignificantDigits& out) noexcept {
    constexpr double kLow = 1e14, kHigh = 1e15;
    constexpr double kFarFromTie = 0.4;
    if (!(magnitude >= 1e-7 && magnitude < kHigh)) return false;
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    // About the number of digits before the point; corrected below where it is one off.
    int32_t d =
        15 - static_cast<int32_t>(std::floor((binaryExponent - 1) * 0.30102999566398120)) - 1;
    for (int32_t attempt = 0; attempt < 3; ++attempt) {
        if (d < 0 || d > kLastExactPower) return false;
        const double scaled = magnitude * kExactPowersOfTen[d];
        if (scaled >= kHigh) {
            --d;
            continue;
        }
        if (scaled < kLow) {
            ++d;
            continue;
        }
        const double whole = std::floor(scaled + 0.5);
        if (std::fabs(scaled - whole) > kFarFromTie || whole >= kHigh) return false;
        // The 15 digits: the first 7 and the last 8 with 32-bit arithmetic, two at a time.
        const auto n = static_cast<uint64_t>(whole);
        WriteDigits(static_cast<uint32_t>(n / 100000000), 7, out.digits);
        WriteDigits(static_cast<uint32_t>(n % 100000000), 8, out.digits + 7);
        out.count = 15;
        while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
        out.exponent = 14 - d;
        return true;
    }
    return false;
}

// Rounds a half-way value away from zero: to_chars breaks exact ties to even, which would show
// 0.5 at 0 decimals as 0; a user expects 1, as rounding half up gives everywhere else.
double AwayFromZeroOnTie(int32_t decimals, double value) noexcept {
    // A tie at `decimals` decimals is a value with exactly decimals + 1 fractional bits.
    const double scaled = std::ldexp(std::fabs(value), decimals + 1);
    if (scaled >= 9007199254740992.0 || std::fmod(scaled, 2.0) != 1.0) return value;
    // The next double outwards lies just past the midpoint and rounds the way we want.
    return std::nextafter(value, value < 0 ? -HUGE_VAL : HUGE_VAL);
}

// The value at exactly `decimals` decimals with "." as the point, without a minus on a zero.
std::string FixedDigits(int32_t decimals, double value) {
    // Beyond the 1074 decimals of any double's exact expansion only zeros could follow; the
    // callers pass 0 to 8, and the cap only keeps a wild count from allocating gigabytes.
    constexpr int32_t kMaxDecimals = 1100;
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxDecimals) decimals = kMaxDecimals;
    if (!std::isfinite(value)) value = 0;
    value = AwayFromZeroOnTie(decimals, value);
    std::string text(static_cast<std::size_t>(decimals) + 330, '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, decimals);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// Replaces the "." of FixedDigits by the locale's separator and groups the integer digits.
std::u16string LocaliseFixed(const std::string& fixed, bool grouped) {
    const platform::NumberSeparators& separators = platform::LocaleSeparators();
    const std::size_t start = fixed.front() == '-' ? 1 : 0;
    std::size_t point = fixed.find('.');
    if (point == std::string::npos) point = fixed.size();
    std::u16string out;
    if (start == 1) out.push_back(u'-');
    for (std::size_t i = start; i < point; ++i) {
        if (grouped && i > start && (point - i) % 3 == 0) out += separators.thousands;
        out.push_back(static_cast<char16_t>(fixed[i]));
    }
    if (point < fixed.size()) {
        out += separators.decimal;
        out += AsciiToText(std::string_view(fixed).substr(point + 1));
    }
    return out;
}

// The rounded and truncated magnitude |value| × factor by mode, as a whole number. The scaled
// magnitude is first rounded to 15 significant digits, and the mode's constant is then added and
// the sum truncated exactly, in decimal. Without the rounding, binary noise would decide what a
// user checks by hand: 1.234 (stored as 1.23399999…) truncated at 3 decimals would read 1.233,
// and 2.675 rounded half up at 2 decimals 2.67; the tool never reads or writes more than 15
// significant digits, so digits beyond them must not decide. Rounding before the constant is
// added, not after, matters once the scaled magnitude has 15 integer digits: rounding the sum
// there would round the added half into the integer (8038356.73 at 8 decimals would show
// 8038356.73000001).
long double RoundScaledMagnitude(long double scaled, int32_t mode) noexcept {
    if (scaled == 0) return 0;
    const SignificantDigits rounded = FifteenDigits(scaled);
    // rounded value = digits × 10^power, digits a whole number of 15 digits
    int64_t digits = 0;
    for (int32_t i = 0; i < 15; ++i) {
        digits = digits * 10 + (i < rounded.count ? rounded.digits[i] - '0' : 0);
    }
    int32_t power = rounded.exponent - 14;
    if (power >= 0) {
        // Already whole: the constants below one unit change nothing. Powers of ten up to
        // 10^27 are exact in extended precision, so a huge value takes only a few roundings.
        long double result = static_cast<long double>(digits);
        for (; power >= 27; power -= 27) result *= 1e27L;
        long double scale = 1;
        for (; power > 0; --power) scale *= 10;
        return result * scale;
    }
    // Below 0.1 even the largest constant (0.9) cannot reach 1.
    if (power < -15) return 0;
    int64_t unit = 1; // one, in the units of the last of the 15 digits
    for (int32_t i = 0; i < -power; ++i) unit *= 10;
    const int64_t tenth = unit / 10;
    const int64_t constant = mode == 0 ? 0 : (mode == 1 ? 9 * tenth : 5 * tenth);
    return static_cast<long double>((digits + constant) / unit);
}

} // namespace

std::u16string BoolToText(bool flag) {
    return flag ? u"1" : u"0";
}

int32_t TextToInt(std::u16string_view text) noexcept {
    std::size_t i = SkipLeadingSpaces(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size()) return 0;
    // Accumulate the magnitude in 64 bits and stop as soon as it leaves the 32-bit range, so a
    // long run of digits can never overflow.
    int64_t magnitude = 0;
    constexpr int64_t kLimit = 2147483648LL;
    for (; i < text.size(); ++i) {
        if (!IsAsciiDigit(text[i])) return 0;
        magnitude = magnitude * 10 + (text[i] - u'0');
        if (magnitude > kLimit) return 0;
    }
    if (!negative && magnitude == kLimit) return 0;
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::u16string IntToText(int32_t n) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return AsciiToText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

namespace {

// A plain decimal without exponent whose digits, read as a whole number, make at most 2^53 and
// which has at most 22 decimals: that number and the power of ten are exact doubles, so one
// division rounds the decimal value correctly, to the double the general path gives. False for
// any other text, which the general path then reads.
bool ReadShortDecimal(std::u16string_view text, double& value) noexcept {
    constexpr int32_t kMaxDigits = 19; // so that the whole number cannot overflow 64 bits
    constexpr uint64_t kExactLimit = 9007199254740992ULL; // 2^53
    const char16_t* p = text.data() + SkipLeadingSpaces(text);
    const char16_t* const end = text.data() + text.size();
    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-')) negative = *p++ == u'-';
    uint64_t digits = 0;
    const char16_t* const first = p;
    while (p != end && IsAsciiDigit(*p)) digits = digits * 10 + static_cast<uint64_t>(*p++ - u'0');
    int32_t count = static_cast<int32_t>(p - first);
    int32_t decimals = 0;
    if (p != end && *p == u'.') {
        const char16_t* const fraction = ++p;
        while (p != end && IsAsciiDigit(*p)) {
            digits = digits * 10 + static_cast<uint64_t>(*p++ - u'0');
        }
        decimals = static_cast<int32_t>(p - fraction);
        count += decimals;
    }
    if (p != end || count == 0 || count > kMaxDigits || digits > kExactLimit ||
        decimals > kLastExactPower) {
        return false;
    }
    double magnitude = static_cast<double>(digits);
    if (decimals > 0) magnitude /= kExactPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

// The number the whole text is, in `value`; false, and `value` 0, for any text that is not one.
bool ParseReal(std::u16string_view text, double& value) {
    value = 0;
    std::size_t i = SkipLeadingSpaces(text);
    // The grammar is checked here; from_chars then only converts a text known to be a number.
    std::string number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-') number.push_back('-');
        ++i;
    }
    bool point = false;
    bool mantissaDigit = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsAsciiDigit(c)) {
            mantissaDigit = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        number.push_back(static_cast<char>(c));
    }
    if (!mantissaDigit) return false;
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        number.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            number.push_back(static_cast<char>(text[i]));
            ++i;
        }
        bool exponentDigit = false;
        for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
            exponentDigit = true;
            number.push_back(static_cast<char>(text[i]));
        }
        if (!exponentDigit) return false;
    }
    if (i != text.size()) return false;
    // from_chars rounds the decimal value correctly to a double. Reading into extended precision
    // and rounding that to a double gives the same double except where the decimal lies within
    // 2^-64 (relative) of a midpoint between two doubles; there the direct, correctly rounded
    // result is the better one, and it is the same on every target.
    // Out of range (1e400, or 1e-400 that would underflow to zero) is no number, so no infinity
    // ever enters a computation or a file.
    double parsed = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return false;
    value = parsed;
    return true;
}

} // namespace

double TextToReal(std::u16string_view text) noexcept {
    double value = 0;
    if (ReadShortDecimal(text, value)) return value;
    try {
        ParseReal(text, value);
        return value;
    } catch (...) {
        // Only copying an absurdly long number can fail; like any unreadable text it reads as 0.
        return 0;
    }
}

bool TextIsReal(std::u16string_view text) noexcept {
    double value = 0;
    if (ReadShortDecimal(text, value)) return true;
    try {
        return ParseReal(text, value);
    } catch (...) {
        return false;
    }
}

void AppendRealText(std::u16string& out, double x) {
    // No writer produces an infinity or NaN; should one arrive, the file still gets a number
    // that reads back.
    if (x == 0 || !std::isfinite(x)) {
        out += u'0';
        return;
    }
    SignificantDigits rounded;
    if (!QuickFifteenDigits(std::fabs(x), rounded)) rounded = FifteenDigits(std::fabs(x));
    const char* d = rounded.digits;
    const int32_t k = rounded.count;
    const int32_t n = rounded.exponent + 1; // the value is 0.d1d2…dk × 10^n
    // At most a sign, 15 digits, a point and 3 zeros after it, or "E-324".
    char16_t text[32];
    char16_t* p = text;
    if (x < 0) *p++ = u'-';
    if (n >= -3 && n <= 15) {
        if (n >= 1) {
            for (int32_t i = 0; i < n; ++i) *p++ = i < k ? static_cast<char16_t>(d[i]) : u'0';
        } else {
            *p++ = u'0';
        }
        if (k > n) {
            *p++ = u'.';
            for (int32_t i = n; i < 0; ++i) *p++ = u'0';
            for (int32_t i = std::max(n, 0); i < k; ++i) *p++ = static_cast<char16_t>(d[i]);
        }
    } else {
        *p++ = static_cast<char16_t>(d[0]);
        if (k > 1) {
            *p++ = u'.';
            for (int32_t i = 1; i < k; ++i) *p++ = static_cast<char16_t>(d[i]);
        }
        *p++ = u'E';
        char exponent[8];
        const auto result = std::to_chars(exponent, exponent + sizeof exponent, n - 1);
        for (const char* c = exponent; c != result.ptr; ++c) *p++ = static_cast<char16_t>(*c);
    }
    out.append(text, static_cast<std::size_t>(p - text));
}

std::u16string RealToText(double x) {
    std::u16string out;
    AppendRealText(out, x);
    return out;
}

std::u16string FormatFixed(int32_t decimals, double value) {
    return LocaliseFixed(FixedDigits(decimals, value), false);
}

std::u16string FormatGrouped(int32_t decimals, double value) {
    return LocaliseFixed(FixedDigits(decimals, value), true);
}

double RoundDecimals(int32_t decimals, int32_t mode, double value) noexcept {
    if (!std::isfinite(value)) return value;
    long double factor = 1;
    if (decimals >= 1 && decimals <= 14) {
        for (int32_t i = 0; i < decimals; ++i) factor *= 10;
    }
    // Exact in extended precision but for one rounding far below 15 significant digits.
    const long double scaled = std::fabs(static_cast<long double>(value)) * factor;
    const long double t = RoundScaledMagnitude(scaled, mode);
    const double r = static_cast<double>(t / factor);
    return value >= 0 ? r : -r;
}

std::u16string TrimTrailingZeros(std::u16string_view text) {
    const std::size_t ePos = text.find(u'E');
    const std::u16string_view exponentPart =
        ePos == std::u16string_view::npos ? std::u16string_view() : text.substr(ePos);
    std::u16string_view mantissa = text.substr(0, ePos);
    const std::size_t point = mantissa.find(u'.');
    if (point != std::u16string_view::npos) {
        while (mantissa.size() > point + 1 && mantissa.back() == u'0') mantissa.remove_suffix(1);
        if (mantissa.size() == point + 1) mantissa.remove_suffix(1);
    }
    std::u16string out(mantissa);
    out += exponentPart;
    return out;
}
