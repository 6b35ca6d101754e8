// Decoding and encoding of text in memory: UTF-8, UTF-16 with either mark, code page 932, and
// the splitting and joining of lines.
#include "platform/TextFile.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::TextEncoding;

namespace {

// The ANSI code page is 932 on POSIX always, on Windows only under a Japanese system locale.
// scripts/test sets KZ38_ANSI_CODE_PAGE=932 so that a Wine run without it fails instead of
// skipping the code page tests.
bool AnsiIsCp932() {
    return platform::AnsiToUtf16("\x90\xA1\x96\x40") == u"寸法";
}

void RequireCp932() {
    const char* expected = std::getenv("KZ38_ANSI_CODE_PAGE");
    if (AnsiIsCp932()) return;
    if (expected && std::string(expected) == "932") FAIL() << "the ANSI code page is not 932";
    GTEST_SKIP() << "the ANSI code page is not 932";
}

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!out.empty()) out += ' ';
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

std::vector<std::u16string> Split(std::u16string_view text) {
    std::vector<std::u16string> lines{u"left over from before"};
    platform::SplitLines(text, lines);
    return lines;
}

} // namespace

TEST(AnsiCodePage, Cp932_JapaneseRoundTripsWithTheHostsBytes) {
    RequireCp932();
    const std::u16string text = u"寸法 kz38－垂直寸法線の作図＋ ①ｱ\\~";
    const std::string bytes = platform::Utf16ToAnsi(text);
    EXPECT_EQ(Hex(bytes.substr(0, 4)), "90 A1 96 40");
    EXPECT_EQ(platform::AnsiToUtf16(bytes), text);
    // ASCII passes through unchanged, the backslash included.
    EXPECT_EQ(platform::Utf16ToAnsi(u"hq 1.5,-2\\"), "hq 1.5,-2\\");
}

TEST(AnsiCodePage, Cp932_CharactersItLacksBecomeQuestionMarks) {
    RequireCp932();
    // A Korean syllable, an emoji (two code units, two marks as on Windows), a lone surrogate.
    const std::u16string text = u"A\uAC00B\U0001F600C" + std::u16string(1, u'\xD800') + u"D";
    EXPECT_EQ(platform::Utf16ToAnsi(text), "A?B??C?D");
}

TEST(AnsiCodePage, Cp932_BytesThatDoNotDecodeAreReplacedAndTheRestKept) {
    RequireCp932();
    // 0x81 0x20 is a lead byte without a valid trail byte (Windows takes the blank with it);
    // 0x85 0x40 is unassigned; a lead byte at the end is cut off.
    const std::u16string text = platform::AnsiToUtf16("\x90\xA1\x81 x\x85\x40\x96\x40\x81");
    ASSERT_GE(text.size(), 5u);
    EXPECT_EQ(text.substr(0, 1), u"寸");
    EXPECT_NE(text.find(u'x'), std::u16string::npos) << "the ASCII after a bad pair";
    EXPECT_NE(text.find(u"法"), std::u16string::npos) << "the valid character after them";
    EXPECT_NE(text.back(), u'法') << "the cut-off lead byte must leave a mark";
}

TEST(Utf8, ConvertsBothWaysAndReplacesWhatIsNotWellFormed) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"ascii", "hq\t1", u"hq\t1"},
        {"two, three and four bytes", "\xC3\xA9\xE5\xAF\xB8\xF0\x9F\x98\x80", u"é寸\U0001F600"},
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"lead byte cut short by ASCII", "a\xE5\xAFz", u"a\uFFFDz"},
        {"lead byte at the end", "a\xF0\x9F\x98", u"a\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid bytes FE FF", "\xFE\xFF", u"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::Utf8ToUtf16(c.bytes), c.text);
        if (c.text.find(u'\uFFFD') == std::u16string::npos) {
            EXPECT_EQ(Hex(platform::Utf16ToUtf8(c.text)), Hex(c.bytes));
        }
    }
}

TEST(Utf8, LoneSurrogatesEncodeAsReplacementCharacters) {
    EXPECT_EQ(Hex(platform::Utf16ToUtf8(u"a\xD83D")), "61 EF BF BD");
    EXPECT_EQ(Hex(platform::Utf16ToUtf8(u"\xDE00z")), "EF BF BD 7A");
    // A low surrogate before its high one is two lone ones, not a pair.
    EXPECT_EQ(Hex(platform::Utf16ToUtf8(u"\xDE00\xD83D")), "EF BF BD EF BF BD");
}

// Bytes of a file and what decoding them gives.
struct DecodeCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::u16string text;
};

TEST(DecodeText, TheMarkChoosesTheEncodingAndIsDropped) {
    const DecodeCase cases[] = {
        {"UTF-8", "\xEF\xBB\xBF\xE5\xAF\xB8\xE6\xB3\x95\r\n", TextEncoding::Utf8Bom, u"寸法\r\n"},
        {"UTF-8 mark only", "\xEF\xBB\xBF", TextEncoding::Utf8Bom, u""},
        {"invalid UTF-8 after the mark", "\xEF\xBB\xBFok\xFF\xE5\xAF\xB8", TextEncoding::Utf8Bom,
         u"ok\uFFFD寸"},
        {"UTF-16 LE", std::string("\xFF\xFE\xF8\x5B\xD5\x6C\x0D\x00\x0A\x00", 10),
         TextEncoding::Utf16LE, u"寸法\r\n"},
        {"UTF-16 BE", std::string("\xFE\xFF\x5B\xF8\x6C\xD5\x00\x41", 8), TextEncoding::Utf16BE,
         u"寸法A"},
        {"UTF-16 LE surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6),
         TextEncoding::Utf16LE, u"\U0001F600"},
        {"odd byte count after the LE mark", std::string("\xFF\xFE\x41\x00\x42", 5),
         TextEncoding::Utf16LE, u"A\uFFFD"},
        {"odd byte count after the BE mark", std::string("\xFE\xFF\x00", 3), TextEncoding::Utf16BE,
         u"\uFFFD"},
        {"no mark", "hq\r\n", TextEncoding::Ansi, u"hq\r\n"},
        {"empty", "", TextEncoding::Ansi, u""},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextEncoding encoding = TextEncoding::Utf16BE;
        if (c.encoding == TextEncoding::Utf16BE) encoding = TextEncoding::Ansi;
        EXPECT_EQ(platform::DecodeText(c.bytes, encoding), c.text);
        EXPECT_EQ(encoding, c.encoding);
    }
}

TEST(DecodeText, WithoutAMarkTheAnsiCodePageDecodes) {
    RequireCp932();
    TextEncoding encoding = TextEncoding::Utf8Bom;
    EXPECT_EQ(platform::DecodeText("\x90\xA1\x96\x40", encoding), u"寸法");
    EXPECT_EQ(encoding, TextEncoding::Ansi);
}

// Where the reader allows it, a file without a mark is UTF-8 when its bytes are strict UTF-8
// beyond ASCII (a settings file a person saved with a modern editor); anything else keeps the
// ANSI code page, and a mark still decides. Code page 932's 約 (96 F1) is no UTF-8.
TEST(DecodeText, Utf8WithoutAMarkIsTakenOnlyWhenItsBytesAreStrictUtf8) {
    RequireCp932();
    const DecodeCase cases[] = {
        {"pure ASCII", "120\r\n80\r\n", TextEncoding::Ansi, u"120\r\n80\r\n"},
        {"UTF-8 without a mark", "\xE7\xB4\x84\r\n", TextEncoding::Utf8, u"約\r\n"},
        {"UTF-8 of four bytes", "\xF0\x9F\x98\x80", TextEncoding::Utf8, u"\U0001F600"},
        {"code page 932", "\x96\xF1\r\n", TextEncoding::Ansi, u"約\r\n"},
        {"with the UTF-8 mark", "\xEF\xBB\xBF\xE7\xB4\x84", TextEncoding::Utf8Bom, u"約"},
        {"UTF-16 with its mark", std::string("\xFF\xFE\x04\x7D", 4), TextEncoding::Utf16LE, u"約"},
        // Not strict UTF-8: each of these is read in the code page instead.
        {"overlong slash", "\xC0\xAF", TextEncoding::Ansi, platform::AnsiToUtf16("\xC0\xAF")},
        {"overlong of three bytes", "\xE0\x80\xAF", TextEncoding::Ansi,
         platform::AnsiToUtf16("\xE0\x80\xAF")},
        {"surrogate", "\xED\xA0\x80", TextEncoding::Ansi, platform::AnsiToUtf16("\xED\xA0\x80")},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::Ansi,
         platform::AnsiToUtf16("\xF4\x90\x80\x80")},
        {"cut off at the end", "a\xE7\xB4", TextEncoding::Ansi, platform::AnsiToUtf16("a\xE7\xB4")},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextEncoding encoding{};
        EXPECT_EQ(platform::DecodeText(c.bytes, encoding, platform::Unmarked::Utf8WhenValid),
                  c.text);
        EXPECT_EQ(encoding, c.encoding);
    }
    EXPECT_TRUE(
        platform::IsStrictUtf8("\xEF\xBB\xBF\xE7\xB4\x84\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"));
    for (const char* notStrict :
         {"\x96\xF1", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE7\xB4"})
        EXPECT_FALSE(platform::IsStrictUtf8(notStrict)) << notStrict;
    // The host's file is never guessed at: without a mark it is the code page's.
    TextEncoding encoding{};
    EXPECT_EQ(platform::DecodeText("\xE7\xB4\x84", encoding),
              platform::AnsiToUtf16("\xE7\xB4\x84"));
    EXPECT_EQ(encoding, TextEncoding::Ansi);
}

TEST(SplitLines, EveryLineEndCountsAndALastLineWithoutEndToo) {
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"empty text has no lines", u"", {}},
        {"CR LF", u"a\r\nb\r\n", {u"a", u"b"}},
        {"LF", u"a\nb\n", {u"a", u"b"}},
        {"lone CR", u"a\rb\r", {u"a", u"b"}},
        {"mixed", u"a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
        {"last line without end", u"a\r\nb", {u"a", u"b"}},
        {"LF CR is two ends", u"a\n\rb", {u"a", u"", u"b"}},
        {"CR CR LF", u"a\r\r\nb", {u"a", u"", u"b"}},
        {"only line ends", u"\r\n\n\r", {u"", u"", u""}},
        {"CR at the very end", u"a\r", {u"a"}},
        {"blanks are kept", u" a \r\n\t", {u" a ", u"\t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Split(c.text), c.lines);
    }
}

TEST(EncodeTextLines, EveryLineEndsWithCrLfInTheChosenEncoding) {
    EXPECT_EQ(Hex(platform::EncodeTextLines({u"hq", u"寸"}, true)),
              "EF BB BF 68 71 0D 0A E5 AF B8 0D 0A");
    EXPECT_EQ(platform::EncodeTextLines({}, true), "\xEF\xBB\xBF");
    EXPECT_EQ(platform::EncodeTextLines({u"", u"a"}, false), "\r\na\r\n");
    EXPECT_EQ(platform::EncodeTextLines({}, false), "");
}

TEST(EncodeTextLines, AnsiLinesAreCodePage932) {
    RequireCp932();
    EXPECT_EQ(Hex(platform::EncodeTextLines({u"寸法", u"x"}, false)), "90 A1 96 40 0D 0A 78 0D 0A");
}
