// Unit JwwGaibu, entity lists: new entities added to the same arrays the reader fills, with the
// working attributes (set by the A_ setters) or with attributes given explicitly.
#include "exchange/JwwGaibu.h"
#include "exchange/JwwGaibuShared.h"

#include "util/MyFunc.h"

#include <utility>

using namespace jwwgaibu;

// ---- Attribute setters ------------------------------------------------------------------------

void TJGdata::A_LGrp(int32_t lgrp) {
    // Stored without a range check. The reader combines the same field with the layer as slot
    // w_LGrp * 16 + w_Lay, so group 2 and layer 3 give slot 35 of LayName; its InRange test skips
    // a slot outside the array.
    w_LGrp = lgrp;
}

void TJGdata::A_Lay(int32_t lay) {
    w_Lay = lay;
}

// Mode 1 passes the number through GetColorItems first, so w_Col and aCol both come from the
// mapped number; with any other mode col is used as given.
void TJGdata::A_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    w_Col = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = GetLtypeItems(ltp);
    w_Ltp = ltp;
}

// CurWid is the fallback handed to LineWidthOrDefault; the reader sets it from the first width
// line it meets.
void TJGdata::A_Wid(int32_t wid) {
    w_Wid = LineWidthOrDefault(wid, CurWid);
}

// The colour is mapped before the fallback step, so a colour that step puts in is stored without
// going through GetColorItems. The fields are written last because they must hold the values as
// they stand after the fallback.
void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    FallBackToCurrentTextType(*this, mjs, mw, mh, md, col);
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    w_Mjs = mjs;
    aCol = GetColorDisp(col);
}

void TJGdata::A_Mbs(int32_t mbs) {
    w_Mbs = CcValueOrZero(mbs);
}

void TJGdata::A_Font(const std::u16string& fnt) {
    w_Font = FontOrCurrent(fnt, CurFont);
}

// Points and marks take their colour from w_PtCol, apart from w_Col. The display colour aCol is
// shared with A_Col and A_Mjs, so whichever of the three ran last decides it.
void TJGdata::A_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    w_PtCol = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_SCol(int32_t col) {
    col = PackedRgbOrZero(col);
    w_SlCol = col;
    // Taken as a host colour number: a packed RGB value shows as black here.
    aSCol = GetColorDisp(col);
}

// Both fields get the same packed value, with no pass through GetColorDisp as in A_SCol.
void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
    const int32_t value = PackedRgb(r, g, b);
    w_SlCol = value;
    aSCol = value;
}

// Replaces the whole set, where the reader's z lines add one bit at a time. Bits above 16 are
// dropped: 27 (1 + 2 + 8 + 16) is stored as 19, 11 stays 11, and 32 becomes 0.
void TJGdata::A_Attr(int32_t att) {
    // Bit value 8 and bit value 16 exclude each other; 16 wins, as with S_Attr.
    w_Attr = (att & 1) + (att & 2) + (att & 4) + (att & 16);
    if ((att & 8) != 0 && (att & 16) == 0) w_Attr += 8;
}

// ---- Appenders --------------------------------------------------------------------------------

void TJGdata::OverwriteAddedAttr(int32_t entCountBefore, const TJwwEntAttr& at) {
    // An unchanged count means the appender refused its input. Without this return the attributes
    // would land on an older entity, or the index would run below zero on an empty list.
    if (EntN <= entCountBefore) return;
    // The entity actually added: a four-point solid may have become a triangle.
    const TJwwEntNo& added = EntNo[static_cast<size_t>(EntN) - 1];
    // The generic branch serves the kinds with a single attribute set; the dimension's own
    // overload is the better match for TJwwEntDim, which holds three.
    VisitEnt(*this, added,
             Overloaded{[&](auto& e) { CopyEntAttr(e.att, at); },
                        [&](TJwwEntDim& dim) {
                            // All three copies come before the colour step below, since copying
                            // into the value's text would otherwise undo the colour put back
                            // there.
                            CopyEntAttr(dim.att, at);
                            CopyEntAttr(dim.lin.att, at);
                            CopyEntAttr(dim.txt.att, at);
                            // A numbered text type keeps its own colour in a dimension's value.
                            if (IsNumberedTextType(dim.txt.cn))
                                dim.txt.att.Col = Mojisyu[static_cast<size_t>(dim.txt.cn)].col;
                        },
                        // Every entry appended here names its kind.
                        [](const TJwwEntNo&) {}});
}

// Each appender with attributes given adds as its plain twin does and then overwrites the
// attributes of what was added.
template <class Append> void TJGdata::AppendWithAttr(const TJwwEntAttr& at, Append append) {
    // The count must be taken before the append runs. Only the last entry is overwritten
    // afterwards, so an append may add one entity at most.
    const int32_t before = EntN;
    append();
    OverwriteAddedAttr(before, at);
}

// Ends that coincide add nothing, and the only sign of it for the caller is that EntN has not
// moved.
void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    if (Coincide(ax1, ay1, ax2, ay2)) return;
    TJwwEntLine& e = AddEntity<EntKind::Line>();
    e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
    TJwwEntPnt& e = AddEntity<EntKind::Pnt>();
    // Replaces whatever line colour the new entity carries with the point colour, as the reader
    // does for points and marks.
    e.att.Col = w_PtCol;
    e.px = ax, e.py = ay;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
    TJwwEntMark& e = AddEntity<EntKind::Mark>();
    e.att.Col = w_PtCol;
    // Scale and code are checked on the way in, whereas the reader's Mark stores both as the host
    // wrote them.
    e.px = ax, e.py = ay, e.bai = MarkScaleOrOne(abai), e.ang = aang;
    e.cod = MarkCodeOrDefault(acod);
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    // Written as a negated comparison so that a NaN radius is refused too; a test for ar <=
    // kZeroTolerance would let it through.
    if (!(ar > kZeroTolerance)) return;
    TJwwEntCircle& e = AddEntity<EntKind::Circ>();
    e.cx = ax, e.cy = ay, e.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
    if (!(ar > kZeroTolerance)) return;
    TJwwEntArc& e = AddEntity<EntKind::Arc>();
    e.cx = ax, e.cy = ay, e.cr = ar, e.sa = asa, e.ea = aea, e.ka = aka;
    // Unlike S_Arc, which leaves such an arc out, the list keeps it with the shape value 1.
    e.he = IsZero(ah) ? 1.0 : ah;
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
    // The second pair is compared with zero, not with the first point, so it acts as a vector: (0,
    // 0) is refused wherever the text stands, while a pair equal to the first point passes.
    if (IsZero(ax2) && IsZero(ay2)) return;
    // Blanks are stripped for this test only; the text is stored below with its blanks.
    if (StripBlanks(am).empty()) return;
    TJwwEntText& e = AddEntity<EntKind::Text>();
    // A kind outside 0 to kTextKinds - 1 falls back to 0, so -1 is stored as 0 and the text is
    // still added.
    e.no = ano >= 0 && ano < kTextKinds ? ano : 0;
    FillTextType(e, w_Mjs, w_MjsW, w_MjsH, w_MjsD, w_MjsC, w_Mbs, w_Font, Mojisyu);
    e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2;
    e.st = am;
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
    // Both refusals come before AddEntity, so a rejected dimension leaves no half-filled entry in
    // the list.
    if (Coincide(lx1, ly1, lx2, ly2)) return;
    if (IsZero(tx2) && IsZero(ty2)) return;
    // Without a text the value is the rounded length, exactly as S_Dim writes it.
    std::u16string value = StripBlanks(m).empty() ? DimLengthText(lx1, ly1, lx2, ly2) : m;
    TJwwEntDim& e = AddEntity<EntKind::Dim>();
    // The line and the value inside a dimension carry attribute sets of their own, and each has to
    // be filled separately.
    SetEntAttr(e.lin.att);
    // The dimension's line belongs to no polyline, just as when the reader builds one.
    e.lin.CrvNo = 0;
    e.lin.x1 = lx1, e.lin.y1 = ly1, e.lin.x2 = lx2, e.lin.y2 = ly2;
    SetEntAttr(e.txt.att);
    e.txt.no = kDimTextKind;
    FillTextType(e.txt, w_Mjs, w_MjsW, w_MjsH, w_MjsD, w_MjsC, w_Mbs, w_Font, Mojisyu);
    e.txt.x1 = tx1, e.txt.y1 = ty1, e.txt.x2 = tx2, e.txt.y2 = ty2;
    e.txt.st = std::move(value);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (Coincide(ax1, ay1, ax2, ay2)) return;
    TJwwEntSld2& e = AddEntity<EntKind::Sld2>();
    // The solid colour lives in Color, outside att, so the twin with attributes given still takes
    // it from w_SlCol.
    e.Color = w_SlCol;
    e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    if (!TriangleFits({ax1, ay1}, {ax2, ay2}, {ax3, ay3})) return;
    TJwwEntSld3& e = AddEntity<EntKind::Sld3>();
    e.Color = w_SlCol;
    e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2, e.x3 = ax3, e.y3 = ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
    // Three outcomes: a count of 3 goes on to A_Solid3, which applies its own test and may still
    // refuse; 4 is stored from the original corners; any other count adds nothing.
    const SolidCorners solid = ReduceSolid4({ax1, ay1}, {ax2, ay2}, {ax3, ay3}, {ax4, ay4});
    const auto& p = solid.corner;
    if (solid.count == 3) A_Solid3(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
    if (solid.count != 4) return;
    TJwwEntSld4& e = AddEntity<EntKind::Sld4>();
    e.Color = w_SlCol;
    e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2;
    e.x3 = ax3, e.y3 = ay3, e.x4 = ax4, e.y4 = ay4;
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    if (!CircularSolidFits(ar, ah) || !SolidCCodeFits(acod)) return;
    AddCircularSolid<EntKind::SldC>({ax, ay, ar, ah, aka, asa, ada}).fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    if (CircularSolidFits(ar, ah) && SolidDCodeFits(acod)) {
        AddCircularSolid<EntKind::SldE>({ax, ay, ar, ah, aka, asa, ada}).fl = acod;
    }
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (!RingFits(ar, ah, ari)) return;
    AddCircularSolid<EntKind::SldO>({ax, ay, ar, ah, aka, asa, ada}).ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    // The seven values are matched by position and all are doubles, so a swapped pair would
    // compile unnoticed. The reader fills the shape in this order from fields 1 to 7.
    const jwwgaibu::CircleShape shape{ax, ay, ar, ah, aka, asa, ada};
    if (RingFits(ar, ah, ari)) AddCircularSolid<EntKind::SldG>(shape).ri = ari;
}

// ---- Appenders with the attributes given --------------------------------------------------

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
    // Without the attribute argument the call resolves to the plain twin. Capturing by reference
    // is enough because AppendWithAttr runs the lambda before it returns.
    AppendWithAttr(at, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    AppendWithAttr(at, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
    AppendWithAttr(at, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
    AppendWithAttr(at, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
    AppendWithAttr(at, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int32_t acod) {
    AppendWithAttr(at, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
    AppendWithAttr(at, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
    AppendWithAttr(at, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
    // Also when the solid was added as a triangle: the caller's attributes go to what was added.
    AppendWithAttr(at, [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
    AppendWithAttr(at, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2,
                     double ay2, const std::u16string& am) {
    // A text has no colour step like the one for a dimension's value: the given attributes stand
    // even when its text type is numbered.
    AppendWithAttr(at, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const std::u16string& m) {
    AppendWithAttr(at, [&] { A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m); });
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    AppendWithAttr(at, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
    AppendWithAttr(at, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}
