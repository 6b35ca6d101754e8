// Reading the host's file JWC_TEMP.TXT: decoding it once, splitting each line into fields in
// place, and applying the line table — header values, attributes, picked points and entities.
#include "exchange/JwwGaibu.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using namespace std::string_view_literals;

// A line holds at most this many fields. Fields past the 400th, a verbatim part among them, are
// dropped, and the line is classified with the 400 fields it kept.
constexpr int32_t kMaxFields = 400;
// "hrgb" values past the last slot of RGB are ignored.
constexpr int32_t kRgbSlots = 356;
// Solid corners closer than this in x and in y are the same corner: the host writes a solid of
// fewer points by repeating a corner exactly, so only rounding noise has to be absorbed.
constexpr double kSameCornerTolerance = 1e-12;

// The fields of one line as views into it. Only a field whose verbatim part follows a dropped
// double quote in its middle ("cn" + '"' + "$name") needs its own storage.
class LineFields {
  public:
    void Split(std::u16string_view line);
    int32_t Count() const noexcept { return count_; }
    std::u16string_view operator[](int32_t k) const noexcept {
        if (k < 0 || k >= count_) return {};
        return {fields_[k].data, fields_[k].size};
    }

  private:
    // Plain pointer and length so that the array needs no initialisation per line.
    struct FieldRef {
        const char16_t* data;
        size_t size;
    };
    FieldRef fields_[kMaxFields];
    int32_t count_ = 0;
    std::u16string joined_;

    void Set(int32_t k, std::u16string_view text) noexcept {
        fields_[k] = {text.data(), text.size()};
    }
};

// The position of the first of the `Stops` characters at or after `from`, or the text's length.
// Most of a large file is short lines of numbers, and finding the ends of their lines and fields
// is much of the reading: where the processor has SSE2 (every x86-64 one), eight characters are
// compared at a time.
template <char16_t... Stops> size_t FirstOf(std::u16string_view text, size_t from) noexcept {
    const size_t length = text.size();
    const char16_t* data = text.data();
    size_t i = from;
#if defined(__SSE2__)
    for (; i + 8 <= length; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i found = _mm_setzero_si128();
        ((found = _mm_or_si128(found,
                               _mm_cmpeq_epi16(chunk, _mm_set1_epi16(static_cast<short>(Stops))))),
         ...);
        if (const int mask = _mm_movemask_epi8(found); mask != 0) {
            return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask))) / 2;
        }
    }
#endif
    for (; i < length; ++i) {
        if (((data[i] == Stops) || ...)) return i;
    }
    return length;
}

// Where the line that goes on at `from` ends: CR LF, LF and a lone CR end a line.
size_t LineEnd(std::u16string_view text, size_t from) noexcept {
    return FirstOf<u'\r', u'\n'>(text, from);
}

// Where the field that goes on at `from` ends: at a blank or a tab, or at a double quote or an
// equals sign, after which the line is kept as it is.
size_t FieldEnd(std::u16string_view line, size_t from) noexcept {
    return FirstOf<u' ', u'\t', u'"', u'='>(line, from);
}

void LineFields::Split(std::u16string_view line) {
    const size_t length = line.size();
    int32_t current = 0;
    size_t start = 0; // first character of the current field; it is empty while start == i
    for (size_t i = FieldEnd(line, 0); i < length; i = FieldEnd(line, i + 1)) {
        const char16_t c = line[i];
        if (c == u'"') {
            // The quote is dropped and the rest of the line joins the current field.
            if (i == start) {
                Set(current, line.substr(i + 1));
            } else {
                joined_.assign(line.substr(start, i - start));
                joined_.append(line.substr(i + 1));
                Set(current, joined_);
            }
            count_ = current + 1;
            return;
        }
        if (c == u'=') {
            // The equals sign stays in the field and the rest of the line follows it.
            Set(current, line.substr(start));
            count_ = current + 1;
            return;
        }
        // A blank or a tab.
        if (i > start) {
            Set(current, line.substr(start, i - start));
            if (current + 1 == kMaxFields) {
                count_ = kMaxFields;
                return;
            }
            ++current;
        }
        start = i + 1;
    }
    Set(current, line.substr(start));
    count_ = current + 1;
}

double R(std::u16string_view text) noexcept {
    return TextToReal(text);
}
int32_t I(std::u16string_view text) noexcept {
    return TextToInt(text);
}

// The one hexadecimal digit at `pos`: 0 to 15, and 0 for none or any other character.
int32_t HexDigitAt(std::u16string_view text, size_t pos) noexcept {
    if (pos >= text.size()) return 0;
    const char16_t c = text[pos];
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return 0;
}

bool SameCorner(double x1, double y1, double x2, double y2) noexcept {
    return std::fabs(x1 - x2) <= kSameCornerTolerance && std::fabs(y1 - y2) <= kSameCornerTolerance;
}

// The text kind of a text line's code, or -1 when the code is no text code.
int32_t TextKindOf(std::u16string_view code) noexcept {
    static constexpr std::u16string_view kTextCodes[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                         u"cp", u"ct", u"ck", u"cz", u"c2"};
    for (int32_t k = 0; k < 10; ++k) {
        if (code == kTextCodes[k]) return k;
    }
    return -1;
}

// The group and layer in force always index these arrays; the check only guards against working
// state that something other than the reader has set.
template <class T> bool InRange(int32_t index, const std::vector<T>& array) noexcept {
    return index >= 0 && static_cast<size_t>(index) < array.size();
}

bool StartsLikeNumber(char16_t c) noexcept {
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'.';
}

// Entities a decoded file will add, estimated from the first characters of each line, so that
// the large arrays are allocated once near their final capacity. Letting a vector of half a
// million lines double its way up costs more than this pass over the text: the page faults of
// memory touched twice, the copies, and both buffers alive while it moves. Only the capacity is
// affected; the lengths still follow the count-and-capacity rule. Fields are not counted: a line
// that begins like a number is taken for a line entity, a text code for a text.
struct EntityEstimate {
    size_t lines = 0, texts = 0, dims = 0, all = 0;
};

bool IsTextCodeLetter(char16_t c) noexcept {
    return c == u'h' || c == u'v' || c == u's' || c == u'r' || c == u'o' || c == u'p' ||
           c == u't' || c == u'k' || c == u'z' || c == u'2';
}

bool IsBlank(char16_t c) noexcept {
    return c == u' ' || c == u'\t';
}

// A two-letter code of another entity: circle or arc, point, solids, block.
bool IsOtherEntityCode(char16_t first, char16_t second) noexcept {
    switch (first) {
    case u'c':
        return second == u'i';
    case u'p':
        return second == u't';
    case u's':
        return second == u'l' || second == u'c' || second == u'e' || second == u'o' ||
               second == u'g';
    case u'B':
        return second == u'L';
    default:
        return false;
    }
}

EntityEstimate EstimateEntities(std::u16string_view text) noexcept {
    EntityEstimate estimate;
    const size_t length = text.size();
    size_t pos = 0;
    while (pos < length) {
        const size_t end = LineEnd(text, pos);
        const size_t size = end - pos;
        const char16_t* line = text.data() + pos;
        if (size > 0 && StartsLikeNumber(line[0])) {
            ++estimate.lines;
            ++estimate.all;
        } else if (size >= 3 && IsBlank(line[2])) {
            if (line[0] == u'c' && IsTextCodeLetter(line[1])) {
                ++estimate.texts;
                ++estimate.all;
            } else if (IsOtherEntityCode(line[0], line[1])) {
                ++estimate.all;
            }
        } else if (size == 3 && line[0] == u'm' && line[1] == u's' && line[2] == u'g') {
            ++estimate.dims;
            ++estimate.all;
        }
        pos = end + 1; // CR LF gives one empty line more, which counts nothing
    }
    return estimate;
}

// Capacity for `count` entries as the count-and-capacity rule will size the array.
template <class T> void ReserveCounted(std::vector<T>& array, size_t count) {
    constexpr size_t kStep = 1000;
    if (count > kStep) array.reserve((count + kStep - 1) / kStep * kStep);
}

struct Corner {
    double x, y;
};

} // namespace

bool TJGdata::OpenTempFile(const std::u16string& fn) {
    MojiCode = false;
    try {
        if (!FileExistsSafe(fn)) return false;
        platform::TextEncoding encoding = platform::TextEncoding::Ansi;
        std::u16string text;
        {
            std::string bytes;
            if (!platform::ReadFileBytes(fn, bytes)) return false;
            text = platform::DecodeText(bytes, encoding);
        } // the bytes are released before parsing: the entities need that memory
        MojiCode = encoding == platform::TextEncoding::Utf8Bom;
        ParseTempText(text);
        return true;
    } catch (const std::exception&) {
        // Out of memory on a huge file: what was read so far stays.
        return false;
    }
}

bool TJGdata::OpenTempBytes(std::string_view bytes) {
    MojiCode = false;
    try {
        platform::TextEncoding encoding = platform::TextEncoding::Ansi;
        const std::u16string text = platform::DecodeText(bytes, encoding);
        MojiCode = encoding == platform::TextEncoding::Utf8Bom;
        ParseTempText(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TJGdata::ParseTempText(std::u16string_view text) {
    const EntityEstimate estimate = EstimateEntities(text);
    ReserveCounted(EntLine, estimate.lines);
    ReserveCounted(EntText, estimate.texts);
    ReserveCounted(EntDim, estimate.dims);
    ReserveCounted(EntNo, estimate.all);

    const size_t length = text.size();
    size_t pos = 0;
    while (pos < length) {
        const size_t end = LineEnd(text, pos);
        ParseTempFile(text.substr(pos, end - pos));
        if (end == length) break;
        pos = end + 1;
        if (text[end] == u'\r' && pos < length && text[pos] == u'\n') ++pos;
    }
}

void TJGdata::ParseTempFile(std::u16string_view line) {
    LineFields f;
    f.Split(line);
    const int32_t N = f.Count();
    const std::u16string_view code = f[0];
    if (N == 1 && code.empty()) return;

    auto tailAfter = [&code](size_t letters) {
        return code.substr(std::min(letters, code.size()));
    };

    // ---- Adding entities ----
    // Appends one entity of `kind` with the working attributes; the caller fills the rest.
    auto addEntity = [this](int32_t kind, auto& array, int32_t& count) -> auto& {
        SetEntNo(kind, count);
        auto& entity = AppendCounted(array, count);
        SetEntAttr(entity.att);
        return entity;
    };
    // What every entity other than a line consumes of the working state.
    auto consumeEntity = [this]() {
        w_Attr = 0;
        w_IPNo = 0;
        w_CrvFl = false;
        w_DimFl = false;
    };
    // The text fields after its kind; the colour is that of the text type in force.
    auto fillText = [this, &f](TJwwEntText& t) {
        t.cc = w_Mbs;
        t.cn = w_Mjs;
        if (t.cn >= 1 && t.cn <= 10) {
            const TJwwMojisyu& type = Mojisyu[static_cast<size_t>(t.cn)];
            t.mw = type.mw;
            t.mh = type.mh;
            t.md = type.md;
            t.att.Col = type.col;
        } else {
            t.mw = w_MjsW;
            t.mh = w_MjsH;
            t.md = w_MjsD;
            t.att.Col = w_MjsC;
        }
        t.x1 = R(f[1]);
        t.y1 = R(f[2]);
        t.x2 = R(f[3]);
        t.y2 = R(f[4]);
        t.fo = w_Font;
        t.st = f[5];
    };
    auto addSolid2 = [&](Corner p1, Corner p2) {
        TJwwEntSld2& s = addEntity(9, EntSld2, EntSld2N);
        s.Color = w_SlCol;
        s.x1 = p1.x, s.y1 = p1.y, s.x2 = p2.x, s.y2 = p2.y;
        consumeEntity();
    };
    auto addSolid3 = [&](Corner p1, Corner p2, Corner p3) {
        TJwwEntSld3& s = addEntity(10, EntSld3, EntSld3N);
        s.Color = w_SlCol;
        s.x1 = p1.x, s.y1 = p1.y, s.x2 = p2.x, s.y2 = p2.y, s.x3 = p3.x, s.y3 = p3.y;
        consumeEntity();
    };
    auto corner = [&f](int32_t k) { return Corner{R(f[2 * k - 1]), R(f[2 * k])}; };
    auto same = [](Corner a, Corner b) { return SameCorner(a.x, a.y, b.x, b.y); };
    auto addCircularSolid = [&](int32_t kind, auto& array, int32_t& count) -> auto& {
        auto& s = addEntity(kind, array, count);
        s.Color = w_SlCol;
        s.cx = R(f[1]), s.cy = R(f[2]), s.cr = R(f[3]), s.he = R(f[4]);
        s.ka = R(f[5]), s.sa = R(f[6]), s.da = R(f[7]);
        return s;
    };

    // Four numbers: a line, or the line of the open dimension.
    auto addLineOfNumbers = [&]() {
        const double x1 = R(f[0]), y1 = R(f[1]), x2 = R(f[2]), y2 = R(f[3]);
        if (w_DimFl) {
            // The line of the open dimension: kept aside until its value arrives.
            SetEntAttr(EntSunLine.att);
            EntSunLine.CrvNo = 0;
            EntSunLine.x1 = x1, EntSunLine.y1 = y1, EntSunLine.x2 = x2, EntSunLine.y2 = y2;
        } else {
            TJwwEntLine& e = addEntity(1, EntLine, EntLineN);
            e.CrvNo = w_CrvFl ? w_CrvNo : 0;
            e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
        }
        // A polyline and a dimension stay open across their lines.
        w_Attr = 0;
        w_IPNo = 0;
    };

    // Most lines of a large file are four numbers. Every row but the first and the last needs
    // a code that begins with a letter or "#", so a code that begins like a number goes
    // straight to those two.
    if (!code.empty() && StartsLikeNumber(code[0]) &&
        code.find(u"file="sv) == std::u16string_view::npos) {
        if (N == 4) addLineOfNumbers(); // 42
        return;
    }

    // ---- The line table, in order; the first row that fits decides ----
    if (code.find(u"file="sv) != std::u16string_view::npos) { // 1
        ZumenFile = tailAfter(5);
    } else if (code == u"hk"sv && N >= 2) { // 2
        Jikukaku = R(f[1]);
    } else if (code == u"hs"sv && N >= 17) { // 3
        for (int32_t k = 1; k <= 16; ++k) LGrpScale[static_cast<size_t>(k - 1)] = R(f[k]);
    } else if (code == u"hzs"sv && N >= 3) { // 4
        ZumenXsize = R(f[1]);
        ZumenYsize = R(f[2]);
    } else if (code == u"hcw"sv && N >= 11) { // 5
        for (int32_t k = 1; k <= 10; ++k) Mojisyu[static_cast<size_t>(k)].mw = R(f[k]);
    } else if (code == u"hch"sv && N >= 11) { // 6
        for (int32_t k = 1; k <= 10; ++k) Mojisyu[static_cast<size_t>(k)].mh = R(f[k]);
    } else if (code == u"hcd"sv && N >= 11) { // 7
        for (int32_t k = 1; k <= 10; ++k) Mojisyu[static_cast<size_t>(k)].md = R(f[k]);
    } else if (code == u"hcc"sv && N >= 11) { // 8
        for (int32_t k = 1; k <= 10; ++k) Mojisyu[static_cast<size_t>(k)].col = I(f[k]);
    } else if (code == u"bz"sv) { // 9
        Zusun = true;
    } else if (code == u"hn"sv && N >= 5) { // 10
        AreaX1 = R(f[1]);
        AreaY1 = R(f[2]);
        AreaX2 = R(f[3]);
        AreaY2 = R(f[4]);
    } else if (code == u"hrgb"sv && N >= 9) { // 11
        const int32_t last = std::min(N - 1, kRgbSlots);
        for (int32_t k = 1; k <= last; ++k) RGB[static_cast<size_t>(k)] = I(f[k]);
    } else if (code.starts_with(u"lgn"sv) || code.starts_with(u"lyn"sv)) { // 12, 13
        std::u16string name(tailAfter(3));
        for (int32_t k = 1; k < N; ++k) {
            name += u' ';
            name += f[k];
        }
        if (code[1] == u'g') {
            if (InRange(w_LGrp, LGrpName)) LGrpName[static_cast<size_t>(w_LGrp)] = std::move(name);
        } else if (InRange(w_LGrp * 16 + w_Lay, LayName)) {
            LayName[static_cast<size_t>(w_LGrp * 16 + w_Lay)] = std::move(name);
        }
    } else if (code.starts_with(u"lg"sv)) { // 14
        const int32_t g = HexDigitAt(code, 2);
        if (w_FlgLGrp) {
            CurLGrp = g;
            w_FlgLGrp = false;
        }
        w_LGrp = g;
        if (N >= 2 && InRange(g, LGrpStat)) LGrpStat[static_cast<size_t>(g)] = I(f[1]);
        w_CrvFl = false;
    } else if (code.starts_with(u"ly"sv)) { // 15
        const int32_t l = HexDigitAt(code, 2);
        if (w_FlgLay) {
            CurLay = l;
            w_FlgLay = false;
        }
        w_Lay = l;
        if (N >= 2 && InRange(w_LGrp * 16 + l, LayStat)) {
            LayStat[static_cast<size_t>(w_LGrp * 16 + l)] = I(f[1]);
        }
        w_CrvFl = false;
    } else if (code.starts_with(u"lc"sv)) { // 16
        const int32_t x = I(tailAfter(2));
        if (w_FlgCol) {
            CurCol = x;
            w_FlgCol = false;
        }
        w_Col = x;
        if (x == 10 && N >= 2) w_SlCol = I(f[1]);
        w_CrvFl = false;
    } else if (code.starts_with(u"lt"sv)) { // 17
        const int32_t x = I(tailAfter(2));
        if (w_FlgLtp) {
            CurLtp = x;
            w_FlgLtp = false;
        }
        w_Ltp = x;
        w_CrvFl = false;
    } else if (code.starts_with(u"lw"sv)) { // 18
        const int32_t x = I(tailAfter(2));
        if (w_FlgWid) {
            CurWid = x;
            w_FlgWid = false;
        }
        w_Wid = x;
        WidF = true;
        w_CrvFl = false;
    } else if (code.starts_with(u"cn$"sv)) { // 19
        const std::u16string_view font = tailAfter(3);
        if (CurFont.empty()) CurFont = font;
        w_Font = font;
        w_CrvFl = false;
    } else if (code.starts_with(u"cn"sv)) { // 20
        const int32_t m = I(tailAfter(2));
        const bool freeSize = m == 0 && N >= 5;
        if (w_FlgMjs) {
            CurMjs = m;
            if (freeSize) {
                CurMjsW = R(f[1]);
                CurMjsH = R(f[2]);
                CurMjsD = R(f[3]);
                CurMjsC = I(f[4]);
            }
            w_FlgMjs = false;
        }
        w_Mjs = m;
        if (freeSize) {
            w_MjsW = R(f[1]);
            w_MjsH = R(f[2]);
            w_MjsD = R(f[3]);
            w_MjsC = I(f[4]);
        }
        w_CrvFl = false;
    } else if (code.starts_with(u"cc"sv)) { // 21
        const int32_t b = I(code.substr(2, 1));
        w_Mbs = b >= 0 && b <= 8 ? b : 0;
        w_CrvFl = false;
    } else if (code.size() == 2 && code[0] == u'z' && code[1] >= u'1' && code[1] <= u'5') { // 22
        w_Attr |= 1 << (code[1] - u'1');
    } else if (code.starts_with(u"pn"sv)) { // 23
        w_PtCol = I(tailAfter(2));
        w_CrvFl = false;
    } else if (code == u"pl"sv) { // 24
        ++w_CrvNo;
        w_CrvFl = true;
        w_DimFl = false;
    } else if (code == u"msg"sv) { // 25
        w_DimFl = true;
        w_CrvFl = false;
    } else if (code == u"#"sv) { // 26
        w_CrvFl = false;
        w_DimFl = false;
    } else if (code.starts_with(u"hp"sv) && N >= 3) { // 27
        // A mark after the number ("-", "ln", "ci", "ch") cuts the number text; the last found
        // of them in this order gives the mark.
        std::u16string_view number = tailAfter(2);
        int32_t sta = 0;
        static constexpr std::u16string_view kMarks[] = {u"-", u"ln", u"ci", u"ch"};
        for (int32_t k = 0; k < 4; ++k) {
            const size_t p = code.find(kMarks[k]);
            if (p != std::u16string_view::npos) {
                number = code.substr(2, std::max<size_t>(p, 2) - 2);
                sta = k + 1;
            }
        }
        const int32_t n = I(number);
        if (n >= 1 && n <= 99) {
            IPoints[static_cast<size_t>(n)] = TJwwIndPoint{true, R(f[1]), R(f[2]), sta};
            ++IPointN;
        }
    } else if (code.starts_with(u"hhp"sv)) { // 28
        size_t c = code.size();
        for (std::u16string_view mark : {u"ln"sv, u"ci"sv, u"ch"sv}) {
            const size_t p = code.find(mark);
            if (p != std::u16string_view::npos && p >= 3) c = p - 3;
        }
        w_IPNo = I(code.substr(3, c));
    } else if (code == u"ci"sv && N == 4) { // 29
        TJwwEntCircle& e = addEntity(2, EntCirc, EntCircN);
        e.cx = R(f[1]), e.cy = R(f[2]), e.cr = R(f[3]);
        consumeEntity();
    } else if (code == u"ci"sv && N >= 8) { // 30
        TJwwEntArc& e = addEntity(3, EntArc, EntArcN);
        e.cx = R(f[1]), e.cy = R(f[2]), e.cr = R(f[3]), e.sa = R(f[4]);
        e.ea = R(f[5]), e.he = R(f[6]), e.ka = R(f[7]);
        consumeEntity();
    } else if (const int32_t textKind = TextKindOf(code); textKind >= 0 && N >= 6) { // 31
        if (textKind == 2 && w_DimFl) {
            // The value of the open dimension: its line is the one read last.
            TJwwEntDim& e = addEntity(7, EntDim, EntDimN);
            e.lin = EntSunLine;
            e.lin.CrvNo = 0;
            SetEntAttr(e.txt.att);
            e.txt.no = 2;
            fillText(e.txt);
        } else {
            TJwwEntText& e = addEntity(4, EntText, EntTextN);
            e.no = textKind;
            fillText(e);
        }
        consumeEntity();
    } else if (code == u"pt"sv && N == 3) { // 32
        TJwwEntPnt& e = addEntity(5, EntPnt, EntPntN);
        e.px = R(f[1]), e.py = R(f[2]);
        e.att.Col = w_PtCol;
        consumeEntity();
    } else if (code == u"pt"sv && N >= 6) { // 33
        TJwwEntMark& e = addEntity(6, EntMark, EntMarkN);
        e.px = R(f[1]), e.py = R(f[2]);
        e.att.Col = w_PtCol;
        e.bai = R(f[3]), e.ang = R(f[4]);
        e.cod = I(f[5]);
        consumeEntity();
    } else if (code == u"BL"sv && N >= 4) { // 34
        TJwwEntBlk& e = addEntity(8, EntBlk, EntBlkN);
        e.px = R(f[1]), e.py = R(f[2]);
        e.nam = f[3];
        consumeEntity();
    } else if (code == u"sl"sv && N == 5) { // 35
        addSolid2(corner(1), corner(2));
    } else if (code == u"sl"sv && N == 7) { // 36
        const Corner p1 = corner(1), p2 = corner(2), p3 = corner(3);
        if (same(p1, p2)) {
            addSolid2(p1, p3);
        } else if (same(p2, p3)) {
            addSolid2(p1, p2);
        } else {
            addSolid3(p1, p2, p3);
        }
    } else if (code == u"sl"sv && N >= 9) { // 37
        const Corner p1 = corner(1), p2 = corner(2), p3 = corner(3), p4 = corner(4);
        if (same(p1, p2) && same(p1, p3)) {
            addSolid2(p1, p4);
        } else if (same(p2, p3) && same(p2, p4)) {
            addSolid2(p1, p2);
        } else if (same(p1, p2) && same(p3, p4)) {
            addSolid2(p1, p3);
        } else if (same(p4, p1) || same(p4, p2) || same(p4, p3)) {
            addSolid3(p1, p2, p3);
        } else if (same(p3, p1) || same(p3, p2)) {
            addSolid3(p1, p2, p4);
        } else if (same(p2, p1)) {
            addSolid3(p1, p3, p4);
        } else {
            TJwwEntSld4& s = addEntity(11, EntSld4, EntSld4N);
            s.Color = w_SlCol;
            s.x1 = p1.x, s.y1 = p1.y, s.x2 = p2.x, s.y2 = p2.y;
            s.x3 = p3.x, s.y3 = p3.y, s.x4 = p4.x, s.y4 = p4.y;
            consumeEntity();
        }
    } else if ((code == u"sc"sv || code == u"se"sv) && N >= 9) { // 38, 39
        TJwwEntSldC& s = code[1] == u'c' ? addCircularSolid(12, EntSldC, EntSldCN)
                                         : addCircularSolid(13, EntSldE, EntSldEN);
        s.fl = I(f[8]);
        consumeEntity();
    } else if ((code == u"so"sv || code == u"sg"sv) && N >= 9) { // 40, 41
        TJwwEntSldD& s = code[1] == u'o' ? addCircularSolid(14, EntSldO, EntSldON)
                                         : addCircularSolid(15, EntSldG, EntSldGN);
        s.ri = R(f[8]);
        consumeEntity();
    } else if (N == 4) { // 42
        addLineOfNumbers();
    }
    // 43: any other line is ignored.
}
