// Unit JwwGaibu, entity lists: new entities added to the same arrays the reader fills, with the
// working attributes (set by the A_ setters) or with attributes given explicitly.
#include "exchange/JwwGaibu.h"

#include "util/MyFunc.h"

#include <cmath>
#include <utility>

namespace {

// Below this a length or value is zero, as for the entity commands.
constexpr double kZeroTolerance = 1e-10;

bool Coincide(double xa, double ya, double xb, double yb) noexcept {
    return std::fabs(xb - xa) < kZeroTolerance && std::fabs(yb - ya) < kZeroTolerance;
}

bool IsZero(double v) noexcept {
    return std::fabs(v) <= kZeroTolerance;
}

bool CircularSolidFits(double r, double h) noexcept {
    return r > kZeroTolerance && !IsZero(h);
}

bool RingFits(double r, double h, double ri) noexcept {
    return r > kZeroTolerance && ri > kZeroTolerance && ri < r - kZeroTolerance && !IsZero(h);
}

int32_t ClampRgbComponent(int32_t component) noexcept {
    return component < 0 || component > 255 ? 0 : component;
}

} // namespace

// ---- Attribute setters ------------------------------------------------------------------------

void TJGdata::A_LGrp(int32_t lgrp) {
    w_LGrp = lgrp;
}

void TJGdata::A_Lay(int32_t lay) {
    w_Lay = lay;
}

void TJGdata::A_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    w_Col = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = GetLtypeItems(ltp);
    w_Ltp = ltp;
}

void TJGdata::A_Wid(int32_t wid) {
    if (wid == -1) wid = CurWid;
    if (wid < 0 || wid > 30000) wid = 0;
    w_Wid = wid;
}

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    if (mjs < 0 || mjs > 10) {
        mjs = CurMjs;
        if (CurMjs == 0) {
            mw = CurMjsW;
            mh = CurMjsH;
            md = CurMjsD;
            col = CurMjsC;
        }
    }
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    w_Mjs = mjs;
    aCol = GetColorDisp(col);
}

void TJGdata::A_Mbs(int32_t mbs) {
    w_Mbs = mbs < 0 || mbs > 8 ? 0 : mbs;
}

void TJGdata::A_Font(const std::u16string& fnt) {
    w_Font = fnt.empty() || fnt == u"<>" ? CurFont : fnt;
}

void TJGdata::A_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    w_PtCol = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_SCol(int32_t col) {
    if (col < 0 || col > 0xFFFFFF) col = 0;
    w_SlCol = col;
    // Taken as a host colour number: a packed RGB value shows as black here.
    aSCol = GetColorDisp(col);
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
    const int32_t value =
        ClampRgbComponent(r) + ClampRgbComponent(g) * 256 + ClampRgbComponent(b) * 65536;
    w_SlCol = value;
    aSCol = value;
}

void TJGdata::A_Attr(int32_t att) {
    // Bit value 8 and bit value 16 exclude each other; 16 wins, as with S_Attr.
    w_Attr = (att & 1) + (att & 2) + (att & 4) + (att & 16);
    if ((att & 8) != 0 && (att & 16) == 0) w_Attr += 8;
}

// ---- Appenders --------------------------------------------------------------------------------

namespace {

// Text type fields of a new text: from the numbered type, or from the free size for type 0.
void FillTextFields(TJwwEntText& t, int32_t mjs, double mjsW, double mjsH, double mjsD,
                    int32_t mjsC, int32_t mbs, const std::u16string& font,
                    const std::array<TJwwMojisyu, 11>& mojisyu) {
    t.cc = mbs;
    t.cn = mjs;
    if (mjs >= 1 && mjs <= 10) {
        const TJwwMojisyu& type = mojisyu[static_cast<size_t>(mjs)];
        t.mw = type.mw;
        t.mh = type.mh;
        t.md = type.md;
        t.att.Col = type.col;
    } else {
        t.mw = mjsW;
        t.mh = mjsH;
        t.md = mjsD;
        t.att.Col = mjsC;
    }
    t.fo = font;
}

} // namespace

void TJGdata::OverwriteAddedAttr(int32_t entCountBefore, const TJwwEntAttr& at) {
    if (EntN <= entCountBefore) return;
    // The entity actually added: a four-point solid may have become a triangle.
    const TJwwEntNo& added = EntNo[static_cast<size_t>(EntN) - 1];
    const auto index = static_cast<size_t>(added.no);
    switch (added.yn) {
    case 1:
        CopyEntAttr(EntLine[index].att, at);
        break;
    case 2:
        CopyEntAttr(EntCirc[index].att, at);
        break;
    case 3:
        CopyEntAttr(EntArc[index].att, at);
        break;
    case 4:
        CopyEntAttr(EntText[index].att, at);
        break;
    case 5:
        CopyEntAttr(EntPnt[index].att, at);
        break;
    case 6:
        CopyEntAttr(EntMark[index].att, at);
        break;
    case 7: {
        TJwwEntDim& dim = EntDim[index];
        CopyEntAttr(dim.att, at);
        CopyEntAttr(dim.lin.att, at);
        CopyEntAttr(dim.txt.att, at);
        // A numbered text type keeps its own colour in a dimension's value.
        if (dim.txt.cn >= 1 && dim.txt.cn <= 10)
            dim.txt.att.Col = Mojisyu[static_cast<size_t>(dim.txt.cn)].col;
        break;
    }
    case 9:
        CopyEntAttr(EntSld2[index].att, at);
        break;
    case 10:
        CopyEntAttr(EntSld3[index].att, at);
        break;
    case 11:
        CopyEntAttr(EntSld4[index].att, at);
        break;
    case 12:
        CopyEntAttr(EntSldC[index].att, at);
        break;
    case 13:
        CopyEntAttr(EntSldE[index].att, at);
        break;
    case 14:
        CopyEntAttr(EntSldO[index].att, at);
        break;
    case 15:
        CopyEntAttr(EntSldG[index].att, at);
        break;
    default:
        break;
    }
}

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    if (Coincide(ax1, ay1, ax2, ay2)) return;
    SetEntNo(1, EntLineN);
    TJwwEntLine& e = AppendCounted(EntLine, EntLineN);
    SetEntAttr(e.att);
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    const int32_t before = EntN;
    A_Line(ax1, ay1, ax2, ay2);
    OverwriteAddedAttr(before, at);
}

void TJGdata::A_Ten(double ax, double ay) {
    SetEntNo(5, EntPntN);
    TJwwEntPnt& e = AppendCounted(EntPnt, EntPntN);
    SetEntAttr(e.att);
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
    const int32_t before = EntN;
    A_Ten(ax, ay);
    OverwriteAddedAttr(before, at);
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
    if (acod < -7 || acod > 11) acod = -3;
    if (IsZero(abai)) abai = 1.0;
    SetEntNo(6, EntMarkN);
    TJwwEntMark& e = AppendCounted(EntMark, EntMarkN);
    SetEntAttr(e.att);
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
    e.bai = abai;
    e.ang = aang;
    e.cod = acod;
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int32_t acod) {
    const int32_t before = EntN;
    A_Mark(ax, ay, abai, aang, acod);
    OverwriteAddedAttr(before, at);
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    if (!(ar > kZeroTolerance)) return;
    SetEntNo(2, EntCircN);
    TJwwEntCircle& e = AppendCounted(EntCirc, EntCircN);
    SetEntAttr(e.att);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
    const int32_t before = EntN;
    A_Circle(ax, ay, ar);
    OverwriteAddedAttr(before, at);
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
    if (!(ar > kZeroTolerance)) return;
    // Unlike S_Arc, which leaves such an arc out, the list keeps it with the shape value 1.
    if (IsZero(ah)) ah = 1.0;
    SetEntNo(3, EntArcN);
    TJwwEntArc& e = AppendCounted(EntArc, EntArcN);
    SetEntAttr(e.att);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.sa = asa;
    e.ea = aea;
    e.he = ah;
    e.ka = aka;
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
    const int32_t before = EntN;
    A_Arc(ax, ay, ar, asa, aea, ah, aka);
    OverwriteAddedAttr(before, at);
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
    if (IsZero(ax2) && IsZero(ay2)) return;
    if (StripBlanks(am).empty()) return;
    if (ano < 0 || ano > 9) ano = 0;
    SetEntNo(4, EntTextN);
    TJwwEntText& e = AppendCounted(EntText, EntTextN);
    SetEntAttr(e.att);
    e.no = ano;
    FillTextFields(e, w_Mjs, w_MjsW, w_MjsH, w_MjsD, w_MjsC, w_Mbs, w_Font, Mojisyu);
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.st = am;
}

void TJGdata::A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2,
                     double ay2, const std::u16string& am) {
    const int32_t before = EntN;
    A_Text(ano, ax1, ay1, ax2, ay2, am);
    OverwriteAddedAttr(before, at);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
    if (Coincide(lx1, ly1, lx2, ly2)) return;
    if (IsZero(tx2) && IsZero(ty2)) return;
    std::u16string value = m;
    if (StripBlanks(m).empty()) {
        // The rounded length, exactly as S_Dim writes it when it has no text.
        value = DimLengthText(lx1, ly1, lx2, ly2);
    }
    SetEntNo(7, EntDimN);
    TJwwEntDim& e = AppendCounted(EntDim, EntDimN);
    SetEntAttr(e.att);
    SetEntAttr(e.lin.att);
    e.lin.CrvNo = 0;
    e.lin.x1 = lx1;
    e.lin.y1 = ly1;
    e.lin.x2 = lx2;
    e.lin.y2 = ly2;
    SetEntAttr(e.txt.att);
    e.txt.no = 2;
    FillTextFields(e.txt, w_Mjs, w_MjsW, w_MjsH, w_MjsD, w_MjsC, w_Mbs, w_Font, Mojisyu);
    e.txt.x1 = tx1;
    e.txt.y1 = ty1;
    e.txt.x2 = tx2;
    e.txt.y2 = ty2;
    e.txt.st = std::move(value);
}

void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const std::u16string& m) {
    const int32_t before = EntN;
    A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
    OverwriteAddedAttr(before, at);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (Coincide(ax1, ay1, ax2, ay2)) return;
    SetEntNo(9, EntSld2N);
    TJwwEntSld2& e = AppendCounted(EntSld2, EntSld2N);
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    const int32_t before = EntN;
    A_Solid2(ax1, ay1, ax2, ay2);
    OverwriteAddedAttr(before, at);
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    if (Coincide(ax1, ay1, ax2, ay2) || Coincide(ax1, ay1, ax3, ay3) ||
        Coincide(ax2, ay2, ax3, ay3))
        return;
    SetEntNo(10, EntSld3N);
    TJwwEntSld3& e = AppendCounted(EntSld3, EntSld3N);
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
    const int32_t before = EntN;
    A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
    OverwriteAddedAttr(before, at);
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
    // The same reduction as S_Solid4: a triangle when neighbouring corners coincide, nothing
    // when opposite ones do.
    if (Coincide(ax2, ay2, ax1, ay1)) {
        A_Solid3(ax1, ay1, ax3, ay3, ax4, ay4);
    } else if (Coincide(ax3, ay3, ax1, ay1)) {
        return;
    } else if (Coincide(ax4, ay4, ax1, ay1)) {
        A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
    } else if (Coincide(ax3, ay3, ax2, ay2)) {
        A_Solid3(ax1, ay1, ax2, ay2, ax4, ay4);
    } else if (Coincide(ax4, ay4, ax2, ay2)) {
        return;
    } else if (Coincide(ax4, ay4, ax3, ay3)) {
        A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
    } else {
        SetEntNo(11, EntSld4N);
        TJwwEntSld4& e = AppendCounted(EntSld4, EntSld4N);
        SetEntAttr(e.att);
        e.Color = w_SlCol;
        e.x1 = ax1;
        e.y1 = ay1;
        e.x2 = ax2;
        e.y2 = ay2;
        e.x3 = ax3;
        e.y3 = ay3;
        e.x4 = ax4;
        e.y4 = ay4;
    }
}

void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
    const int32_t before = EntN;
    A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4);
    // Also when the solid was added as a triangle: the caller's attributes go to what was added.
    OverwriteAddedAttr(before, at);
}

namespace {

template <class Solid>
void FillCircularSolid(Solid& e, int32_t colour, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada) {
    e.Color = colour;
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.he = ah;
    e.ka = aka;
    e.sa = asa;
    e.da = ada;
}

} // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    if (!CircularSolidFits(ar, ah)) return;
    if (acod != 0 && acod != 5 && acod != 100 && acod != -1) return;
    SetEntNo(12, EntSldCN);
    TJwwEntSldC& e = AppendCounted(EntSldC, EntSldCN);
    SetEntAttr(e.att);
    FillCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.fl = acod;
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
    const int32_t before = EntN;
    A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod);
    OverwriteAddedAttr(before, at);
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    if (!CircularSolidFits(ar, ah)) return;
    if (acod != 0 && acod != 100) return;
    SetEntNo(13, EntSldEN);
    TJwwEntSldC& e = AppendCounted(EntSldE, EntSldEN);
    SetEntAttr(e.att);
    FillCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.fl = acod;
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
    const int32_t before = EntN;
    A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod);
    OverwriteAddedAttr(before, at);
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (!RingFits(ar, ah, ari)) return;
    SetEntNo(14, EntSldON);
    TJwwEntSldD& e = AppendCounted(EntSldO, EntSldON);
    SetEntAttr(e.att);
    FillCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.ri = ari;
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
    const int32_t before = EntN;
    A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari);
    OverwriteAddedAttr(before, at);
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (!RingFits(ar, ah, ari)) return;
    SetEntNo(15, EntSldGN);
    TJwwEntSldD& e = AppendCounted(EntSldG, EntSldGN);
    SetEntAttr(e.att);
    FillCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.ri = ari;
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
    const int32_t before = EntN;
    A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari);
    OverwriteAddedAttr(before, at);
}
