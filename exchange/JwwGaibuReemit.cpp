// Unit JwwGaibu, re-emission: the entities read from the host's file sent back as commands, each
// with its own attributes or with those the caller imposes, singly or all in file order.
#include "exchange/JwwGaibu.h"
#include "exchange/JwwGaibuShared.h"

#include "util/MyFunc.h"

#include <algorithm>
#include <utility>

using namespace jwwgaibu;

namespace {

// The attributes S_EntAll imposes (its a1 … a8 by what they mean), or their keep values: a layer
// group or layer outside 0 to 15, or exactly -1 for the others. The operations for one entity
// fill what their kind takes; the rest keeps.
struct Imposed {
    int32_t lgrp = -1, lay = -1, col = -1, ltp = -1, wid = -1, textCol = -1, cc = -1;
    int32_t rgb = 0; // the solid colour value for colour 10; never kept
};

int32_t GroupOrOwn(int32_t imposed, int32_t own) noexcept {
    return imposed < 0 || imposed > 15 ? own : imposed;
}

int32_t ValueOrOwn(int32_t imposed, int32_t own) noexcept {
    return imposed == -1 ? own : imposed;
}

// Sends one entity read from the host's file, of whichever kind VisitEntKind hands it.
struct ReadEntSender {
    TJGdata& d;
    Imposed a;

    // Every entity goes out the same way: its layer group and layer, its style (colour, line
    // type, width, text type …), its z attributes, which are always its own, then the entity.
    template <class Style, class Entity>
    void Send(const TJwwEntAttr& att, Style sendStyle, Entity sendEntity) const {
        d.S_LGrp(GroupOrOwn(a.lgrp, att.LGrp));
        d.S_Lay(GroupOrOwn(a.lay, att.Lay));
        sendStyle();
        d.S_Attr(att.Attr);
        sendEntity();
    }

    void LineStyle(const TJwwEntAttr& att) const {
        d.S_Col(ValueOrOwn(a.col, att.Col), 0);
        d.S_Ltp(ValueOrOwn(a.ltp, att.Ltp), 0);
        d.S_Wid(ValueOrOwn(a.wid, att.Wid));
    }

    void PointStyle(const TJwwEntAttr& att) const {
        d.S_PCol(ValueOrOwn(a.col, att.Col), 0);
        d.S_Wid(ValueOrOwn(a.wid, att.Wid));
    }

    void TextAttributes(const TJwwEntText& t) const {
        if (a.textCol == -1) {
            d.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
        } else {
            // An imposed colour needs the free text type: only it carries a colour of its own.
            d.S_Mjs(0, t.mw, t.mh, t.md, a.textCol, 0);
        }
        d.S_Mbs(ValueOrOwn(a.cc, t.cc));
        d.S_Font(t.fo);
    }

    // Colour 10 is the packed solid colour: the solid's own value, or the one imposed.
    void SolidColour(const TJwwEntAttr& att, int32_t solidColour) const {
        if (a.col == -1) {
            if (att.Col == 10) {
                d.S_SCol(solidColour);
            } else {
                d.S_Col(att.Col, 0);
            }
        } else if (a.col == 10) {
            d.S_SCol(a.rgb);
        } else {
            d.S_Col(a.col, 0);
        }
    }

    void SolidColourAndWidth(const TJwwEntAttr& att, int32_t solidColour) const {
        SolidColour(att, solidColour);
        d.S_Wid(ValueOrOwn(a.wid, att.Wid));
    }

    void operator()(EntTag<EntKind::Line>, const TJwwEntLine& e) const {
        Send(
            e.att, [&] { LineStyle(e.att); }, [&] { d.S_Line(e.x1, e.y1, e.x2, e.y2); });
    }
    void operator()(EntTag<EntKind::Circ>, const TJwwEntCircle& e) const {
        Send(
            e.att, [&] { LineStyle(e.att); }, [&] { d.S_Circle(e.cx, e.cy, e.cr); });
    }
    void operator()(EntTag<EntKind::Arc>, const TJwwEntArc& e) const {
        Send(
            e.att, [&] { LineStyle(e.att); },
            [&] { d.S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka); });
    }
    void operator()(EntTag<EntKind::Text>, const TJwwEntText& e) const {
        Send(
            e.att, [&] { TextAttributes(e); },
            [&] { d.S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st); });
    }
    void operator()(EntTag<EntKind::Pnt>, const TJwwEntPnt& e) const {
        Send(
            e.att, [&] { PointStyle(e.att); }, [&] { d.S_Ten(e.px, e.py); });
    }
    void operator()(EntTag<EntKind::Mark>, const TJwwEntMark& e) const {
        Send(
            e.att, [&] { PointStyle(e.att); }, [&] { d.S_Mark(e.px, e.py, e.bai, e.ang, e.cod); });
    }
    void operator()(EntTag<EntKind::Dim>, const TJwwEntDim& e) const {
        const auto style = [&] {
            // The line of a dimension is drawn with the colour, type and width it was read with.
            LineStyle(e.lin.att);
            TextAttributes(e.txt);
        };
        Send(e.att, style, [&] {
            d.S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2,
                    e.txt.st);
        });
    }
    // Blocks are never sent back: no command draws one.
    void operator()(EntTag<EntKind::Blk>, const TJwwEntBlk&) const {}
    void operator()(EntTag<EntKind::Sld2>, const TJwwEntSld2& e) const {
        Send(
            e.att, [&] { SolidColourAndWidth(e.att, e.Color); },
            [&] { d.S_Solid2(e.x1, e.y1, e.x2, e.y2); });
    }
    void operator()(EntTag<EntKind::Sld3>, const TJwwEntSld3& e) const {
        Send(
            e.att, [&] { SolidColour(e.att, e.Color); },
            [&] { d.S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3); });
    }
    void operator()(EntTag<EntKind::Sld4>, const TJwwEntSld4& e) const {
        Send(
            e.att, [&] { SolidColour(e.att, e.Color); },
            [&] { d.S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4); });
    }
    void operator()(EntTag<EntKind::SldC>, const TJwwEntSldC& e) const {
        Send(
            e.att, [&] { SolidColour(e.att, e.Color); },
            [&] { d.S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
    }
    // The one circular solid that takes a line width.
    void operator()(EntTag<EntKind::SldE>, const TJwwEntSldC& e) const {
        Send(
            e.att, [&] { SolidColourAndWidth(e.att, e.Color); },
            [&] { d.S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
    }
    void operator()(EntTag<EntKind::SldO>, const TJwwEntSldD& e) const {
        Send(
            e.att, [&] { SolidColour(e.att, e.Color); },
            [&] { d.S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
    }
    void operator()(EntTag<EntKind::SldG>, const TJwwEntSldD& e) const {
        Send(
            e.att, [&] { SolidColour(e.att, e.Color); },
            [&] { d.S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
    }
    // Nor is an entry of no kind.
    void operator()(NoEntKind, const TJwwEntNo&) const {}
};

// Entity i of kind K, sent with the attributes `imposed`.
template <EntKind K> void SendReadEnt(TJGdata& d, int32_t i, const Imposed& imposed) {
    const auto& entity = (d.*EntStoreOf<K>().array)[static_cast<size_t>(i)];
    ReadEntSender{d, imposed}(EntTag<K>{}, entity);
}

// The Escape key is sampled only every this many entities, to keep its cost small.
constexpr int32_t kEscapeInterval = 100;

bool EscapeDue(int32_t position) {
    return position % kEscapeInterval == 0 && EscapePressed();
}

} // namespace

void TJGdata::S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    SendReadEnt<EntKind::Line>(*this, i, {a1, a2, a3, a4, a5});
}

void TJGdata::S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4, int32_t a5) {
    const TJwwEntLine& e = EntLine[static_cast<size_t>(i)];
    const ReadEntSender send{*this, {a1, a2, a3, a4, a5}};
    const auto styleAndBlock = [&] {
        send.LineStyle(e.att);
        if (e.CrvNo > 0 && e.CrvNo != cn) {
            S_PLineStart();
            cn = e.CrvNo;
        }
    };
    send.Send(e.att, styleAndBlock, [&] { S_Line(e.x1, e.y1, e.x2, e.y2); });
    // The block stays open while the entry after position j is a segment of the same polyline.
    if (j >= -1 && j + 1 <= EntN - 1 && cn > 0) {
        const TJwwEntNo& next = EntNo[static_cast<size_t>(j) + 1];
        if (static_cast<EntKind>(next.yn) == EntKind::Line &&
            EntLine[static_cast<size_t>(next.no)].CrvNo == cn)
            return;
    }
    if (cn > 0) S_PLineEnd();
    cn = 0;
}

void TJGdata::S_EntCircle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    SendReadEnt<EntKind::Circ>(*this, i, {a1, a2, a3, a4, a5});
}

void TJGdata::S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    SendReadEnt<EntKind::Arc>(*this, i, {a1, a2, a3, a4, a5});
}

void TJGdata::S_EntTen(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
    SendReadEnt<EntKind::Pnt>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .wid = a5});
}

void TJGdata::S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
    SendReadEnt<EntKind::Mark>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .wid = a5});
}

// A text's colour and "cc" value come where the other kinds have colour and line type.
void TJGdata::S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    SendReadEnt<EntKind::Text>(*this, i, {.lgrp = a1, .lay = a2, .textCol = a3, .cc = a4});
}

void TJGdata::S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                       int32_t a6, int32_t a7) {
    SendReadEnt<EntKind::Dim>(*this, i, {a1, a2, a3, a4, a5, a6, a7});
}

// A solid's colour value comes fourth, its width (where it has one) fifth.
void TJGdata::S_EntSolid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    SendReadEnt<EntKind::Sld2>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .wid = a5, .rgb = a4});
}

void TJGdata::S_EntSolid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    SendReadEnt<EntKind::Sld3>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .rgb = a4});
}

void TJGdata::S_EntSolid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    SendReadEnt<EntKind::Sld4>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .rgb = a4});
}

void TJGdata::S_EntSolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    SendReadEnt<EntKind::SldC>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .rgb = a4});
}

void TJGdata::S_EntSolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    SendReadEnt<EntKind::SldE>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .wid = a5, .rgb = a4});
}

void TJGdata::S_EntSolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    SendReadEnt<EntKind::SldO>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .rgb = a4});
}

void TJGdata::S_EntSolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    SendReadEnt<EntKind::SldG>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .rgb = a4});
}

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8) {
    if (Zusun) SendLine(u"bz");
    const ReadEntSender send{*this, {a1, a2, a3, a4, a5, a6, a7, a8}};
    for (int32_t k = 0; k < EntN; ++k) {
        if (EscapeDue(k)) {
            StopJwwGaibu();
            break;
        }
        VisitEntKind(std::as_const(*this), EntNo[static_cast<size_t>(k)], send);
    }
    // Back to the layer group and layer the host had current, so its next drawing goes there.
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                        int32_t a7, int32_t a8) {
    if (Zusun) SendLine(u"bz");
    bool interrupted = false;
    int32_t cn = 0;
    int32_t highestCrvNo = 0;
    // Positions of the polyline segments, gathered in the first pass for the second.
    std::vector<std::pair<int32_t, int32_t>> segments; // (CrvNo, position in EntNo)
    const ReadEntSender send{*this, {a1, a2, a3, a4, a5, a6, a7, a8}};
    for (int32_t k = 0; k < EntN; ++k) {
        if (EscapeDue(k)) {
            interrupted = true;
            break;
        }
        // Everything goes out as S_EntAll sends it, but a segment of a polyline waits for its
        // block in the second pass.
        const auto holdSegment = [&](EntTag<EntKind::Line> kind, const TJwwEntLine& e) {
            if (e.CrvNo > 0) {
                highestCrvNo = std::max(highestCrvNo, e.CrvNo);
                segments.emplace_back(e.CrvNo, k);
            } else {
                send(kind, e);
            }
        };
        const auto sendOther = [&](auto kind, const auto& e) { send(kind, e); };
        VisitEntKind(std::as_const(*this), EntNo[static_cast<size_t>(k)],
                     Overloaded{holdSegment, sendOther});
    }
    if (!interrupted && highestCrvNo > 0) {
        // Each polyline goes out as one block, its segments in file order, whatever lay between
        // them in the file. Sorting by number once keeps this linear in the entities instead of
        // one scan of all entities per polyline number.
        std::stable_sort(segments.begin(), segments.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        size_t s = 0;
        for (int32_t c = 1; c <= highestCrvNo; ++c) {
            if (EscapePressed()) {
                interrupted = true;
                break;
            }
            cn = 0;
            for (; s < segments.size() && segments[s].first == c; ++s) {
                const int32_t k = segments[s].second;
                const bool moreFollow = s + 1 < segments.size() && segments[s + 1].first == c;
                // j + 1 names the next segment of the block, or lies beyond the last entity.
                const int32_t j = moreFollow ? segments[s + 1].second - 1 : EntN + 1;
                S_EntLine(EntNo[static_cast<size_t>(k)].no, j, cn, a1, a2, a3, a4, a5);
            }
        }
    }
    if (interrupted) StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}
