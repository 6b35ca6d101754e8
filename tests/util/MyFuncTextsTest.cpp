// Unit MyFunc, texts: the 0-based routines, blank detection, half-width classes, full-width
// conversion and the drawn width of a text.
#include "util/MyFunc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Codes(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out += "U+" + std::to_string(static_cast<int>(c)) + " ";
    return out;
}

TEST(MyFuncTexts, TextRoutines_CountFromZeroAndCutAtTheEnds) {
    EXPECT_EQ(0, TextLength(u""));
    EXPECT_EQ(3, TextLength(u"a\u5BF8b"));
    EXPECT_EQ(2, TextLength(u"\U00020BB7")); // one character, two code units

    const struct {
        int32_t index;
        std::u16string ch;
    } charCases[] = {{0, u"a"}, {2, u"c"}, {3, u""}, {-1, u""}};
    for (const auto& c : charCases) EXPECT_EQ(c.ch, CharAt(u"abc", c.index)) << c.index;

    const struct {
        int32_t start;
        std::u16string rest;
    } fromCases[] = {{0, u"abc"}, {-5, u"abc"}, {1, u"bc"}, {2, u"c"}, {3, u""}, {9, u""}};
    for (const auto& c : fromCases) EXPECT_EQ(c.rest, TextFrom(u"abc", c.start)) << c.start;

    const struct {
        int32_t start;
        int32_t count;
        std::u16string part;
    } midCases[] = {
        {0, 2, u"ab"}, {1, 5, u"bc"},  {-1, 2, u"ab"},
        {2, 1, u"c"},  {3, 1, u""},    {1, 0, u""},
        {1, -1, u""},  {0, 3, u"abc"}, {0, 2147483647, u"abc"},
    };
    for (const auto& c : midCases) {
        EXPECT_EQ(c.part, TextMid(u"abc", c.start, c.count)) << c.start << " " << c.count;
    }
    EXPECT_EQ(u"", TextMid(u"", 0, 1));
}

TEST(MyFuncTexts, PosOf_FindsTheFirstExactMatch) {
    const struct {
        std::u16string sub;
        std::u16string text;
        int32_t pos;
    } cases[] = {
        {u"E", u"", -1},      {u"", u"abc", -1},           {u"", u"", -1},
        {u"E", u"1.5E-5", 3}, {u"e", u"1.5E-5", -1},       {u"ab", u"xabab", 1},
        {u"abc", u"ab", -1},  {u"寸法", u"垂直寸法線", 2}, {u"a", u"a", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.pos, PosOf(c.sub, c.text)) << Codes(c.sub);
}

TEST(MyFuncTexts, StripBlanks_DropsSpacesIdeographicSpacesAndControlsOnly) {
    const struct {
        std::u16string text;
        std::u16string stripped;
    } cases[] = {
        {u"", u""},
        {u" \u3000\t \r\n\u3000", u""},
        {u"\u0001\u001F", u""},
        {u" a b\u3000c\t", u"abc"},
        {u"\u00A0", u"\u00A0"},              // no-break space stays
        {u"a\u2003b", u"a\u2003b"},          // em space stays
        {u"\u007F", u"\u007F"},              // DEL is not below U+0020
        {u"\uFF65 \u5BF8", u"\uFF65\u5BF8"}, // order kept
    };
    for (const auto& c : cases) EXPECT_EQ(c.stripped, StripBlanks(c.text)) << Codes(c.text);
}

TEST(MyFuncTexts, IsHalfWidthAndSurrogateKind_ClassifyAtTheRangeBoundaries) {
    const struct {
        std::u16string ch;
        bool halfWidth;
        int32_t surrogate;
    } cases[] = {
        {u"", false, 0},
        {u"\u001F", false, 0},
        {u"\t", false, 0},
        {u" ", true, 0},
        {u"~", true, 0},
        {u"\u007F", false, 0},
        {u"\uFF60", false, 0},
        {u"\uFF61", true, 0},
        {u"\uFF9F", true, 0},
        {u"\uFFA0", false, 0},
        {u"\u3042", false, 0},
        {u"\uD7FF", false, 0},
        {std::u16string(1, char16_t(0xD800)), false, 1},
        {std::u16string(1, char16_t(0xDBFF)), false, 1},
        {std::u16string(1, char16_t(0xDC00)), false, 2},
        {std::u16string(1, char16_t(0xDFFF)), false, 2},
        {u"\uE000", false, 0},
        {u"\U00020BB7", false, 1}, // the first code unit decides
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.halfWidth, IsHalfWidth(c.ch)) << Codes(c.ch);
        EXPECT_EQ(c.surrogate, SurrogateKind(c.ch)) << Codes(c.ch);
    }
}

TEST(MyFuncTexts, ToFullWidth_ConvertsAsciiAndKanaAndJoinsVoicedPairs) {
    const struct {
        std::u16string text;
        std::u16string full;
    } cases[] = {
        {u"", u""},
        {u"12.5", u"１２．５"},
        {u"-1,234", u"－１，２３４"},
        {u"R 5", u"Ｒ\u3000５"},
        {u"\"'\\", u"\u201D\u2019\uFFE5"},
        {u"~", u"～"},
        {u"ｶﾞｷﾞ", u"ガギ"},
        {u"ｳﾞ", u"ヴ"},
        {u"ﾎﾞﾎﾟ", u"ボポ"},
        {u"ﾊﾟ", u"パ"},
        {u"ｱﾞ", u"ア゛"}, // no voiced ア: one by one
        {u"ｶﾟ", u"カ°"},  // no semi-voiced カ
        {u"ﾟ", u"°"},
        {u"ﾞ", u"\u309B"},
        {u"ﾞｶ", u"゛カ"},
        {u"ﾊﾞﾟ", u"バ°"},
        {u"ｶ", u"カ"},
        {u"｡｢｣､･ｦｰﾝ", u"。「」、・ヲーン"},
        {u"寸法ａ\tA", u"寸法ａ\tＡ"},
        {u"\U00020BB7x", u"\U00020BB7ｘ"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.full, ToFullWidth(c.text)) << Codes(c.text);
}

// Every printable ASCII character, checked against the shift rule and its three exceptions.
TEST(MyFuncTexts, ToFullWidth_ShiftsPrintableAsciiExceptQuotesAndBackslash) {
    for (char16_t c = u'!'; c <= u'~'; ++c) {
        char16_t expected = static_cast<char16_t>(c + 0xFEE0);
        if (c == u'"') expected = u'\u201D';
        if (c == u'\'') expected = u'\u2019';
        if (c == u'\\') expected = u'\uFFE5';
        EXPECT_EQ(std::u16string(1, expected), ToFullWidth(std::u16string(1, c))) << int(c);
    }
}

// All 26 voiced pairs, in the half-width order, join; the voiced mark of one pair followed by
// the kana of the next never does.
TEST(MyFuncTexts, ToFullWidth_JoinsEveryVoicedPairOnlyAtItsStart) {
    EXPECT_EQ(u"ヴガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ",
              ToFullWidth(u"ｳﾞｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"));
    EXPECT_EQ(u"゛ガ", ToFullWidth(u"ﾞｶﾞ"));
    EXPECT_EQ(u"ヴ゛ガ", ToFullWidth(u"ｳﾞﾞｶﾞ"));
    EXPECT_EQ(u"ア゛ガ", ToFullWidth(u"ｱﾞｶﾞ"));
}

TEST(MyFuncTexts, TextDrawWidth_AddsSpacingAfterEveryCharacterAndJoinsSurrogatePairs) {
    const std::u16string high(1, char16_t(0xD842));
    const std::u16string low(1, char16_t(0xDFB7));
    const struct {
        std::u16string text;
        double measured; // with width 2 and spacing 1
    } cases[] = {
        {u"", 0},
        {u"12", 3},
        {u"ｶﾞ", 3},
        {u"寸法", 6},
        {u"1寸", 4.5},
        {u"\t", 3},      // a control counts as full-width
        {high + low, 3}, // one character
        {high + low + u"寸", 6},
        {high, 3}, // a high surrogate at the end
        {u"a" + high, 4.5},
        {low, 3},               // a lone low surrogate
        {low + high, 6},        // reversed: two characters
        {high + high + low, 6}, // the second high surrogate starts the pair
    };
    for (const auto& c : cases) EXPECT_EQ(c.measured, TextDrawWidth(c.text, 2, 1)) << Codes(c.text);
    EXPECT_EQ(10.5, TextDrawWidth(u"寸法寸", 3, 0.5));
    EXPECT_EQ(4.5, TextDrawWidth(u"a寸", 2.5, 0.5));
}

} // namespace
