// Reading the host's file JWC_TEMP.TXT: decoding it once, splitting each line into fields in
// place, and reading it by the first kind of line that fits — header values, attributes, picked
// points and entities.
#include "exchange/JwwGaibu.h"
#include "exchange/JwwGaibuLines.h"
#include "exchange/JwwGaibuShared.h"

#include "platform/TextFile.h"
#include "platform/TextSearch.h"
#include "util/MyFunc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

using namespace jwwgaibu;

namespace {

using namespace std::string_view_literals;

// "hrgb" values past the last slot of RGB are ignored.
constexpr int32_t kRgbSlots = 356;
// Solid corners closer than this in x and in y are the same corner: the host writes a solid of
// fewer points by repeating a corner exactly, so only rounding noise has to be absorbed.
// Deliberately not ReduceSolid4 and its 1e-10, which decide what the host can draw when we send
// a solid: reading only decodes the host's repeated corners and keeps every solid it wrote (one
// whose opposite corners meet becomes a triangle here, where sending drops it), and two corners
// the host wrote 1e-11 apart are two corners of its drawing.
constexpr double kSameCornerTolerance = 1e-12;

// Where the field that goes on at `from` ends: at a blank or a tab, or at a double quote or an
// equals sign, after which the line is kept as it is.
size_t FieldEnd(std::u16string_view line, size_t from) noexcept {
    return platform::FirstOf<u' ', u'\t', u'"', u'='>(line, from);
}

double R(std::u16string_view text) noexcept {
    return TextToReal(text);
}
int32_t I(std::u16string_view text) noexcept {
    return TextToInt(text);
}

// The code without its first `letters` characters.
std::u16string_view TailAfter(std::u16string_view code, size_t letters) noexcept {
    return code.substr(std::min(letters, code.size()));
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

bool SameCorner(Corner a, Corner b) noexcept {
    return std::fabs(a.x - b.x) <= kSameCornerTolerance &&
           std::fabs(a.y - b.y) <= kSameCornerTolerance;
}

// The text kind of a text line's code, or -1 when the code is no text code.
int32_t TextKindOf(std::u16string_view code) noexcept {
    for (int32_t k = 0; k < kTextKinds; ++k) {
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
        const platform::TextLine found = platform::LineAt(text, pos);
        const size_t size = found.line.size();
        const char16_t* line = found.line.data();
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
        pos = found.next;
    }
    return estimate;
}

// Capacity for `count` entries as the count-and-capacity rule will size the array.
template <class T> void ReserveCounted(std::vector<T>& array, size_t count) {
    constexpr size_t kStep = 1000;
    if (count > kStep) array.reserve((count + kStep - 1) / kStep * kStep);
}

} // namespace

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

// ---- The line readers ------------------------------------------------------------------------

// One reader for each kind of line, and the steps they share. A friend of TJGdata: the readers
// keep its working attribute state.
struct JwwLineReaders {
    using F = const LineFields&;

    // Decodes the file (`decode` gives its text and encoding) and reads every line. Out of memory
    // on a huge file ends the read with what was read so far.
    template <class Decode> static bool ReadDecoded(TJGdata& d, Decode decode) {
        try {
            platform::TextEncoding encoding = platform::TextEncoding::Ansi;
            std::u16string text;
            if (!decode(encoding, text)) return false;
            d.MojiCode = encoding == platform::TextEncoding::Utf8Bom;
            d.ParseTempText(text);
            return true;
        } catch (const std::bad_alloc&) {
            platform::RecordOutOfMemory();
            return false;
        } catch (const std::exception&) {
            return false;
        }
    }

    // ---- Header values ----
    // The name after the code's first five characters, as the host writes it after "file=".
    static void ZumenFile(TJGdata& d, F f) { d.ZumenFile = TailAfter(f[0], 5); }
    static void Jikukaku(TJGdata& d, F f) { d.Jikukaku = R(f[1]); }
    static void LGrpScale(TJGdata& d, F f) {
        for (int32_t k = 1; k <= 16; ++k) d.LGrpScale[static_cast<size_t>(k - 1)] = R(f[k]);
        d.LGrpScaleGiven = true;
    }
    static void ZumenSize(TJGdata& d, F f) {
        d.ZumenXsize = R(f[1]);
        d.ZumenYsize = R(f[2]);
    }
    template <double TJwwMojisyu::*Size> static void MojisyuSizes(TJGdata& d, F f) {
        for (int32_t k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].*Size = R(f[k]);
    }
    static void MojisyuColours(TJGdata& d, F f) {
        for (int32_t k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].col = I(f[k]);
    }
    static void Zusun(TJGdata& d, F) { d.Zusun = true; }
    static void Area(TJGdata& d, F f) {
        d.AreaX1 = R(f[1]);
        d.AreaY1 = R(f[2]);
        d.AreaX2 = R(f[3]);
        d.AreaY2 = R(f[4]);
    }
    static void Rgb(TJGdata& d, F f) {
        const int32_t last = std::min(f.Count() - 1, kRgbSlots);
        for (int32_t k = 1; k <= last; ++k) d.RGB[static_cast<size_t>(k)] = I(f[k]);
    }

    // ---- Names of layer groups and layers ----
    // The tail after the code and every further field after one blank: "lgnA  B " names "A B ".
    static std::u16string Name(F f) {
        std::u16string name(TailAfter(f[0], 3));
        for (int32_t k = 1; k < f.Count(); ++k) {
            name += u' ';
            name += f[k];
        }
        return name;
    }
    static void LGrpName(TJGdata& d, F f) {
        if (InRange(d.w_LGrp, d.LGrpName)) d.LGrpName[static_cast<size_t>(d.w_LGrp)] = Name(f);
    }
    static void LayName(TJGdata& d, F f) {
        const int32_t slot = d.w_LGrp * 16 + d.w_Lay;
        if (InRange(slot, d.LayName)) d.LayName[static_cast<size_t>(slot)] = Name(f);
    }

    // ---- Attributes: the first of each kind is also the host's current one ----
    // Every attribute line but the z lines and the names ends a polyline.
    template <class T>
    static void TakeAttribute(bool& first, T& current, T& working, T value, TJGdata& d) {
        if (first) {
            current = value;
            first = false;
        }
        working = value;
        d.w_CrvFl = false;
    }
    static void LGrp(TJGdata& d, F f) {
        const int32_t g = HexDigitAt(f[0], 2);
        TakeAttribute(d.w_FlgLGrp, d.CurLGrp, d.w_LGrp, g, d);
        if (f.Count() >= 2 && InRange(g, d.LGrpStat)) d.LGrpStat[static_cast<size_t>(g)] = I(f[1]);
    }
    static void Lay(TJGdata& d, F f) {
        const int32_t l = HexDigitAt(f[0], 2);
        TakeAttribute(d.w_FlgLay, d.CurLay, d.w_Lay, l, d);
        const int32_t slot = d.w_LGrp * 16 + l;
        if (f.Count() >= 2 && InRange(slot, d.LayStat))
            d.LayStat[static_cast<size_t>(slot)] = I(f[1]);
    }
    static void Col(TJGdata& d, F f) {
        const int32_t x = I(TailAfter(f[0], 2));
        TakeAttribute(d.w_FlgCol, d.CurCol, d.w_Col, x, d);
        // "lc10" carries the solid colour after it.
        if (x == 10 && f.Count() >= 2) d.w_SlCol = I(f[1]);
    }
    static void Ltp(TJGdata& d, F f) {
        TakeAttribute(d.w_FlgLtp, d.CurLtp, d.w_Ltp, I(TailAfter(f[0], 2)), d);
    }
    static void Wid(TJGdata& d, F f) {
        TakeAttribute(d.w_FlgWid, d.CurWid, d.w_Wid, I(TailAfter(f[0], 2)), d);
        d.WidF = true;
    }
    static void Font(TJGdata& d, F f) {
        const std::u16string_view font = TailAfter(f[0], 3);
        if (d.CurFont.empty()) d.CurFont = font;
        d.w_Font = font;
        d.w_CrvFl = false;
    }
    static void Mjs(TJGdata& d, F f) {
        const int32_t m = I(TailAfter(f[0], 2));
        // The free type 0 brings its sizes and colour along.
        const bool freeSize = m == 0 && f.Count() >= 5;
        if (d.w_FlgMjs && freeSize) {
            d.CurMjsW = R(f[1]);
            d.CurMjsH = R(f[2]);
            d.CurMjsD = R(f[3]);
            d.CurMjsC = I(f[4]);
        }
        TakeAttribute(d.w_FlgMjs, d.CurMjs, d.w_Mjs, m, d);
        if (freeSize) {
            d.w_MjsW = R(f[1]);
            d.w_MjsH = R(f[2]);
            d.w_MjsD = R(f[3]);
            d.w_MjsC = I(f[4]);
        }
    }
    static void Mbs(TJGdata& d, F f) {
        d.w_Mbs = CcValueOrZero(I(f[0].substr(2, 1)));
        d.w_CrvFl = false;
    }
    static void Attr(TJGdata& d, F f) { d.w_Attr |= 1 << (f[0][1] - u'1'); }
    static void PtCol(TJGdata& d, F f) {
        d.w_PtCol = I(TailAfter(f[0], 2));
        d.w_CrvFl = false;
    }

    // ---- Blocks: polylines and dimensions stay open across their lines ----
    static void PLine(TJGdata& d, F) {
        ++d.w_CrvNo;
        d.w_CrvFl = true;
        d.w_DimFl = false;
    }
    static void DimStart(TJGdata& d, F) {
        d.w_DimFl = true;
        d.w_CrvFl = false;
    }
    static void BlockEnd(TJGdata& d, F) {
        d.w_CrvFl = false;
        d.w_DimFl = false;
    }

    // ---- Picked points ----
    static void IPoint(TJGdata& d, F f) {
        const std::u16string_view code = f[0];
        // A mark after the number ("-", "ln", "ci", "ch") cuts the number text; the last found
        // of them in this order gives the mark.
        std::u16string_view number = TailAfter(code, 2);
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
        if (n >= 1 && n <= 99 && IsTwoNumbers(f)) {
            d.IPoints[static_cast<size_t>(n)] = TJwwIndPoint{true, R(f[1]), R(f[2]), sta};
            ++d.IPointN;
        }
    }
    // A point is handed over only as its two coordinates: a line that lacks one, holds one that
    // is no number ("2500abc") or holds more is no point, so a tool cannot draw to (0, 0) read
    // from it. A blank after the last number leaves one empty field.
    static bool IsTwoNumbers(F f) noexcept {
        const bool nothingMore = f.Count() == 3 || (f.Count() == 4 && f[3].empty());
        return nothingMore && TextIsReal(f[1]) && TextIsReal(f[2]);
    }
    static void IPNo(TJGdata& d, F f) {
        const std::u16string_view code = f[0];
        size_t c = code.size();
        for (std::u16string_view mark : {u"ln"sv, u"ci"sv, u"ch"sv}) {
            const size_t p = code.find(mark);
            if (p != std::u16string_view::npos && p >= 3) c = p - 3;
        }
        d.w_IPNo = I(code.substr(3, c));
    }

    // ---- Entities ----
    // What every entity other than a line consumes of the working state.
    static void ConsumeEntity(TJGdata& d) {
        d.w_Attr = 0;
        d.w_IPNo = 0;
        d.w_CrvFl = false;
        d.w_DimFl = false;
    }
    // The four numbers of a line: a line entity, or the line of the open dimension.
    static void Line(TJGdata& d, F f) {
        const double x1 = R(f[0]), y1 = R(f[1]), x2 = R(f[2]), y2 = R(f[3]);
        if (d.w_DimFl) {
            // Kept aside until the dimension's value arrives.
            TJwwEntLine& e = d.EntSunLine;
            d.SetEntAttr(e.att);
            e.CrvNo = 0;
            e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
        } else {
            TJwwEntLine& e = d.AddEntity<EntKind::Line>();
            e.CrvNo = d.w_CrvFl ? d.w_CrvNo : 0;
            e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
        }
        // A polyline and a dimension stay open across their lines.
        d.w_Attr = 0;
        d.w_IPNo = 0;
    }
    static void Circle(TJGdata& d, F f) {
        TJwwEntCircle& e = d.AddEntity<EntKind::Circ>();
        e.cx = R(f[1]), e.cy = R(f[2]), e.cr = R(f[3]);
        ConsumeEntity(d);
    }
    static void Arc(TJGdata& d, F f) {
        TJwwEntArc& e = d.AddEntity<EntKind::Arc>();
        e.cx = R(f[1]), e.cy = R(f[2]), e.cr = R(f[3]), e.sa = R(f[4]);
        e.ea = R(f[5]), e.he = R(f[6]), e.ka = R(f[7]);
        ConsumeEntity(d);
    }
    // The text fields after its kind; the colour is that of the text type in force.
    static void FillText(TJGdata& d, TJwwEntText& t, F f) {
        FillTextType(t, d.w_Mjs, d.w_MjsW, d.w_MjsH, d.w_MjsD, d.w_MjsC, d.w_Mbs, d.w_Font,
                     d.Mojisyu);
        t.x1 = R(f[1]), t.y1 = R(f[2]), t.x2 = R(f[3]), t.y2 = R(f[4]);
        t.st = f[5];
    }
    static void Text(TJGdata& d, F f) {
        const int32_t textKind = TextKindOf(f[0]);
        if (textKind == kDimTextKind && d.w_DimFl) {
            // The value of the open dimension: its line is the one read last.
            TJwwEntDim& e = d.AddEntity<EntKind::Dim>();
            e.lin = d.EntSunLine;
            e.lin.CrvNo = 0;
            d.SetEntAttr(e.txt.att);
            e.txt.no = kDimTextKind;
            FillText(d, e.txt, f);
        } else {
            TJwwEntText& e = d.AddEntity<EntKind::Text>();
            e.no = textKind;
            FillText(d, e, f);
        }
        ConsumeEntity(d);
    }
    static void Pnt(TJGdata& d, F f) {
        TJwwEntPnt& e = d.AddEntity<EntKind::Pnt>();
        e.px = R(f[1]), e.py = R(f[2]);
        e.att.Col = d.w_PtCol;
        ConsumeEntity(d);
    }
    static void Mark(TJGdata& d, F f) {
        TJwwEntMark& e = d.AddEntity<EntKind::Mark>();
        e.px = R(f[1]), e.py = R(f[2]);
        e.att.Col = d.w_PtCol;
        e.bai = R(f[3]), e.ang = R(f[4]);
        e.cod = I(f[5]);
        ConsumeEntity(d);
    }
    static void Blk(TJGdata& d, F f) {
        TJwwEntBlk& e = d.AddEntity<EntKind::Blk>();
        e.px = R(f[1]), e.py = R(f[2]);
        e.nam = f[3];
        ConsumeEntity(d);
    }

    // ---- Solids: a corner the host repeats stands for a solid of fewer corners ----
    static Corner CornerAt(F f, int32_t k) { return {R(f[2 * k - 1]), R(f[2 * k])}; }
    static void AddSolid2(TJGdata& d, Corner p1, Corner p2) {
        TJwwEntSld2& s = d.AddEntity<EntKind::Sld2>();
        s.Color = d.w_SlCol;
        s.x1 = p1.x, s.y1 = p1.y, s.x2 = p2.x, s.y2 = p2.y;
        ConsumeEntity(d);
    }
    static void AddSolid3(TJGdata& d, Corner p1, Corner p2, Corner p3) {
        TJwwEntSld3& s = d.AddEntity<EntKind::Sld3>();
        s.Color = d.w_SlCol;
        s.x1 = p1.x, s.y1 = p1.y, s.x2 = p2.x, s.y2 = p2.y, s.x3 = p3.x, s.y3 = p3.y;
        ConsumeEntity(d);
    }
    static void SolidOf2(TJGdata& d, F f) { AddSolid2(d, CornerAt(f, 1), CornerAt(f, 2)); }
    static void SolidOf3(TJGdata& d, F f) {
        const Corner p1 = CornerAt(f, 1), p2 = CornerAt(f, 2), p3 = CornerAt(f, 3);
        if (SameCorner(p1, p2)) {
            AddSolid2(d, p1, p3);
        } else if (SameCorner(p2, p3)) {
            AddSolid2(d, p1, p2);
        } else {
            AddSolid3(d, p1, p2, p3);
        }
    }
    static void SolidOf4(TJGdata& d, F f) {
        const Corner p1 = CornerAt(f, 1), p2 = CornerAt(f, 2), p3 = CornerAt(f, 3),
                     p4 = CornerAt(f, 4);
        const auto same = SameCorner;
        if (same(p1, p2) && same(p1, p3)) {
            AddSolid2(d, p1, p4);
        } else if (same(p2, p3) && same(p2, p4)) {
            AddSolid2(d, p1, p2);
        } else if (same(p1, p2) && same(p3, p4)) {
            AddSolid2(d, p1, p3);
        } else if (same(p4, p1) || same(p4, p2) || same(p4, p3)) {
            AddSolid3(d, p1, p2, p3);
        } else if (same(p3, p1) || same(p3, p2)) {
            AddSolid3(d, p1, p2, p4);
        } else if (same(p2, p1)) {
            AddSolid3(d, p1, p3, p4);
        } else {
            TJwwEntSld4& s = d.AddEntity<EntKind::Sld4>();
            s.Color = d.w_SlCol;
            s.x1 = p1.x, s.y1 = p1.y, s.x2 = p2.x, s.y2 = p2.y;
            s.x3 = p3.x, s.y3 = p3.y, s.x4 = p4.x, s.y4 = p4.y;
            ConsumeEntity(d);
        }
    }
    // "sc" and "se" end with a fill code, "so" and "sg" with an inner radius.
    template <EntKind Kind, auto Last> static void CircularSolid(TJGdata& d, F f) {
        const CircleShape shape{R(f[1]), R(f[2]), R(f[3]), R(f[4]), R(f[5]), R(f[6]), R(f[7])};
        auto& s = d.AddCircularSolid<Kind>(shape);
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(s.*Last)>, int32_t>) {
            s.*Last = I(f[8]);
        } else {
            s.*Last = R(f[8]);
        }
        ConsumeEntity(d);
    }
};

// ---- The kinds of line, in the order they are tried ------------------------------------------

namespace {

constexpr int32_t kAnyCount = kMaxFields;

using M = CodeMatch;
using Rd = JwwLineReaders;

constexpr LineKind kLineKinds[] = {
    // Header values the host hands over.
    {"ZumenFile", M::Contains, u"file=", 1, kAnyCount, &Rd::ZumenFile},
    {"Jikukaku", M::Equals, u"hk", 2, kAnyCount, &Rd::Jikukaku},
    {"LGrpScale", M::Equals, u"hs", 17, kAnyCount, &Rd::LGrpScale},
    {"ZumenSize", M::Equals, u"hzs", 3, kAnyCount, &Rd::ZumenSize},
    {"MojisyuWidths", M::Equals, u"hcw", 11, kAnyCount, &Rd::MojisyuSizes<&TJwwMojisyu::mw>},
    {"MojisyuHeights", M::Equals, u"hch", 11, kAnyCount, &Rd::MojisyuSizes<&TJwwMojisyu::mh>},
    {"MojisyuSpacings", M::Equals, u"hcd", 11, kAnyCount, &Rd::MojisyuSizes<&TJwwMojisyu::md>},
    {"MojisyuColours", M::Equals, u"hcc", 11, kAnyCount, &Rd::MojisyuColours},
    {"Zusun", M::Equals, u"bz", 1, kAnyCount, &Rd::Zusun},
    {"Area", M::Equals, u"hn", 5, kAnyCount, &Rd::Area},
    {"RGB", M::Equals, u"hrgb", 9, kAnyCount, &Rd::Rgb},
    // Attributes; names before the codes they begin with.
    {"LGrpName", M::BeginsWith, u"lgn", 1, kAnyCount, &Rd::LGrpName},
    {"LayName", M::BeginsWith, u"lyn", 1, kAnyCount, &Rd::LayName},
    {"LGrp", M::BeginsWith, u"lg", 1, kAnyCount, &Rd::LGrp},
    {"Lay", M::BeginsWith, u"ly", 1, kAnyCount, &Rd::Lay},
    {"Col", M::BeginsWith, u"lc", 1, kAnyCount, &Rd::Col},
    {"Ltp", M::BeginsWith, u"lt", 1, kAnyCount, &Rd::Ltp},
    {"Wid", M::BeginsWith, u"lw", 1, kAnyCount, &Rd::Wid},
    {"Font", M::BeginsWith, u"cn$", 1, kAnyCount, &Rd::Font},
    {"Mjs", M::BeginsWith, u"cn", 1, kAnyCount, &Rd::Mjs},
    {"Mbs", M::BeginsWith, u"cc", 1, kAnyCount, &Rd::Mbs},
    {"Attr", M::AttributeBit, u"", 1, kAnyCount, &Rd::Attr},
    {"PtCol", M::BeginsWith, u"pn", 1, kAnyCount, &Rd::PtCol},
    {"PLine", M::Equals, u"pl", 1, kAnyCount, &Rd::PLine},
    {"DimStart", M::Equals, u"msg", 1, kAnyCount, &Rd::DimStart},
    {"BlockEnd", M::Equals, u"#", 1, kAnyCount, &Rd::BlockEnd},
    // Picked points, and the one the next entity is tied to.
    {"IPoint", M::BeginsWith, u"hp", 3, kAnyCount, &Rd::IPoint},
    {"IPNo", M::BeginsWith, u"hhp", 1, kAnyCount, &Rd::IPNo},
    // Entities.
    {"Circle", M::Equals, u"ci", 4, 4, &Rd::Circle},
    {"Arc", M::Equals, u"ci", 8, kAnyCount, &Rd::Arc},
    {"Text", M::TextCode, u"", 6, kAnyCount, &Rd::Text},
    {"Pnt", M::Equals, u"pt", 3, 3, &Rd::Pnt},
    {"Mark", M::Equals, u"pt", 6, kAnyCount, &Rd::Mark},
    {"Blk", M::Equals, u"BL", 4, kAnyCount, &Rd::Blk},
    {"SolidOf2", M::Equals, u"sl", 5, 5, &Rd::SolidOf2},
    {"SolidOf3", M::Equals, u"sl", 7, 7, &Rd::SolidOf3},
    {"SolidOf4", M::Equals, u"sl", 9, kAnyCount, &Rd::SolidOf4},
    {"SldC", M::Equals, u"sc", 9, kAnyCount, &Rd::CircularSolid<EntKind::SldC, &TJwwEntSldC::fl>},
    {"SldE", M::Equals, u"se", 9, kAnyCount, &Rd::CircularSolid<EntKind::SldE, &TJwwEntSldC::fl>},
    {"SldO", M::Equals, u"so", 9, kAnyCount, &Rd::CircularSolid<EntKind::SldO, &TJwwEntSldD::ri>},
    {"SldG", M::Equals, u"sg", 9, kAnyCount, &Rd::CircularSolid<EntKind::SldG, &TJwwEntSldD::ri>},
    // A line entity has no code: four numbers, or any other four fields.
    {"Line", M::Any, u"", 4, 4, &Rd::Line},
};

constexpr size_t kKindCount = std::size(kLineKinds);
static_assert(kKindCount < 64, "a kind's place must fit a KindList entry");

// Which first characters a kind's code can begin with: one, or any.
constexpr char16_t kAnyFirst = 0;
constexpr char16_t FirstCharacterOf(const LineKind& kind) noexcept {
    switch (kind.match) {
    case M::Equals:
    case M::BeginsWith:
        return kind.code[0];
    case M::TextCode:
        return u'c';
    case M::AttributeBit:
        return u'z';
    case M::Contains:
    case M::Any:
        return kAnyFirst;
    }
    return kAnyFirst;
}

// The kinds that can fit a code beginning with a given character, in table order: a line is
// tried only against those, so a line of numbers meets two kinds instead of all of them.
struct KindList {
    uint8_t count = 0;
    uint8_t kinds[kKindCount]{};
};
constexpr size_t kLeadSlots = 129; // ASCII, and one slot for every other first character

constexpr std::array<KindList, kLeadSlots> MakeKindsByLead() noexcept {
    std::array<KindList, kLeadSlots> byLead{};
    for (size_t lead = 0; lead < kLeadSlots; ++lead) {
        for (size_t k = 0; k < kKindCount; ++k) {
            const char16_t first = FirstCharacterOf(kLineKinds[k]);
            if (first == kAnyFirst || first == lead) {
                byLead[lead].kinds[byLead[lead].count++] = static_cast<uint8_t>(k);
            }
        }
    }
    return byLead;
}
constexpr std::array<KindList, kLeadSlots> kKindsByLead = MakeKindsByLead();

size_t LeadSlot(std::u16string_view code) noexcept {
    return code.empty() || code[0] >= kLeadSlots - 1 ? kLeadSlots - 1 : code[0];
}

} // namespace

namespace jwwgaibu {

std::span<const LineKind> LineKinds() noexcept {
    return kLineKinds;
}

bool Fits(const LineKind& kind, std::u16string_view code, int32_t fieldCount) noexcept {
    if (fieldCount < kind.minFields || fieldCount > kind.maxFields) return false;
    switch (kind.match) {
    case M::Contains:
        return code.find(kind.code) != std::u16string_view::npos;
    case M::Equals:
        return code == kind.code;
    case M::BeginsWith:
        return code.starts_with(kind.code);
    case M::TextCode:
        return TextKindOf(code) >= 0;
    case M::AttributeBit:
        return code.size() == 2 && code[0] == u'z' && code[1] >= u'1' && code[1] <= u'5';
    case M::Any:
        return true;
    }
    return false;
}

const LineKind* KindOf(const LineFields& f) noexcept {
    const std::u16string_view code = f[0];
    const int32_t count = f.Count();
    if (count == 1 && code.empty()) return nullptr; // a blank line
    const KindList& candidates = kKindsByLead[LeadSlot(code)];
    for (uint8_t k = 0; k < candidates.count; ++k) {
        const LineKind& kind = kLineKinds[candidates.kinds[k]];
        if (Fits(kind, code, count)) return &kind;
    }
    return nullptr;
}

const LineKind* FindLineKind(std::string_view name) noexcept {
    for (const LineKind& kind : kLineKinds) {
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

} // namespace jwwgaibu

bool TJGdata::OpenTempFile(const std::u16string& fn) {
    MojiCode = false;
    if (!FileExistsSafe(fn)) return false;
    return JwwLineReaders::ReadDecoded(
        *this, [&fn](platform::TextEncoding& encoding, std::u16string& text) {
            std::string bytes; // released before parsing: the entities need that memory
            if (!platform::ReadFileBytes(fn, bytes)) return false;
            text = platform::DecodeText(bytes, encoding);
            return true;
        });
}

bool TJGdata::OpenTempBytes(std::string_view bytes) {
    MojiCode = false;
    return JwwLineReaders::ReadDecoded(
        *this, [bytes](platform::TextEncoding& encoding, std::u16string& text) {
            text = platform::DecodeText(bytes, encoding);
            return true;
        });
}

void TJGdata::ParseTempText(std::u16string_view text) {
    const EntityEstimate estimate = EstimateEntities(text);
    ReserveCounted(EntLine, estimate.lines);
    ReserveCounted(EntText, estimate.texts);
    ReserveCounted(EntDim, estimate.dims);
    ReserveCounted(EntNo, estimate.all);

    for (size_t pos = 0; pos < text.size();) {
        const platform::TextLine found = platform::LineAt(text, pos);
        ParseTempFile(found.line);
        pos = found.next;
    }
}

void TJGdata::ParseTempFile(std::u16string_view line) {
    LineFields f;
    f.Split(line);
    if (const LineKind* kind = KindOf(f)) kind->read(*this, f);
}
