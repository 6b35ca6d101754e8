// Unit MyFunc, texts: 0-based routines counted in UTF-16 code units, blank detection,
// half-width classes, the conversion to full-width and the drawn width of a text.
#include "util/MyFunc.h"

#include <cstddef>

namespace {

// The half-width kana pairs that stand for one voiced or semi-voiced kana, two code units each,
// and the full-width kana each pair becomes.
constexpr std::u16string_view kVoicedPairs =
    u"ｳﾞｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ";
constexpr std::u16string_view kVoicedKana = u"ヴガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ";
// U+0021 to U+007E in code order, then U+0020. Three differ from the plain +0xFEE0 shift: the
// quotation mark, the apostrophe and the backslash (a yen sign on Japanese systems).
constexpr std::u16string_view kFullWidthAscii =
    u"！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ"
    u"ＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝"
    u"～　";
// U+FF61 to U+FF9F. The semi-voiced mark becomes a degree sign, as the host draws it.
constexpr std::u16string_view kFullWidthKana =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    u"マミムメモヤユヨラリルレロワン゛°";

bool IsSpanOf(char16_t c, char16_t first, char16_t last) noexcept {
    return c >= first && c <= last;
}

} // namespace

int32_t TextLength(std::u16string_view text) noexcept {
    return static_cast<int32_t>(text.size());
}

std::u16string CharAt(std::u16string_view text, int32_t index) {
    if (index < 0 || index >= TextLength(text)) return {};
    return std::u16string(1, text[static_cast<std::size_t>(index)]);
}

int32_t PosOf(std::u16string_view sub, std::u16string_view text) noexcept {
    if (sub.empty()) return -1;
    const std::size_t pos = text.find(sub);
    return pos == std::u16string_view::npos ? -1 : static_cast<int32_t>(pos);
}

std::u16string TextFrom(std::u16string_view text, int32_t start) {
    if (start <= 0) return std::u16string(text);
    if (start >= TextLength(text)) return {};
    return std::u16string(text.substr(static_cast<std::size_t>(start)));
}

std::u16string TextMid(std::u16string_view text, int32_t start, int32_t count) {
    if (start < 0) start = 0;
    if (count < 0 || start >= TextLength(text)) return {};
    return std::u16string(
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

std::u16string StripBlanks(std::u16string_view text) {
    std::u16string out;
    for (const char16_t c : text) {
        if (c != u' ' && c != u'\u3000' && c >= u' ') out.push_back(c);
    }
    return out;
}

bool IsHalfWidth(std::u16string_view ch) noexcept {
    if (ch.empty()) return false;
    return IsSpanOf(ch[0], u'\u0020', u'\u007E') || IsSpanOf(ch[0], u'\uFF61', u'\uFF9F');
}

int32_t SurrogateKind(std::u16string_view ch) noexcept {
    if (ch.empty()) return 0;
    if (IsSpanOf(ch[0], 0xD800, 0xDBFF)) return 1;
    if (IsSpanOf(ch[0], 0xDC00, 0xDFFF)) return 2;
    return 0;
}

std::u16string ToFullWidth(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 1 < text.size()) {
            // Pairs are matched at even offsets of the table only, so a voiced mark followed by
            // the kana that starts the next pair never counts as a pair.
            const std::u16string_view pair = text.substr(i, 2);
            std::size_t entry = 0;
            while (entry < kVoicedKana.size() && kVoicedPairs.substr(entry * 2, 2) != pair) {
                ++entry;
            }
            if (entry < kVoicedKana.size()) {
                out.push_back(kVoicedKana[entry]);
                i += 2;
                continue;
            }
        }
        const char16_t c = text[i];
        if (c == u' ') {
            out.push_back(kFullWidthAscii.back());
        } else if (IsSpanOf(c, u'!', u'~')) {
            out.push_back(kFullWidthAscii[c - u'!']);
        } else if (IsSpanOf(c, u'\uFF61', u'\uFF9F')) {
            out.push_back(kFullWidthKana[c - u'\uFF61']);
        } else {
            out.push_back(c);
        }
        ++i;
    }
    return out;
}

double TextDrawWidth(std::u16string_view text, double width, double spacing) noexcept {
    double sum = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::u16string_view ch = text.substr(i, 1);
        if (IsHalfWidth(ch)) {
            sum += width / 2 + spacing / 2;
            ++i;
            continue;
        }
        sum += width + spacing;
        // A surrogate pair draws as one character.
        if (SurrogateKind(ch) == 1 && i + 1 < text.size() &&
            SurrogateKind(text.substr(i + 1, 1)) == 2) {
            ++i;
        }
        ++i;
    }
    return sum;
}
