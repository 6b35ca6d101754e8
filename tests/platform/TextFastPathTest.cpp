// The fast paths of the text layer against their general paths on random text: the eight-at-a-
// time character search against find_first_of, the line splitter against a plain character
// loop, and the encoder that copies ASCII lines against converting the whole text at once.
#include "platform/TextFile.h"
#include "platform/TextSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Characters that matter to the paths: the stops and line ends, ASCII, the edge of ASCII, kana and
// kanji, a character code page 932 lacks, and both surrogate halves (paired and alone).
constexpr char16_t kAlphabet[] = {u' ',  u'\t',     u'"',      u'=',      u'\r',   u'\n', u'a',
                                  u'1',  u'.',      u'\x7F',   u'\x80',   u'\xE9', u'ｱ',  u'寸',
                                  u'法', u'\uAC00', u'\xD83D', u'\xDE00', u'\0'};

std::u16string RandomText(std::mt19937& random, size_t maxLength, bool asciiOnly = false) {
    std::uniform_int_distribution<size_t> length(0, maxLength);
    std::uniform_int_distribution<size_t> pick(0, std::size(kAlphabet) - 1);
    std::uniform_int_distribution<int> ascii(1, 0x7F);
    std::u16string text(length(random), u'\0');
    for (char16_t& c : text) {
        // Mostly ASCII, as an exchange file is, so that runs of eight without a stop occur.
        c = asciiOnly || random() % 3 != 0 ? static_cast<char16_t>(ascii(random))
                                           : kAlphabet[pick(random)];
    }
    return text;
}

TEST(TextFastPath, FirstOfFindsWhatFindFirstOfFinds) {
    std::mt19937 random(20251217);
    for (int trial = 0; trial < 20000; ++trial) {
        const std::u16string text = RandomText(random, 70);
        const size_t from = text.empty() ? 0 : random() % (text.size() + 1);
        const size_t general = text.find_first_of(u" \t\"=", from);
        const size_t expected = general == std::u16string::npos ? text.size() : general;
        ASSERT_EQ((platform::FirstOf<u' ', u'\t', u'"', u'='>(text, from)), expected)
            << "trial " << trial << " from " << from;
        const size_t lineEnd = text.find_first_of(u"\r\n", from);
        ASSERT_EQ((platform::FirstOf<u'\r', u'\n'>(text, from)),
                  lineEnd == std::u16string::npos ? text.size() : lineEnd)
            << "trial " << trial;
    }
}

// One character at a time: CR LF, LF and a lone CR end a line; a last line without an end counts.
std::vector<std::u16string> PlainSplit(std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::u16string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.push_back(line);
            line.clear();
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(TextFastPath, LineSplitterAgreesWithAPlainCharacterLoop) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 5000; ++trial) {
        const std::u16string text = RandomText(random, 200);
        std::vector<std::u16string> lines{u"left over"};
        platform::SplitLines(text, lines);
        ASSERT_EQ(lines, PlainSplit(text)) << "trial " << trial;

        // LineAt walks the same lines as views into the text.
        std::vector<std::u16string> walked;
        for (size_t pos = 0; pos < text.size();) {
            const platform::TextLine found = platform::LineAt(text, pos);
            ASSERT_EQ(found.line.data(), text.data() + pos);
            ASSERT_GT(found.next, pos);
            walked.emplace_back(found.line);
            pos = found.next;
        }
        ASSERT_EQ(walked, lines) << "trial " << trial;
    }
}

// The general path: the whole text with its CR LFs through the converter in one piece.
std::string EncodeWhole(const std::vector<std::u16string>& lines, bool utf8WithBom) {
    std::u16string text;
    for (const std::u16string& line : lines) text += line + u"\r\n";
    return utf8WithBom ? "\xEF\xBB\xBF" + platform::Utf16ToUtf8(text) : platform::Utf16ToAnsi(text);
}

class EncoderFastPath : public ::testing::TestWithParam<bool> {};

TEST_P(EncoderFastPath, CopyingAsciiLinesGivesTheConvertersBytes) {
    const bool utf8 = GetParam();
    std::mt19937 random(utf8 ? 11 : 12);
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<std::u16string> lines(random() % 12);
        // Runs of plain lines between other lines, a surrogate pair split across two lines, and
        // lines that are ASCII but for their last character.
        for (std::u16string& line : lines) line = RandomText(random, 30, random() % 2 == 0);
        ASSERT_EQ(platform::EncodeTextLines(lines, utf8), EncodeWhole(lines, utf8))
            << "trial " << trial;
    }
}

INSTANTIATE_TEST_SUITE_P(BothEncodings, EncoderFastPath, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Utf8" : "AnsiCodePage"; });

TEST(TextFastPath, EncoderTakesAPartOfABuffer) {
    const std::vector<std::u16string> buffer{u"lg0", u"寸法", u"not sent"};
    EXPECT_EQ(platform::EncodeTextLines(std::span(buffer).first(2), true),
              "\xEF\xBB\xBFlg0\r\n\xE5\xAF\xB8\xE6\xB3\x95\r\n");
    EXPECT_EQ(platform::EncodeTextLines(std::span(buffer).first(0), false), "");
}

} // namespace
