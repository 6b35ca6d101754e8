// What a host file's entities look like after S_EntAllp with all attributes kept, saving and
// reading back: the round-trip test and the round-trip fuzz target compare against this.
//
// By design the second reading differs from the first in these ways, and the oracle expects
// exactly that:
// - Blocks are never sent. Entities the writer cannot draw are dropped: zero-length lines,
//   circles and arcs of zero radius or shape value, texts and dimensions without direction or
//   without visible characters, solids with coinciding corners (a four-point solid may come
//   back as a triangle), circular solids with a code or inner radius they do not take.
// - Order: everything but polyline segments in file order, then each polyline as one block.
// - Picked-point numbers (IPNo) are not sent. Layer and layer-group names and states, text
//   type sizes ("hcw" …) and the other header values are not sent either.
// - Polyline numbers are the blocks' numbers on the second reading; an attribute line inside a
//   block ends the polyline there for the reader, so only "same number, same polyline" holds.
// - Values are normalised as the attribute commands do: widths (only sent when the host sent
//   widths), "z4" dropped beside "z5", marker codes and factors, out-of-range solid colours,
//   empty fonts and "<>" become the current font, text types outside 0 to 10 the current one.
// - Texts of a numbered type take that type's colour and sizes of the second reading. Text and
//   dimension widths and line types, and the solid colour value of a solid whose colour is not
//   10, are not carried by their commands.
// - A dimension's own colour, line type and width come back as those of its line, and its
//   attribute bits on its line only; a blank value text comes back as the line's length.
// - Reals come back rounded to 15 significant digits, so they are compared as written.
#pragma once

#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace roundtrip {

inline std::string R(double v) {
    return platform::Utf16ToUtf8(RealToText(v));
}
inline std::string I(int32_t v) {
    return std::to_string(v);
}
inline std::string S(const std::u16string& s) {
    return "'" + platform::Utf16ToUtf8(s) + "'";
}

inline std::string Pts(std::initializer_list<double> values) {
    std::string s;
    for (double v : values) s += " " + R(v);
    return s;
}

// Which attributes a kind's commands carry.
enum class Carries { All, NoLtp, NoLtpNoWid };

inline std::string Att(const TJwwEntAttr& a, Carries carries) {
    std::string s = "{g" + I(a.LGrp) + " l" + I(a.Lay) + " c" + I(a.Col);
    if (carries == Carries::All) s += " t" + I(a.Ltp);
    if (carries != Carries::NoLtpNoWid) s += " w" + I(a.Wid);
    return s + " z" + I(a.Attr) + " ip" + I(a.IPNo) + "}";
}

// Texts outside the types 0 to 10 take their sizes and colour from whatever free type is in
// force at the reader; those are not compared.
inline std::string Txt(const TJwwEntText& t) {
    const bool known = t.cn >= 0 && t.cn <= 10;
    return "{g" + I(t.att.LGrp) + " l" + I(t.att.Lay) + " c" + (known ? I(t.att.Col) : "?") + " z" +
           I(t.att.Attr) + " ip" + I(t.att.IPNo) + "} no" + I(t.no) + " cn" + I(t.cn) + " m" +
           (known ? R(t.mw) + "/" + R(t.mh) + "/" + R(t.md) : "?") + " cc" + I(t.cc) + " fo" +
           S(t.fo) + Pts({t.x1, t.y1, t.x2, t.y2}) + " st" + S(t.st);
}

// A solid's colour value travels only with colour 10.
inline std::string SolidCol(const TJwwEntAttr& a, int32_t color) {
    return a.Col == 10 ? " rgb" + I(color) : "";
}

inline std::string Describe(const TJwwEntLine& x) {
    return "line " + Att(x.att, Carries::All) + Pts({x.x1, x.y1, x.x2, x.y2});
}
inline std::string Describe(const TJwwEntCircle& x) {
    return "circle " + Att(x.att, Carries::All) + Pts({x.cx, x.cy, x.cr});
}
inline std::string Describe(const TJwwEntArc& x) {
    return "arc " + Att(x.att, Carries::All) + Pts({x.cx, x.cy, x.cr, x.sa, x.ea, x.he, x.ka});
}
inline std::string Describe(const TJwwEntText& x) {
    return "text " + Txt(x);
}
inline std::string Describe(const TJwwEntPnt& x) {
    return "point " + Att(x.att, Carries::NoLtp) + Pts({x.px, x.py});
}
inline std::string Describe(const TJwwEntMark& x) {
    return "marker " + Att(x.att, Carries::NoLtp) + Pts({x.px, x.py, x.bai, x.ang}) + " " +
           I(x.cod);
}
inline std::string Describe(const TJwwEntDim& x) {
    return "dim " + Att(x.att, Carries::All) + " line " + Att(x.lin.att, Carries::All) +
           Pts({x.lin.x1, x.lin.y1, x.lin.x2, x.lin.y2}) + " crv" + I(x.lin.CrvNo) + " text " +
           Txt(x.txt);
}
inline std::string Describe(const TJwwEntSld2& x) {
    return "solid2 " + Att(x.att, Carries::NoLtp) + SolidCol(x.att, x.Color) +
           Pts({x.x1, x.y1, x.x2, x.y2});
}
inline std::string Describe(const TJwwEntSld3& x) {
    return "solid3 " + Att(x.att, Carries::NoLtpNoWid) + SolidCol(x.att, x.Color) +
           Pts({x.x1, x.y1, x.x2, x.y2, x.x3, x.y3});
}
inline std::string Describe(const TJwwEntSld4& x) {
    return "solid4 " + Att(x.att, Carries::NoLtpNoWid) + SolidCol(x.att, x.Color) +
           Pts({x.x1, x.y1, x.x2, x.y2, x.x3, x.y3, x.x4, x.y4});
}
inline std::string Describe(const char* code, const TJwwEntSldC& x, Carries carries) {
    return std::string(code) + " " + Att(x.att, carries) + SolidCol(x.att, x.Color) +
           Pts({x.cx, x.cy, x.cr, x.he, x.ka, x.sa, x.da}) + " " + I(x.fl);
}
inline std::string Describe(const char* code, const TJwwEntSldD& x) {
    return std::string(code) + " " + Att(x.att, Carries::NoLtpNoWid) + SolidCol(x.att, x.Color) +
           Pts({x.cx, x.cy, x.cr, x.he, x.ka, x.sa, x.da, x.ri});
}

// One entity of a reading, described.
inline std::string DescribeEntry(const TJGdata& d, const TJwwEntNo& e) {
    return VisitEntKind(
        d, e,
        Overloaded{[](auto, const auto& x) { return Describe(x); },
                   [](EntTag<EntKind::Blk>, const TJwwEntBlk&) { return std::string("block"); },
                   [](EntTag<EntKind::SldC>, const TJwwEntSldC& x) {
                       return Describe("sc", x, Carries::NoLtpNoWid);
                   },
                   [](EntTag<EntKind::SldE>, const TJwwEntSldC& x) {
                       return Describe("se", x, Carries::NoLtp);
                   },
                   [](EntTag<EntKind::SldO>, const TJwwEntSldD& x) { return Describe("so", x); },
                   [](EntTag<EntKind::SldG>, const TJwwEntSldD& x) { return Describe("sg", x); },
                   [](NoEntKind, const TJwwEntNo& entry) { return "kind " + I(entry.yn); }});
}

constexpr double kZero = 1e-10;
inline bool Coincide(double xa, double ya, double xb, double yb) {
    return std::fabs(xb - xa) < kZero && std::fabs(yb - ya) < kZero;
}
inline bool IsZero(double v) {
    return std::fabs(v) <= kZero;
}
inline bool Blank(const std::u16string& s) {
    return StripBlanks(s).empty();
}

// Turns the first reading's entities into what the second reading should hold.
struct Expectation {
    const TJGdata& host;  // the first reading
    const TJGdata& again; // the second reading, for the text types it has

    int32_t Width(int32_t w) const {
        if (!host.WidF) return 0;
        if (w == -1) w = host.CurWid;
        return w < 0 || w > 30000 ? 0 : w;
    }
    static int32_t Bits(int32_t a) { return (a & 16) != 0 ? a & ~8 : a; }
    TJwwEntAttr Sent(TJwwEntAttr a) const {
        a.Wid = Width(a.Wid);
        a.Attr = Bits(a.Attr);
        a.IPNo = 0;
        return a;
    }
    static int32_t SolidColour(int32_t c) { return c < 0 || c > 0xFFFFFF ? 0 : c; }

    // The text commands of a text record, and the record as the reader takes it back.
    TJwwEntText Text(TJwwEntText t) const {
        if (t.cn < 0 || t.cn > 10) {
            t.cn = host.CurMjs;
            if (host.CurMjs == 0) {
                t.mw = host.CurMjsW;
                t.mh = host.CurMjsH;
                t.md = host.CurMjsD;
                t.att.Col = host.CurMjsC;
            }
        }
        if (t.cn >= 1 && t.cn <= 10) {
            const TJwwMojisyu& type = again.Mojisyu[static_cast<size_t>(t.cn)];
            t.mw = type.mw;
            t.mh = type.mh;
            t.md = type.md;
            t.att.Col = type.col;
        }
        if (t.fo.empty() || t.fo == u"<>") t.fo = host.CurFont;
        t.att.Attr = Bits(t.att.Attr);
        t.att.IPNo = 0;
        return t;
    }

    // The description the second reading should give, or nothing when the entity is dropped.
    std::optional<std::string> Of(const TJwwEntNo& e) const { return VisitEntKind(host, e, *this); }

    // One overload for each kind, as VisitEntKind hands them over.
    using Result = std::optional<std::string>;
    Result operator()(EntTag<EntKind::Line>, TJwwEntLine x) const {
        if (Coincide(x.x1, x.y1, x.x2, x.y2)) return std::nullopt;
        x.att = Sent(x.att);
        return Describe(x);
    }
    Result operator()(EntTag<EntKind::Circ>, TJwwEntCircle x) const {
        if (!(x.cr > kZero)) return std::nullopt;
        x.att = Sent(x.att);
        return Describe(x);
    }
    Result operator()(EntTag<EntKind::Arc>, TJwwEntArc x) const {
        if (!(x.cr > kZero) || IsZero(x.he)) return std::nullopt;
        x.att = Sent(x.att);
        return Describe(x);
    }
    Result operator()(EntTag<EntKind::Text>, const TJwwEntText& x) const {
        if ((IsZero(x.x2) && IsZero(x.y2)) || Blank(x.st)) return std::nullopt;
        return Describe(Text(x));
    }
    Result operator()(EntTag<EntKind::Pnt>, TJwwEntPnt x) const {
        x.att = Sent(x.att);
        return Describe(x);
    }
    Result operator()(EntTag<EntKind::Mark>, TJwwEntMark x) const {
        x.att = Sent(x.att);
        if (x.cod < -7 || x.cod > 11) x.cod = -3;
        if (IsZero(x.bai)) x.bai = 1;
        return Describe(x);
    }
    Result operator()(EntTag<EntKind::Dim>, TJwwEntDim x) const {
        if (Coincide(x.lin.x1, x.lin.y1, x.lin.x2, x.lin.y2)) return std::nullopt;
        if (IsZero(x.txt.x2) && IsZero(x.txt.y2)) return std::nullopt;
        TJwwEntAttr line = x.lin.att;
        line.LGrp = x.att.LGrp;
        line.Lay = x.att.Lay;
        line.Attr = x.att.Attr;
        x.lin.att = Sent(line);
        x.att = x.lin.att;
        x.att.Attr = 0;
        x.lin.CrvNo = 0;
        x.txt = Text(x.txt);
        x.txt.no = 2;
        x.txt.att.LGrp = x.att.LGrp;
        x.txt.att.Lay = x.att.Lay;
        x.txt.att.Attr = 0;
        if (Blank(x.txt.st)) x.txt.st = DimLengthText(x.lin.x1, x.lin.y1, x.lin.x2, x.lin.y2);
        return Describe(x);
    }
    Result operator()(EntTag<EntKind::Blk>, const TJwwEntBlk&) const {
        return std::nullopt; // blocks are never sent
    }
    Result operator()(EntTag<EntKind::Sld2>, TJwwEntSld2 x) const {
        if (Coincide(x.x1, x.y1, x.x2, x.y2)) return std::nullopt;
        x.att = Sent(x.att);
        x.Color = SolidColour(x.Color);
        return Describe(x);
    }
    Result operator()(EntTag<EntKind::Sld3>, const TJwwEntSld3& x) const { return Triangle(x); }
    Result operator()(EntTag<EntKind::Sld4>, const TJwwEntSld4& x) const {
        auto triangle = [&](double ax, double ay, double bx, double by, double cx, double cy) {
            TJwwEntSld3 t;
            t.att = x.att;
            t.Color = x.Color;
            t.x1 = ax, t.y1 = ay, t.x2 = bx, t.y2 = by, t.x3 = cx, t.y3 = cy;
            return Triangle(t);
        };
        if (Coincide(x.x2, x.y2, x.x1, x.y1)) return triangle(x.x1, x.y1, x.x3, x.y3, x.x4, x.y4);
        if (Coincide(x.x3, x.y3, x.x1, x.y1)) return std::nullopt;
        if (Coincide(x.x4, x.y4, x.x1, x.y1)) return triangle(x.x1, x.y1, x.x2, x.y2, x.x3, x.y3);
        if (Coincide(x.x3, x.y3, x.x2, x.y2)) return triangle(x.x1, x.y1, x.x2, x.y2, x.x4, x.y4);
        if (Coincide(x.x4, x.y4, x.x2, x.y2)) return std::nullopt;
        if (Coincide(x.x4, x.y4, x.x3, x.y3)) return triangle(x.x1, x.y1, x.x2, x.y2, x.x3, x.y3);
        TJwwEntSld4 y = x;
        y.att = Sent(y.att);
        y.Color = SolidColour(y.Color);
        return Describe(y);
    }
    Result operator()(EntTag<EntKind::SldC>, const TJwwEntSldC& x) const {
        const bool codeTaken = x.fl == 0 || x.fl == 5 || x.fl == 100 || x.fl == -1;
        return Sector("sc", x, codeTaken, Carries::NoLtpNoWid);
    }
    Result operator()(EntTag<EntKind::SldE>, const TJwwEntSldC& x) const {
        return Sector("se", x, x.fl == 0 || x.fl == 100, Carries::NoLtp);
    }
    Result operator()(EntTag<EntKind::SldO>, const TJwwEntSldD& x) const { return Band("so", x); }
    Result operator()(EntTag<EntKind::SldG>, const TJwwEntSldD& x) const { return Band("sg", x); }
    Result operator()(NoEntKind, const TJwwEntNo&) const { return std::nullopt; }

    Result Sector(const char* code, TJwwEntSldC x, bool codeTaken, Carries carries) const {
        if (!(x.cr > kZero) || IsZero(x.he) || !codeTaken) return std::nullopt;
        x.att = Sent(x.att);
        x.Color = SolidColour(x.Color);
        return Describe(code, x, carries);
    }

    Result Band(const char* code, TJwwEntSldD x) const {
        if (!(x.cr > kZero) || !(x.ri > kZero) || !(x.ri < x.cr - kZero) || IsZero(x.he))
            return std::nullopt;
        x.att = Sent(x.att);
        x.Color = SolidColour(x.Color);
        return Describe(code, x);
    }

    std::optional<std::string> Triangle(TJwwEntSld3 x) const {
        if (Coincide(x.x1, x.y1, x.x2, x.y2) || Coincide(x.x1, x.y1, x.x3, x.y3) ||
            Coincide(x.x2, x.y2, x.x3, x.y3))
            return std::nullopt;
        x.att = Sent(x.att);
        x.Color = SolidColour(x.Color);
        return Describe(x);
    }
};

// The first reading's entities in the order S_EntAllp sends them: everything but polyline
// segments in file order, then the segments polyline by polyline. `polyline` receives, for each
// expected entity, the number of its polyline in the first reading (0 when none).
inline std::vector<std::string> ExpectedEntities(const TJGdata& host, const TJGdata& again,
                                                 std::vector<int32_t>& polyline) {
    const Expectation expect{host, again};
    std::vector<std::string> out;
    std::map<int32_t, std::vector<int32_t>> segments;
    auto add = [&](const TJwwEntNo& e, int32_t crvNo) {
        if (auto described = expect.Of(e)) {
            out.push_back(*described);
            polyline.push_back(crvNo);
        }
    };
    for (int32_t k = 0; k < host.EntN; ++k) {
        const TJwwEntNo& e = host.EntNo[static_cast<size_t>(k)];
        const bool isLine = static_cast<EntKind>(e.yn) == EntKind::Line;
        const int32_t crvNo = isLine ? host.EntLine[static_cast<size_t>(e.no)].CrvNo : 0;
        if (crvNo > 0) {
            segments[crvNo].push_back(k);
        } else {
            add(e, 0);
        }
    }
    for (const auto& [crvNo, positions] : segments)
        for (int32_t k : positions) add(host.EntNo[static_cast<size_t>(k)], crvNo);
    return out;
}

// Everything in which the second reading differs from what the first one leads to expect; an
// empty list when the round trip holds.
inline std::vector<std::string> RoundTripDifferences(const TJGdata& host, const TJGdata& again) {
    std::vector<std::string> differences;
    std::vector<int32_t> polyline;
    const std::vector<std::string> expected = ExpectedEntities(host, again, polyline);
    if (again.Zusun != host.Zusun) differences.push_back("Zusun differs");
    if (again.EntN != static_cast<int32_t>(expected.size()))
        differences.push_back("entity count " + I(again.EntN) + ", expected " +
                              I(static_cast<int32_t>(expected.size())));
    // A polyline number of the second reading must stand for one polyline of the first.
    std::map<int32_t, int32_t> origin;
    const size_t common = std::min(expected.size(), static_cast<size_t>(again.EntN));
    for (size_t k = 0; k < common && differences.size() < 8; ++k) {
        const TJwwEntNo& e = again.EntNo[k];
        const std::string actual = DescribeEntry(again, e);
        if (actual != expected[k])
            differences.push_back("entity " + std::to_string(k) + ":\n  read back " + actual +
                                  "\n  expected  " + expected[k]);
        if (static_cast<EntKind>(e.yn) == EntKind::Line) {
            const int32_t crvNo = again.EntLine[static_cast<size_t>(e.no)].CrvNo;
            if (crvNo > 0) {
                const auto [it, inserted] = origin.emplace(crvNo, polyline[k]);
                if (polyline[k] == 0 || it->second != polyline[k])
                    differences.push_back("entity " + std::to_string(k) + ": polyline " + I(crvNo) +
                                          " read back from polyline " + I(polyline[k]));
            }
        }
    }
    return differences;
}

} // namespace roundtrip
