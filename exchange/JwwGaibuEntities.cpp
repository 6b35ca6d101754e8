// Unit JwwGaibu, the entity commands: one drawing entity into its command lines, leaving out what
// the host cannot draw (zero lengths and radii, texts without direction or visible characters).
#include "exchange/JwwGaibu.h"
#include "exchange/JwwGaibuShared.h"

#include "util/MyFunc.h"

#include <cmath>
#include <initializer_list>
#include <utility>

using namespace jwwgaibu;

namespace {

// A code, then each value after one blank; most lines hold numbers only, so they are built in
// one string without temporaries beyond the numbers' own texts.
std::u16string NumberLine(std::u16string_view code, std::initializer_list<double> values) {
    std::u16string line;
    // Room for host coordinates of up to 15 digits with sign, point and blank.
    line.reserve(code.size() + values.size() * 18);
    line += code;
    bool first = code.empty();
    for (double v : values) {
        if (!first) line += u' ';
        first = false;
        AppendRealText(line, v);
    }
    return line;
}

// Kind 0 ("ch") for a number that is no text kind.
std::u16string_view TextCode(int32_t no) noexcept {
    return no >= 0 && no < kTextKinds ? kTextCodes[no] : kTextCodes[0];
}

bool HasVisibleCharacters(const std::u16string& m) {
    return !StripBlanks(m).empty();
}

// The host reads everything after the quote as the text, blanks and further quotes included.
void AppendQuotedText(std::u16string& line, const std::u16string& m) {
    line += u" \"";
    line += m;
}

} // namespace

// Truncated as a double: a 64-bit integer would overflow beyond lengths of about 9e8. Beyond
// about 1e298 the scaled length overflows to infinity; such a length has no digits at 1e-10 left
// to round, so it is taken as it is.
double jwwgaibu::RoundedDimLength(double lx1, double ly1, double lx2, double ly2) noexcept {
    const double length = Distance(lx1, ly1, lx2, ly2);
    const double scaled = std::trunc(length / kZeroTolerance + 0.5);
    return std::isfinite(scaled) ? scaled * kZeroTolerance : length;
}

std::u16string DimLengthText(double lx1, double ly1, double lx2, double ly2) {
    return RealToText(RoundedDimLength(lx1, ly1, lx2, ly2));
}

void TJGdata::NoteReals(std::initializer_list<double> values) noexcept {
    for (const double v : values) {
        if (!std::isfinite(v)) t_MemNonFinite = true;
    }
}

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
    NoteReals({x1, y1, x2, y2});
    if (Coincide(x1, y1, x2, y2)) return;
    // The host knows a line by its four numbers alone: it has no code.
    SendLine(NumberLine(u"", {x1, y1, x2, y2}));
}

void TJGdata::S_PLineStart() {
    SendLine(u"pl");
}

void TJGdata::S_PLineEnd() {
    SendLine(u"#");
}

void TJGdata::S_PLine() {
    if (t_PLineN <= 0) return;
    if (t_PLineN == 1) {
        S_Line(t_PLine[0].x1, t_PLine[0].y1, t_PLine[0].x2, t_PLine[0].y2);
        return;
    }
    S_PLineStart();
    for (int32_t k = 0; k < t_PLineN; ++k) {
        const TJwwPLine& s = t_PLine[static_cast<size_t>(k)];
        S_Line(s.x1, s.y1, s.x2, s.y2);
    }
    S_PLineEnd();
}

void TJGdata::S_PLineReset() {
    t_PLineN = 0;
    t_PLine.clear();
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
    NoteReals({px1, py1, px2, py2});
    ++t_PLineN;
    t_PLine.resize(static_cast<size_t>(t_PLineN));
    t_PLine.back() = TJwwPLine{px1, py1, px2, py2};
}

void TJGdata::S_Ten(double x, double y) {
    NoteReals({x, y});
    SendLine(NumberLine(u"pt", {x, y}));
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
    NoteReals({x, y, bai, ang});
    std::u16string line = NumberLine(u"pt", {x, y, MarkScaleOrOne(bai), ang});
    line += u' ';
    line += IntToText(MarkCodeOrDefault(cod));
    SendLine(std::move(line));
}

void TJGdata::S_Circle(double x, double y, double r) {
    NoteReals({x, y, r});
    if (!(r > kZeroTolerance)) return;
    SendLine(NumberLine(u"ci", {x, y, r}));
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
    NoteReals({x, y, r, sa, ea, h, ka});
    if (!(r > kZeroTolerance) || IsZero(h)) return;
    SendLine(NumberLine(u"ci", {x, y, r, sa, ea, h, ka}));
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     const std::u16string& m) {
    NoteReals({x1, y1, x2, y2});
    // (x2, y2) is the text's direction; the zero vector has none.
    if (IsZero(x2) && IsZero(y2)) return;
    if (!HasVisibleCharacters(m)) return;
    std::u16string line = NumberLine(TextCode(no), {x1, y1, x2, y2});
    AppendQuotedText(line, m);
    SendLine(std::move(line));
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
    NoteReals({lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2});
    if (Coincide(lx1, ly1, lx2, ly2)) return;
    if (IsZero(tx2) && IsZero(ty2)) return;
    // "msg" tells the host that the next line and the next "cs" text make one dimension.
    SendLine(u"msg");
    SendLine(NumberLine(u"", {lx1, ly1, lx2, ly2}));
    std::u16string line = NumberLine(u"cs", {tx1, ty1, tx2, ty2});
    if (HasVisibleCharacters(m)) {
        AppendQuotedText(line, m);
    } else {
        // The value is the line's length: finite ends far enough apart overflow it.
        const double length = RoundedDimLength(lx1, ly1, lx2, ly2);
        NoteReals({length});
        AppendQuotedText(line, RealToText(length));
    }
    SendLine(std::move(line));
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
    NoteReals({x1, y1, x2, y2});
    if (Coincide(x1, y1, x2, y2)) return;
    SendLine(NumberLine(u"sl", {x1, y1, x2, y2}));
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    NoteReals({x1, y1, x2, y2, x3, y3});
    if (!TriangleFits({x1, y1}, {x2, y2}, {x3, y3})) return;
    SendLine(NumberLine(u"sl", {x1, y1, x2, y2, x3, y3}));
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
    NoteReals({x1, y1, x2, y2, x3, y3, x4, y4});
    const SolidCorners solid = ReduceSolid4({x1, y1}, {x2, y2}, {x3, y3}, {x4, y4});
    const auto& p = solid.corner;
    if (solid.count == 3) S_Solid3(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
    if (solid.count == 4) SendLine(NumberLine(u"sl", {x1, y1, x2, y2, x3, y3, x4, y4}));
}

void TJGdata::SendCircularSolid(std::u16string_view code, bool fits,
                                std::initializer_list<double> numbers, const int32_t* cod) {
    NoteReals(numbers);
    if (!fits) return;
    std::u16string line = NumberLine(code, numbers);
    if (cod != nullptr) {
        line += u' ';
        line += IntToText(*cod);
    }
    SendLine(std::move(line));
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
    const bool fits = CircularSolidFits(r, h) && SolidCCodeFits(cod);
    SendCircularSolid(u"sc", fits, {x, y, r, h, ka, sa, da}, &cod);
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    SendCircularSolid(u"so", RingFits(r, h, ri), {x, y, r, h, ka, sa, da, ri}, nullptr);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
    SendCircularSolid(u"se", CircularSolidFits(r, h) && SolidDCodeFits(cod),
                      {x, y, r, h, ka, sa, da}, &cod);
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    const bool fits = RingFits(r, h, ri);
    SendCircularSolid(u"sg", fits, {x, y, r, h, ka, sa, da, ri}, nullptr);
}
