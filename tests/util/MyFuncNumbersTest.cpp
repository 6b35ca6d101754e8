// Unit MyFunc, numbers: the grammar of number texts, the layout of reals in files, the dimension
// value's fixed and grouped layouts, rounding by mode and trimming of trailing zeros.
#include "util/MyFunc.h"

#include "platform/System.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Makes UTF-16 text printable in failure messages and hands DigitsOfText a plain string to search.
// ASCII units pass unchanged, so signs, points and the E survive. Any other unit becomes its
// decimal number in brackets: the ideographic space U+3000 prints as <U+12288>, and a surrogate
// pair prints as two such entries.
std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "<U+" + std::to_string(c) + ">";
    }
    return out;
}

TEST(MyFuncNumbers, BoolToText_WritesOneOrZero) {
    EXPECT_EQ(u"1", BoolToText(true));
    EXPECT_EQ(u"0", BoolToText(false));
}

// The smallest value deserves its own row because its magnitude, 2147483648, does not fit in an
// int32_t. A conversion that negates first and prints afterwards would overflow there.
TEST(MyFuncNumbers, IntToText_WritesPlainDecimal) {
    const struct {
        int32_t n;
        std::u16string text;
    } cases[] = {
        {0, u"0"},
        {7, u"7"},
        {-42, u"-42"},
        {1000000, u"1000000"},
        {std::numeric_limits<int32_t>::max(), u"2147483647"},
        {std::numeric_limits<int32_t>::min(), u"-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, IntToText(c.n)) << c.n;
}

// Only U+0020 is skipped, and only in front. A tab, an ideographic space or a trailing space
// rejects the whole text. Values outside the int32_t range give 0 instead of the nearest limit, so
// a result of 0 alone does not tell a caller whether the text was a number.
TEST(MyFuncNumbers, TextToInt_AcceptsOnlyOneWholeDecimalInteger) {
    const struct {
        std::u16string text;
        int32_t value;
    } cases[] = {
        {u"42", 42},
        {u" 42", 42},
        {u"   -0012", -12},
        {u"+7", 7},
        {u"-0", 0},
        {u"2147483647", 2147483647},
        {u"-2147483648", std::numeric_limits<int32_t>::min()},
        // everything below reads as 0
        {u"2147483648", 0},
        {u"-2147483649", 0},
        {u"99999999999999999999999", 0},
        {u"", 0},
        {u"   ", 0},
        {u"-", 0},
        {u"+", 0},
        {u"42 ", 0},
        {u"\t42", 0},
        {u"\u300042", 0},
        {u"1.0", 0},
        {u"1e3", 0},
        {u"0x10", 0},
        {u"+-5", 0},
        {u"- 5", 0},
        {u"1,000", 0},
        {u"\uFF11\uFF12", 0}, // full-width digits
        {u"12abc", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, TextToInt(c.text)) << Narrow(c.text);
}

// TextIsReal tells a text that reads as 0 because it is no number from one that is 0.
TEST(MyFuncNumbers, TextToReal_AcceptsOnlyOneWholeNumber) {
    // Rows with two values keep the default isReal of true, and only the rejected texts spell out
    // false. Overflow and underflow belong to the rejected ones: 1e400 does not become infinity,
    // and 1e-400 is refused although its value is 0 too.
    const struct {
        std::u16string text;
        double value;
        bool isReal = true;
    } cases[] = {
        {u"12", 12},
        {u"-3.5", -3.5},
        {u".5", 0.5},
        {u"-.5", -0.5},
        {u"7.", 7},
        {u"1.5E-7", 1.5e-7},
        {u"2e3", 2000},
        {u"+2E+3", 2000},
        {u" 2.5", 2.5},
        {u"  -1.25e-2", -0.0125},
        {u"0.1", 0.1},
        {u"1.7976931348623157E308", std::numeric_limits<double>::max()},
        {u"0", 0},
        {u"-0.0", 0},
        {u"0e5", 0},
        // everything below is no number and reads as 0
        {u"", 0, false},
        {u"   ", 0, false},
        {u"2.5 ", 0, false},
        {u"\t1", 0, false},
        {u"1,5", 0, false},
        {u"1e", 0, false},
        {u"1e+", 0, false},
        {u"e5", 0, false},
        {u".", 0, false},
        {u".e1", 0, false},
        {u"-", 0, false},
        {u"1.2.3", 0, false},
        {u"1e5.0", 0, false},
        {u"1e2e3", 0, false},
        {u"abc", 0, false},
        {u"inf", 0, false},
        {u"nan", 0, false},
        {u"0x1p3", 0, false},
        {u"\uFF11", 0, false},
        {u"1e400", 0, false},
        {u"-1e400", 0, false},
        {u"1e-400", 0, false},
    };
    for (const auto& c : cases) {
        // The comparison treats 0.0 and -0.0 as equal, so the row "-0.0" proves only the magnitude
        // here. The sign of a zero is checked with signbit in the test against from_chars further
        // down.
        EXPECT_EQ(c.value, TextToReal(c.text)) << Narrow(c.text);
        EXPECT_EQ(c.isReal, TextIsReal(c.text)) << Narrow(c.text);
    }
}

// The form is chosen after rounding to 15 significant digits, not from the raw value.
// 99999999999999.99 rounds to 100000000000000, which has 15 digits and stays fixed, while
// 999999999999999.9 rounds up to 10^15 and so is written as 1E15. The exponent carries neither a
// plus sign nor leading zeros.
TEST(MyFuncNumbers, RealToText_UsesFixedFormFrom1Em4BelowE15AndExponentOutside) {
    const struct {
        double x;
        std::u16string text;
    } cases[] = {
        {0.0, u"0"},
        {-0.0, u"0"},
        {0.1, u"0.1"},
        {2.5, u"2.5"},
        {-0.5, u"-0.5"},
        {100, u"100"},
        {-1234.5, u"-1234.5"},
        {1.0 / 3, u"0.333333333333333"},
        {2.0 / 3, u"0.666666666666667"},
        {0.1 + 0.2, u"0.3"},
        {0.0001, u"0.0001"},
        {0.00012345, u"0.00012345"},
        {0.00009, u"9E-5"},
        {-0.00009, u"-9E-5"},
        {0.00005, u"5E-5"},
        {0.000012, u"1.2E-5"},
        {999999999999999, u"999999999999999"},
        {99999999999999.99, u"100000000000000"},
        {999999999999999.9, u"1E15"},
        {1e15, u"1E15"},
        {1e20, u"1E20"},
        {123456789012345678.0, u"1.23456789012346E17"},
        {1.5e300, u"1.5E300"},
        {1e-300, u"1E-300"},
        {std::numeric_limits<double>::denorm_min(), u"4.94065645841247E-324"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, RealToText(c.x)) << c.x;
}

// Fifteen digits do not identify every double, so the test asks for a stable text instead of the
// same bits. 1.0 / 3 is written as 0.333333333333333, which reads back as a slightly smaller
// double but writes the same text again. Rounding to 15 digits moves a value by at most 5e-15 of
// its size, which lies inside the tolerance of 1e-14.
TEST(MyFuncNumbers, RealToText_ReadsBackThroughTextToReal) {
    const double values[] = {0.1, -0.5, 1.0 / 3, 0.00009, 1e15, 1e-300, 123456.789, -7e22};
    for (double x : values) {
        const std::u16string text = RealToText(x);
        EXPECT_EQ(text, RealToText(TextToReal(text))) << x;
        EXPECT_NEAR(x, TextToReal(text), std::fabs(x) * 1e-14) << x;
    }
}

// The 15 significant digits (trailing zeros dropped) and the power of ten of the first digit
// that a number text of RealToText stands for.
struct Digits {
    // Holds neither leading nor trailing zeros, so fixed and exponent layouts of one value compare
    // equal. The sign is not part of it.
    std::string digits;
    int exponent = 0;
    bool operator==(const Digits&) const = default;
    // Lets a failed ASSERT_EQ print both sides readably instead of as raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Digits& d) {
        return out << d.digits << " E" << d.exponent;
    }
};

// Undoes the layout of RealToText. For 0.00012345 the whole part is "0" and all the digits are
// "000012345", with the first nonzero one at index 4. That gives digits "12345" and exponent 1 - 1
// - 4 = -4. The text must contain a nonzero digit, or substr throws on the failed search.
Digits DigitsOfText(std::u16string_view text) {
    std::string narrow = Narrow(text);
    int exponent = 0;
    // The exponent has to be cut off before the digits are gathered, otherwise its own digits
    // would be counted as part of the number.
    if (const auto e = narrow.find('E'); e != std::string::npos) {
        exponent = std::stoi(narrow.substr(e + 1));
        narrow.resize(e);
    }
    if (narrow.front() == '-') narrow.erase(0, 1);
    const auto point = narrow.find('.');
    // Without a point, find returns npos and substr takes the whole text, so integers need no
    // separate branch.
    const std::string whole = narrow.substr(0, point);
    const std::string all = whole + (point == std::string::npos ? "" : narrow.substr(point + 1));
    const auto first = all.find_first_not_of('0');
    Digits d;
    d.digits = all.substr(first);
    // Zeros that only fill up an integer go as well: 100000000000000 leaves "1", and the exponent
    // of 14 comes from the length of the whole part.
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    d.exponent = static_cast<int>(whole.size()) - 1 - static_cast<int>(first) + exponent;
    return d;
}

// The same from the general conversion: to_chars at 14 digits after the point.
Digits DigitsOfValue(double x) {
    // The longest text is 21 characters: one digit, the point, 14 digits, the e, a sign and three
    // exponent digits. The conversion therefore cannot run out of room.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                   std::chars_format::scientific, 14)
                         .ptr;
    const std::string text(buffer, end);
    Digits d;
    // Index 0 is the first digit, index 1 the point, and indices 2 to 15 the other 14 digits. The
    // e follows at 16, so the signed exponent starts at 17, and stoi accepts its plus sign and
    // leading zero.
    d.digits = text.substr(0, 1) + text.substr(2, 14);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    d.exponent = std::stoi(text.substr(17));
    return d;
}

// Short decimals (N / 10^d) take a quicker way to their digits than other values: both must
// give the digits of the general conversion, across lengths, scales and signs.
TEST(MyFuncNumbers, RealToText_GivesTheFifteenDigitsOfEveryValue) {
    // The fixed seed makes repeated runs of one build draw the same values, so a failure can be
    // reproduced.
    std::mt19937_64 random(1500);
    std::vector<double> values = {0.1 + 0.2,
                                  999999999999999.0,
                                  999999999999999.9,
                                  99999999999999.99,
                                  1e15 - 0.5,
                                  0.0001,
                                  0.00009999999999999999,
                                  1e-7,
                                  1.5e-22,
                                  123456789012345e-22,
                                  5e-324,
                                  1.7976931348623157e308,
                                  0.30000000000000004,
                                  1289.77774788672,
                                  2.675,
                                  8038356.73};
    // Each round adds two values: a decimal scaled down by a power of ten, and a 53-bit integer
    // scaled by a power of two from -150 to 49. The first kind aims at the quicker way, the second
    // mostly at the general one.
    for (int n = 0; n < 20000; ++n) {
        const int length = static_cast<int>(random() % 17) + 1; // 16 and 17 digits: not short
        uint64_t whole = random() % 100000000000000000ULL;
        // Dividing 17 - length times leaves at most length digits. With length 3, a 17-digit
        // number loses its last 14 digits.
        for (int k = length; k < 17; ++k) whole /= 10;
        const int decimals = static_cast<int>(random() % 24);
        double x = static_cast<double>(whole);
        // Each division rounds, so x can end up a little beside the double nearest to the intended
        // decimal. Such near misses are useful input, since both sides of the comparison work from
        // x itself.
        for (int k = 0; k < decimals; ++k) x /= 10;
        values.push_back(random() % 2 ? -x : x);
        // And a double of any bits in a wide range.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11),
                                    static_cast<int>(random() % 200) - 150));
    }
    for (double x : values) {
        // Both generators can yield 0, which has no first significant digit for DigitsOfText to
        // find.
        if (x == 0) continue;
        // Stops at the first mismatch instead of reporting thousands. Hexfloat shows the exact
        // bits, which the default six digits would hide.
        ASSERT_EQ(DigitsOfText(RealToText(x)), DigitsOfValue(x)) << std::hexfloat << x;
    }
}

// Plain decimals of up to 15 digits take a quicker way to their double than other texts: both
// must give the correctly rounded value that from_chars gives.
TEST(MyFuncNumbers, TextToReal_GivesTheCorrectlyRoundedValueOfEveryDecimal) {
    std::mt19937_64 random(37);
    std::vector<std::string> texts = {"0.1",
                                      "-0.0",
                                      "+7",
                                      "  12.5",
                                      "0.000000000000000000000123",
                                      "123456789012345",
                                      "1234567890123456",
                                      "9007199254740993",
                                      "0.0000000000000000000001",
                                      "00000000000000000000001.5",
                                      "1.",
                                      ".5",
                                      "-.5e1",
                                      "1e22",
                                      "8038356.73",
                                      "2.675"};
    for (int n = 0; n < 20000; ++n) {
        std::string text = random() % 4 == 0 ? "-" : "";
        // Up to 9 digits before the point and 13 after it give at most 22, so the texts fall on
        // both sides of the 15-digit limit. Either side may be empty, which produces forms such as
        // ".5" and "7.".
        const int before = static_cast<int>(random() % 10), after = static_cast<int>(random() % 14);
        for (int k = 0; k < before; ++k) text += static_cast<char>('0' + random() % 10);
        text += '.';
        for (int k = 0; k < after; ++k) text += static_cast<char>('0' + random() % 10);
        // A lone point, with or without a minus, is no number and has no expected value.
        if (before + after > 0) texts.push_back(text);
    }
    for (const std::string& text : texts) {
        // TextToReal accepts leading spaces and a plus sign, but from_chars accepts neither, so
        // both are removed for the reference value only.
        std::string plain = text.substr(text.find_first_not_of(' '));
        if (plain.front() == '+') plain.erase(0, 1);
        double expected = 0;
        std::from_chars(plain.data(), plain.data() + plain.size(), expected);
        const double got = TextToReal(std::u16string(text.begin(), text.end()));
        // Equality cannot tell -0.0 from 0.0, so the sign is compared separately. It matters for
        // "-0.0" and for generated texts made of a minus and zeros.
        ASSERT_EQ(std::signbit(got), std::signbit(expected)) << text;
        ASSERT_EQ(got, expected) << text;
    }
}

// TextToReal refuses "inf" and "nan", so writing 0 keeps the output within the grammar that can be
// read back.
TEST(MyFuncNumbers, RealToText_WritesZeroForValuesWithoutANumber) {
    EXPECT_EQ(u"0", RealToText(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(u"0", RealToText(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(u"0", RealToText(std::numeric_limits<double>::quiet_NaN()));
}

// The formatting routines take no separators as arguments but use those set through the platform
// layer, which outlive a single test. SetUp therefore pins a point and a comma, and TearDown
// replaces them with a default-constructed set, even after a failed assertion, so that no test's
// choice carries over into the next.
class MyFuncLocaleNumbers : public ::testing::Test {
  protected:
    void SetUp() override { UseSeparators(u".", u","); }
    void TearDown() override { platform::SetLocaleSeparators(platform::NumberSeparators{}); }
    static void UseSeparators(std::u16string decimal, std::u16string thousands) {
        platform::NumberSeparators separators;
        separators.decimal = std::move(decimal);
        separators.thousands = std::move(thousands);
        platform::SetLocaleSeparators(separators);
    }
};

// Rounding looks at the exact binary value, unlike RoundDecimals, which first discards noise:
// 1.005 gives 1.00 here, whereas RoundDecimals takes 2.675 to 2.68. Large values keep all their
// integer digits and never switch to an exponent, so 1e20 is written out in full where RealToText
// gives 1E20.
TEST_F(MyFuncLocaleNumbers, FormatFixed_WritesExactlyTheDecimalsAndNoMinusOnZero) {
    const struct {
        int32_t decimals;
        double value;
        std::u16string text;
    } cases[] = {
        {3, 2.5, u"2.500"},
        {0, 12.4, u"12"},
        {2, 0, u"0.00"},
        {8, 1.23456789, u"1.23456789"},
        {2, 1234567.5, u"1234567.50"},
        {0, 1e20, u"100000000000000000000"},
        {2, -3.14159, u"-3.14"},
        {2, 1.005, u"1.00"}, // 1.00499999… in binary
        {1, 0.05, u"0.1"},   // 0.0500000…03 in binary
        // exact ties go away from zero
        {0, 0.5, u"1"},
        {0, 2.5, u"3"},
        {0, -2.5, u"-3"},
        {1, -1.25, u"-1.3"},
        {2, 0.125, u"0.13"},
        {0, 4503599627370495.5, u"4503599627370496"},
        // a value that rounds to zero shows no sign
        {0, -0.0, u"0"},
        {0, -0.4, u"0"},
        {2, -0.001, u"0.00"},
        // negative decimals count as none
        {-1, 5.4, u"5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, FormatFixed(c.decimals, c.value)) << c.decimals << " " << c.value;
    }
}

// Rounding comes before grouping, since it can add a digit: 999.5 becomes 1000 and only then needs
// its separator. The minus sign does not count as a digit, so -1234567 starts with a group of one.
TEST_F(MyFuncLocaleNumbers, FormatGrouped_GroupsIntegerDigitsByThreeFromThePoint) {
    const struct {
        int32_t decimals;
        double value;
        std::u16string text;
    } cases[] = {
        {0, 0, u"0"},
        {0, 999, u"999"},
        {0, 1000, u"1,000"},
        {0, 100000, u"100,000"},
        {0, -1234567, u"-1,234,567"},
        {2, 1000000, u"1,000,000.00"},
        {1, 123456.78, u"123,456.8"},
        {0, 999.5, u"1,000"},
        {3, -0.0001, u"0.000"},
        {2, -999.999, u"-1,000.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, FormatGrouped(c.decimals, c.value)) << c.decimals << " " << c.value;
    }
}

// Separators are changed in the middle of the test, so the routines must use the current ones on
// each call. With no decimals the decimal separator is left out as well.
TEST_F(MyFuncLocaleNumbers, FormatFixedAndGrouped_UseTheLocaleSeparators) {
    UseSeparators(u",", u".");
    EXPECT_EQ(u"1234,50", FormatFixed(2, 1234.5));
    EXPECT_EQ(u"1.234.567,89", FormatGrouped(2, 1234567.891));
    EXPECT_EQ(u"12", FormatFixed(0, 12));
    UseSeparators(u".", u"\u00A0");
    EXPECT_EQ(u"12\u00A0345.0", FormatGrouped(1, 12345));
    // A foreign decimal separator is not a point, so the zeros stay.
    UseSeparators(u",", u".");
    EXPECT_EQ(u"2,500", TrimTrailingZeros(FormatFixed(3, 2.5)));
}

// Mode 0 truncates, mode 1 rounds up from a tenth of the last unit, and mode 2 rounds half up, all
// on the absolute value. In mode 1 with one decimal, 1.22 scales to 12.2, and adding 0.9 gives
// 13.1, so the result is 1.3. 1.201 reaches only 12.91 and stays at 1.2.
TEST(MyFuncNumbers, RoundDecimals_WorksOnMagnitudeByModeAndRestoresSign) {
    const struct {
        int32_t decimals;
        int32_t mode;
        double value;
        double result;
    } cases[] = {
        {0, 0, 2.9, 2},
        {0, 2, 2.5, 3},
        {0, 2, 2.4999, 2},
        {3, 2, 0.0005, 0.001},
        {1, 2, -1.25, -1.3},
        {1, 0, -1.29, -1.2},
        {1, 1, 1.25, 1.3},
        {1, 1, 1.22, 1.3},
        {1, 1, 1.201, 1.2},
        {1, 1, 1.2, 1.2},
        {1, 1, -1.22, -1.3},
        {1, 7, 1.25, 1.3},  // any other mode rounds half up
        {1, -1, 1.24, 1.2}, // likewise
        {2, 2, 0, 0},
        {0, 0, 1e20, 1e20},
        // the factor is 10^decimals for 1 to 14 decimals and 1 for any other number
        {14, 0, 0.123456789012349, 0.12345678901234},
        {15, 2, 1.5, 2},
        {15, 0, 2.9, 2},
        {0, 2, 1.5, 2},
        {-1, 0, 7.8, 7},
        {-3, 2, 1234.5, 1235},
    };
    for (const auto& c : cases) {
        // Compares exactly, so scaling back must land on the very double that the decimal literal
        // names, not on a neighbour.
        EXPECT_EQ(c.result, RoundDecimals(c.decimals, c.mode, c.value))
            << c.decimals << " " << c.mode << " " << c.value;
    }
}

// Representation noise below 15 significant digits must not decide a truncation, while a real
// digit there still does.
TEST(MyFuncNumbers, RoundDecimals_IgnoresNoiseBelowFifteenDigits) {
    // The scaled value is reduced to 15 digits before the mode's constant is added. In the other
    // order, -9904722.5 with 8 decimals in mode 1 would scale to 990472250000000, become
    // 990472250000000.9 and round to 990472250000001, leaving a stray 1 in the eighth decimal.
    const struct {
        int32_t decimals;
        int32_t mode;
        double value;
        double result;
    } cases[] = {
        {3, 0, 1.234, 1.234}, // 1234 mm in metres; 1.23399999… in binary
        {2, 2, 2.675, 2.68},  // 2.67499999… in binary
        {1, 1, 1.21, 1.3},    // 12.0999999… + 0.9 stays below 13
        {2, 0, 0.29, 0.29},
        {3, 0, -1.234, -1.234},
        {3, 0, 1.233999999999999, 1.234}, // sixteenth digit: noise
        // the other side: digits within fifteen still truncate
        {3, 0, 1.2339999, 1.233},
        {3, 0, 1.23399999999999, 1.233},
        {2, 2, 2.67499999999999, 2.67},
        {1, 1, 1.2099999999999, 1.2},
        // 15 integer digits once scaled: the added constant must not be rounded into them
        {8, 2, 8038356.73, 8038356.73},
        {8, 1, -9904722.5, -9904722.5},
        {8, 2, 3507690.01407, 3507690.01407},
        {2, 1, 1234567890123.41, 1234567890123.41},
        {1, 1, 0.01, 0.1}, // 0.1 of the unit left over still rounds up
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, RoundDecimals(c.decimals, c.mode, c.value))
            << c.decimals << " " << c.mode << " " << c.value;
    }
}

// The 15-digit reduction also applies to integers beyond that length, so even truncation turns
// 123456789012345678 into 123456789012346000. Infinity keeps its sign, and NaN needs isnan because
// it compares unequal to itself.
TEST(MyFuncNumbers, RoundDecimals_KeepsLargeAndNonFiniteValues) {
    EXPECT_NEAR(1e300, RoundDecimals(2, 2, 1e300), 1e285);
    EXPECT_EQ(123456789012346000.0, RoundDecimals(0, 0, 123456789012345678.0));
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(inf, RoundDecimals(2, 2, inf));
    EXPECT_EQ(-inf, RoundDecimals(2, 0, -inf));
    EXPECT_TRUE(std::isnan(RoundDecimals(2, 2, std::numeric_limits<double>::quiet_NaN())));
}

// Zeros are removed only between the point and the end or an uppercase E, and a point left without
// decimals goes too. A lowercase e does not count as an exponent, so "1.0e5" ends in a 5 and stays
// whole. A text without a point, such as "100E5", is left alone.
TEST(MyFuncNumbers, TrimTrailingZeros_DropsZerosAfterThePointOnly) {
    const struct {
        std::u16string text;
        std::u16string trimmed;
    } cases[] = {
        {u"1.2300", u"1.23"}, {u"1.000", u"1"},           {u"10.", u"10"},
        {u"0.00", u"0"},      {u"1,234.500", u"1,234.5"}, {u"1.500E-5", u"1.5E-5"},
        {u"1.0E20", u"1E20"}, {u"100", u"100"},           {u"100E5", u"100E5"},
        {u"", u""},           {u"1.05", u"1.05"},         {u"1,50", u"1,50"},
        {u"-2.50", u"-2.5"},  {u"100.0", u"100"},         {u"1.0e5", u"1.0e5"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.trimmed, TrimTrailingZeros(c.text)) << Narrow(c.text);
}

// Uses the fixture because trimming depends on the decimal separator being a point. In "1,000.000"
// the trimming stops at the point, so the zeros of the thousands group survive.
TEST_F(MyFuncLocaleNumbers, TrimTrailingZeros_TurnsAnAllZeroValueIntoZero) {
    EXPECT_EQ(u"0", TrimTrailingZeros(FormatFixed(2, 0)));
    EXPECT_EQ(u"1,000", TrimTrailingZeros(FormatGrouped(3, 1000)));
}

} // namespace
