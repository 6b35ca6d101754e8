// Test support for the reader: feeds lines to an exchange data object and describes, one item a
// line, everything in it that differs from a freshly created one, so a test compares whole states.
#pragma once

#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"
#include "tests/support/TestAccess.h"

#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace readertest {

using Access = TJGdataTestAccess;

// With no precision given, to_chars writes the shortest text that reads back as the same double,
// whatever the locale: 420.0 becomes "420" and 1.5 stays "1.5". Expected strings can therefore be
// typed as plain numbers.
inline std::string Num(double x) {
    // The shortest form of a double takes at most 24 characters, so 40 leaves room and result.ec
    // needs no check.
    char buffer[40];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
}
// An argument such as size_t converts equally well to all three overloads and would not compile,
// so array indexes go through std::to_string instead.
inline std::string Num(int32_t x) {
    return std::to_string(x);
}
inline std::string Num(bool x) {
    return x ? "1" : "0";
}
// The quotes keep leading and trailing blanks visible, as in ' Plan'. Quotes inside the text are
// not escaped.
inline std::string Str(const std::u16string& s) {
    return "'" + platform::Utf16ToUtf8(s) + "'";
}

// The tests compare this text literally, so a change to a label or to the order breaks every
// expected string that holds an entity.
inline std::string Att(const TJwwEntAttr& a) {
    return "{ip" + Num(a.IPNo) + " lg" + Num(a.LGrp) + " ly" + Num(a.Lay) + " c" + Num(a.Col) +
           " t" + Num(a.Ltp) + " w" + Num(a.Wid) + " a" + Num(a.Attr) + "}";
}
inline std::string Pt(double x, double y) {
    return "(" + Num(x) + "," + Num(y) + ")";
}
inline std::string Line(const TJwwEntLine& e) {
    return Att(e.att) + " crv" + Num(e.CrvNo) + " " + Pt(e.x1, e.y1) + "-" + Pt(e.x2, e.y2);
}
inline std::string Text(const TJwwEntText& e) {
    return Att(e.att) + " no" + Num(e.no) + " cc" + Num(e.cc) + " cn" + Num(e.cn) + " m" +
           Num(e.mw) + "/" + Num(e.mh) + "/" + Num(e.md) + " " + Pt(e.x1, e.y1) + " " +
           Pt(e.x2, e.y2) + " fo" + Str(e.fo) + " st" + Str(e.st);
}

// Everything observable that differs from a fresh TJGdata, as "name=value" lines.
inline std::string StateDiff(TJGdata& d) {
    // Serves as the baseline, so defaults need not be spelt out here. The order of the checks
    // below is part of the result, because tests compare the whole string.
    TJGdata fresh;
    std::string out;
    auto put = [&out](const std::string& item) { out += item + "\n"; };
    // Only the new value is printed. A field that was changed and then set back to its default
    // leaves no trace.
    auto cmp = [&put](const std::string& name, const auto& value, const auto& initial) {
        if (!(value == initial)) put(name + "=" + Num(value));
    };
    auto cmpStr = [&put](const std::string& name, const std::u16string& value,
                         const std::u16string& initial) {
        if (value != initial) put(name + "=" + Str(value));
    };
    cmp("MojiCode", d.MojiCode, fresh.MojiCode);
    cmp("Jikukaku", d.Jikukaku, fresh.Jikukaku);
    cmpStr("ZumenFile", d.ZumenFile, fresh.ZumenFile);
    for (size_t k = 0; k < 16; ++k) {
        cmp("LGrpScale[" + std::to_string(k) + "]", d.LGrpScale[k], fresh.LGrpScale[k]);
    }
    cmp("LGrpScaleGiven", d.LGrpScaleGiven, fresh.LGrpScaleGiven);
    cmp("ZumenXsize", d.ZumenXsize, fresh.ZumenXsize);
    cmp("ZumenYsize", d.ZumenYsize, fresh.ZumenYsize);
    // All four values are printed as soon as one differs, so a width of 11 alone gives
    // "Mojisyu[1]=11/3/0 c2". Slot 0 is checked too, although the header lines fill only 1 to 10.
    for (size_t k = 0; k <= 10; ++k) {
        const TJwwMojisyu& m = d.Mojisyu[k];
        const TJwwMojisyu& f = fresh.Mojisyu[k];
        if (m.mw != f.mw || m.mh != f.mh || m.md != f.md || m.col != f.col) {
            put("Mojisyu[" + std::to_string(k) + "]=" + Num(m.mw) + "/" + Num(m.mh) + "/" +
                Num(m.md) + " c" + Num(m.col));
        }
    }
    // Runs over the whole array, not just the slots a header line names, so a stray write further
    // up shows as well.
    for (size_t k = 0; k < d.RGB.size(); ++k) {
        cmp("RGB[" + std::to_string(k) + "]", d.RGB[k], fresh.RGB[k]);
    }
    cmp("Zusun", d.Zusun, fresh.Zusun);
    cmp("AreaX1", d.AreaX1, fresh.AreaX1);
    cmp("AreaY1", d.AreaY1, fresh.AreaY1);
    cmp("AreaX2", d.AreaX2, fresh.AreaX2);
    cmp("AreaY2", d.AreaY2, fresh.AreaY2);
    cmp("CurLGrp", d.CurLGrp, fresh.CurLGrp);
    cmp("CurLay", d.CurLay, fresh.CurLay);
    cmp("CurCol", d.CurCol, fresh.CurCol);
    cmp("CurLtp", d.CurLtp, fresh.CurLtp);
    cmp("CurWid", d.CurWid, fresh.CurWid);
    cmp("CurMjs", d.CurMjs, fresh.CurMjs);
    cmp("CurMjsW", d.CurMjsW, fresh.CurMjsW);
    cmp("CurMjsH", d.CurMjsH, fresh.CurMjsH);
    cmp("CurMjsD", d.CurMjsD, fresh.CurMjsD);
    cmp("CurMjsC", d.CurMjsC, fresh.CurMjsC);
    cmpStr("CurFont", d.CurFont, fresh.CurFont);
    // A changed size is reported by itself, and the loop below then covers only the indexes both
    // objects have.
    if (d.IPoints.size() != fresh.IPoints.size())
        put("IPoints.size=" + std::to_string(d.IPoints.size()));
    for (size_t k = 0; k < d.IPoints.size() && k < fresh.IPoints.size(); ++k) {
        const TJwwIndPoint& p = d.IPoints[k];
        // Tested against zero and not against the fresh object, so a default other than zero would
        // appear in every difference.
        if (p.flg || p.x != 0 || p.y != 0 || p.sta != 0) {
            put("IPoints[" + std::to_string(k) + "]=" + Num(p.flg) + " " + Pt(p.x, p.y) + " sta" +
                Num(p.sta));
        }
    }
    cmp("IPointN", d.IPointN, fresh.IPointN);
    cmp("WidF", d.WidF, fresh.WidF);
    // LGrpName is read with the same index and must be at least as long as LGrpStat.
    for (size_t k = 0; k < d.LGrpStat.size(); ++k) {
        if (d.LGrpStat[k] != 0) put("LGrpStat[" + std::to_string(k) + "]=" + Num(d.LGrpStat[k]));
        if (!d.LGrpName[k].empty())
            put("LGrpName[" + std::to_string(k) + "]=" + Str(d.LGrpName[k]));
    }
    // Layers of all groups share one flat index, group * 16 + layer: "lg3" followed by "ly2 7"
    // shows as LayStat[50]=7.
    for (size_t k = 0; k < d.LayStat.size(); ++k) {
        if (d.LayStat[k] != 0) put("LayStat[" + std::to_string(k) + "]=" + Num(d.LayStat[k]));
        if (!d.LayName[k].empty()) put("LayName[" + std::to_string(k) + "]=" + Str(d.LayName[k]));
    }
// One token supplies both the printed name and the test accessor of the same name, so the two
// cannot drift apart.
#define KZ38_CMP_W(field) cmp(#field, Access::field(d), Access::field(fresh))
    // These flags drop to 0 at the first line of their kind, which also sets the matching Cur
    // value. After "lg3" and "lg5", CurLGrp stays 3 while w_LGrp is 5.
    KZ38_CMP_W(w_FlgLGrp);
    KZ38_CMP_W(w_FlgLay);
    KZ38_CMP_W(w_FlgCol);
    KZ38_CMP_W(w_FlgLtp);
    KZ38_CMP_W(w_FlgWid);
    KZ38_CMP_W(w_FlgMjs);
    KZ38_CMP_W(w_FlgMbs);
    KZ38_CMP_W(w_FlgFont);
    KZ38_CMP_W(w_FlgPCol);
    KZ38_CMP_W(w_FlgSCol);
    KZ38_CMP_W(w_IPNo);
    KZ38_CMP_W(w_LGrp);
    KZ38_CMP_W(w_Lay);
    KZ38_CMP_W(w_Col);
    KZ38_CMP_W(w_Ltp);
    KZ38_CMP_W(w_Wid);
    KZ38_CMP_W(w_Mjs);
    KZ38_CMP_W(w_MjsW);
    KZ38_CMP_W(w_MjsH);
    KZ38_CMP_W(w_MjsD);
    KZ38_CMP_W(w_MjsC);
    KZ38_CMP_W(w_Mbs);
    KZ38_CMP_W(w_Attr);
    // The number outlives the polyline while the flag does not: "pl", "msg", "#" leaves just
    // w_CrvNo=1.
    KZ38_CMP_W(w_CrvNo);
    KZ38_CMP_W(w_CrvFl);
    KZ38_CMP_W(w_DimFl);
    KZ38_CMP_W(w_PtCol);
    KZ38_CMP_W(w_SlCol);
#undef KZ38_CMP_W
    cmpStr("w_Font", Access::w_Font(d), Access::w_Font(fresh));
    // Compared as printed text, so a difference counts only if Line() shows it. After "msg" a line
    // is held here instead of among the lines, and it remains after a text has made a dimension of
    // it.
    if (Line(d.EntSunLine) != Line(fresh.EntSunLine)) put("EntSunLine=" + Line(d.EntSunLine));

    // Entities, each kind in its own order, then the index in file order.
    for (int32_t i = 0; i < d.EntLineN; ++i) put("Line=" + Line(d.EntLine[i]));
    for (int32_t i = 0; i < d.EntCircN; ++i) {
        const TJwwEntCircle& e = d.EntCirc[i];
        put("Circ=" + Att(e.att) + " " + Pt(e.cx, e.cy) + " r" + Num(e.cr));
    }
    // The angles come in a different order here than in the circular solids below: sa, ea, he, ka.
    for (int32_t i = 0; i < d.EntArcN; ++i) {
        const TJwwEntArc& e = d.EntArc[i];
        put("Arc=" + Att(e.att) + " " + Pt(e.cx, e.cy) + " r" + Num(e.cr) + " " + Num(e.sa) + " " +
            Num(e.ea) + " " + Num(e.he) + " " + Num(e.ka));
    }
    for (int32_t i = 0; i < d.EntTextN; ++i) put("Text=" + Text(d.EntText[i]));
    for (int32_t i = 0; i < d.EntPntN; ++i) {
        const TJwwEntPnt& e = d.EntPnt[i];
        put("Pnt=" + Att(e.att) + " " + Pt(e.px, e.py));
    }
    for (int32_t i = 0; i < d.EntMarkN; ++i) {
        const TJwwEntMark& e = d.EntMark[i];
        put("Mark=" + Att(e.att) + " " + Pt(e.px, e.py) + " " + Num(e.bai) + " " + Num(e.ang) +
            " " + Num(e.cod));
    }
    // The dimension, its line and its text each carry their own attributes, which may differ: the
    // text can have c2 where the other two have c1.
    for (int32_t i = 0; i < d.EntDimN; ++i) {
        const TJwwEntDim& e = d.EntDim[i];
        put("Dim=" + Att(e.att) + " lin " + Line(e.lin) + " txt " + Text(e.txt));
    }
    for (int32_t i = 0; i < d.EntBlkN; ++i) {
        const TJwwEntBlk& e = d.EntBlk[i];
        put("Blk=" + Att(e.att) + " " + Pt(e.px, e.py) + " " + Str(e.nam));
    }
    // The number after the braces is the solid's own Color, apart from the c inside them: "lc10
    // 99" gives c10 inside and c99 after. Solids are listed by the corners kept, so six numbers
    // with a repeated point appear here.
    for (int32_t i = 0; i < d.EntSld2N; ++i) {
        const TJwwEntSld2& e = d.EntSld2[i];
        put("Sld2=" + Att(e.att) + " c" + Num(e.Color) + " " + Pt(e.x1, e.y1) + Pt(e.x2, e.y2));
    }
    for (int32_t i = 0; i < d.EntSld3N; ++i) {
        const TJwwEntSld3& e = d.EntSld3[i];
        put("Sld3=" + Att(e.att) + " c" + Num(e.Color) + " " + Pt(e.x1, e.y1) + Pt(e.x2, e.y2) +
            Pt(e.x3, e.y3));
    }
    for (int32_t i = 0; i < d.EntSld4N; ++i) {
        const TJwwEntSld4& e = d.EntSld4[i];
        put("Sld4=" + Att(e.att) + " c" + Num(e.Color) + " " + Pt(e.x1, e.y1) + Pt(e.x2, e.y2) +
            Pt(e.x3, e.y3) + Pt(e.x4, e.y4));
    }
    // Works for all four circular kinds because they share these field names. The last value is
    // passed in already printed, since it is fl for two of them and ri for the others.
    auto circular = [&](const char* name, const auto& e, const std::string& last) {
        put(std::string(name) + "=" + Att(e.att) + " c" + Num(e.Color) + " " + Pt(e.cx, e.cy) +
            " r" + Num(e.cr) + " " + Num(e.he) + " " + Num(e.ka) + " " + Num(e.sa) + " " +
            Num(e.da) + " " + last);
    };
    for (int32_t i = 0; i < d.EntSldCN; ++i) circular("SldC", d.EntSldC[i], Num(d.EntSldC[i].fl));
    for (int32_t i = 0; i < d.EntSldEN; ++i) circular("SldE", d.EntSldE[i], Num(d.EntSldE[i].fl));
    for (int32_t i = 0; i < d.EntSldON; ++i) circular("SldO", d.EntSldO[i], Num(d.EntSldO[i].ri));
    for (int32_t i = 0; i < d.EntSldGN; ++i) circular("SldG", d.EntSldG[i], Num(d.EntSldG[i].ri));
    // Each pair is the kind and the position within that kind, counted from 0, so "1:0" is the
    // first line. This keeps the order across kinds, which the separate lists above lose. Without
    // entities nothing is added.
    if (d.EntN > 0) {
        std::string index = "EntNo=";
        for (int32_t i = 0; i < d.EntN; ++i) {
            index += (i ? " " : "") + Num(d.EntNo[i].yn) + ":" + Num(d.EntNo[i].no);
        }
        put(index);
    }
    return out;
}

// Each line applied in order to `d`, as the reader does after decoding.
inline void Apply(TJGdata& d, std::initializer_list<std::u16string_view> lines) {
    // State carries over from line to line and from call to call on the same object, so the order
    // of the lines matters.
    for (std::u16string_view line : lines) Access::ParseTempFile(d, line);
}

// The state difference after applying the lines to a fresh object.
inline std::string Read(std::initializer_list<std::u16string_view> lines) {
    // A new object for each call keeps cases independent. Lines that change nothing give an empty
    // string.
    TJGdata d;
    Apply(d, lines);
    return StateDiff(d);
}

} // namespace readertest
