// Unit JwwGaibu, re-emission: the entities read from the host's file sent back as commands, each
// with its own attributes or with those the caller imposes, singly or all in file order.
#include "exchange/JwwGaibu.h"
#include "exchange/JwwGaibuShared.h"

#include "util/MyFunc.h"

#include <algorithm>
#include <utility>

using namespace jwwgaibu;

namespace {

// a1 and a2 keep the entity's own layer group and layer outside 0 to 15; a3 to a7 keep the
// entity's own value when they are exactly -1.
int32_t GroupOrOwn(int32_t imposed, int32_t own) noexcept {
    return imposed < 0 || imposed > 15 ? own : imposed;
}

int32_t ValueOrOwn(int32_t imposed, int32_t own) noexcept {
    return imposed == -1 ? own : imposed;
}

// The Escape key is sampled only every this many entities, to keep its cost small.
constexpr int32_t kEscapeInterval = 100;

} // namespace

template <class Style, class Entity>
void TJGdata::SendEnt(const TJwwEntAttr& att, int32_t a1, int32_t a2, Style sendStyle,
                      Entity sendEntity) {
    S_LGrp(GroupOrOwn(a1, att.LGrp));
    S_Lay(GroupOrOwn(a2, att.Lay));
    sendStyle();
    S_Attr(att.Attr);
    sendEntity();
}

void TJGdata::SendLineStyle(const TJwwEntAttr& att, int32_t c, int32_t t, int32_t w) {
    S_Col(ValueOrOwn(c, att.Col), 0);
    S_Ltp(ValueOrOwn(t, att.Ltp), 0);
    S_Wid(ValueOrOwn(w, att.Wid));
}

void TJGdata::SendTextAttributes(const TJwwEntText& t, int32_t c, int32_t b) {
    if (c == -1) {
        S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    } else {
        // An imposed colour needs the free text type: only it carries a colour of its own.
        S_Mjs(0, t.mw, t.mh, t.md, c, 0);
    }
    S_Mbs(ValueOrOwn(b, t.cc));
    S_Font(t.fo);
}

void TJGdata::SendSolidColour(const TJwwEntAttr& att, int32_t solidColour, int32_t c, int32_t rgb) {
    if (c == -1) {
        if (att.Col == 10) {
            S_SCol(solidColour);
        } else {
            S_Col(att.Col, 0);
        }
    } else if (c == 10) {
        S_SCol(rgb);
    } else {
        S_Col(c, 0);
    }
}

void TJGdata::S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    const TJwwEntLine& e = EntLine[static_cast<size_t>(i)];
    SendEnt(
        e.att, a1, a2, [&] { SendLineStyle(e.att, a3, a4, a5); },
        [&] { S_Line(e.x1, e.y1, e.x2, e.y2); });
}

void TJGdata::S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4, int32_t a5) {
    const TJwwEntLine& e = EntLine[static_cast<size_t>(i)];
    const auto styleAndBlock = [&] {
        SendLineStyle(e.att, a3, a4, a5);
        if (e.CrvNo > 0 && e.CrvNo != cn) {
            S_PLineStart();
            cn = e.CrvNo;
        }
    };
    SendEnt(e.att, a1, a2, styleAndBlock, [&] { S_Line(e.x1, e.y1, e.x2, e.y2); });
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
    const TJwwEntCircle& e = EntCirc[static_cast<size_t>(i)];
    SendEnt(
        e.att, a1, a2, [&] { SendLineStyle(e.att, a3, a4, a5); },
        [&] { S_Circle(e.cx, e.cy, e.cr); });
}

void TJGdata::S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    const TJwwEntArc& e = EntArc[static_cast<size_t>(i)];
    SendEnt(
        e.att, a1, a2, [&] { SendLineStyle(e.att, a3, a4, a5); },
        [&] { S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka); });
}

void TJGdata::S_EntTen(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
    const TJwwEntPnt& e = EntPnt[static_cast<size_t>(i)];
    SendEnt(
        e.att, a1, a2,
        [&] {
            S_PCol(ValueOrOwn(a3, e.att.Col), 0);
            S_Wid(ValueOrOwn(a5, e.att.Wid));
        },
        [&] { S_Ten(e.px, e.py); });
}

void TJGdata::S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
    const TJwwEntMark& e = EntMark[static_cast<size_t>(i)];
    SendEnt(
        e.att, a1, a2,
        [&] {
            S_PCol(ValueOrOwn(a3, e.att.Col), 0);
            S_Wid(ValueOrOwn(a5, e.att.Wid));
        },
        [&] { S_Mark(e.px, e.py, e.bai, e.ang, e.cod); });
}

void TJGdata::S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    const TJwwEntText& e = EntText[static_cast<size_t>(i)];
    SendEnt(
        e.att, a1, a2, [&] { SendTextAttributes(e, a3, a4); },
        [&] { S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st); });
}

void TJGdata::S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                       int32_t a6, int32_t a7) {
    const TJwwEntDim& e = EntDim[static_cast<size_t>(i)];
    const auto style = [&] {
        // The line of a dimension is drawn with the colour, type and width it was read with.
        SendLineStyle(e.lin.att, a3, a4, a5);
        SendTextAttributes(e.txt, a6, a7);
    };
    SendEnt(e.att, a1, a2, style, [&] {
        S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2,
              e.txt.st);
    });
}

void TJGdata::S_EntSolid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    const TJwwEntSld2& e = EntSld2[static_cast<size_t>(i)];
    const auto style = [&] {
        SendSolidColour(e.att, e.Color, a3, a4);
        S_Wid(ValueOrOwn(a5, e.att.Wid));
    };
    SendEnt(e.att, a1, a2, style, [&] { S_Solid2(e.x1, e.y1, e.x2, e.y2); });
}

void TJGdata::S_EntSolid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    const TJwwEntSld3& e = EntSld3[static_cast<size_t>(i)];
    SendEnt(
        e.att, a1, a2, [&] { SendSolidColour(e.att, e.Color, a3, a4); },
        [&] { S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3); });
}

void TJGdata::S_EntSolid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    const TJwwEntSld4& e = EntSld4[static_cast<size_t>(i)];
    SendEnt(
        e.att, a1, a2, [&] { SendSolidColour(e.att, e.Color, a3, a4); },
        [&] { S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4); });
}

void TJGdata::S_EntSolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    const TJwwEntSldC& e = EntSldC[static_cast<size_t>(i)];
    SendEnt(
        e.att, a1, a2, [&] { SendSolidColour(e.att, e.Color, a3, a4); },
        [&] { S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
}

void TJGdata::S_EntSolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    const TJwwEntSldC& e = EntSldE[static_cast<size_t>(i)];
    const auto style = [&] {
        SendSolidColour(e.att, e.Color, a3, a4);
        S_Wid(ValueOrOwn(a5, e.att.Wid));
    };
    SendEnt(e.att, a1, a2, style,
            [&] { S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
}

void TJGdata::S_EntSolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    const TJwwEntSldD& e = EntSldO[static_cast<size_t>(i)];
    SendEnt(
        e.att, a1, a2, [&] { SendSolidColour(e.att, e.Color, a3, a4); },
        [&] { S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

void TJGdata::S_EntSolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    const TJwwEntSldD& e = EntSldG[static_cast<size_t>(i)];
    SendEnt(
        e.att, a1, a2, [&] { SendSolidColour(e.att, e.Color, a3, a4); },
        [&] { S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

namespace {

// Sends one entity of any kind but the line, with the parameters S_EntAll gives each kind.
// Blocks (kind 8) and unknown kinds are never sent.
void SendOtherKind(TJGdata& d, const TJwwEntNo& entry, int32_t a1, int32_t a2, int32_t a3,
                   int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
    const int32_t no = entry.no;
    switch (static_cast<EntKind>(entry.yn)) {
    case EntKind::Line:
    case EntKind::Blk:
        break;
    case EntKind::Circ:
        d.S_EntCircle(no, a1, a2, a3, a4, a5);
        break;
    case EntKind::Arc:
        d.S_EntArc(no, a1, a2, a3, a4, a5);
        break;
    case EntKind::Text:
        d.S_EntText(no, a1, a2, a6, a7);
        break;
    case EntKind::Pnt:
        d.S_EntTen(no, a1, a2, a3, a5);
        break;
    case EntKind::Mark:
        d.S_EntMark(no, a1, a2, a3, a5);
        break;
    case EntKind::Dim:
        d.S_EntDim(no, a1, a2, a3, a4, a5, a6, a7);
        break;
    case EntKind::Sld2:
        d.S_EntSolid2(no, a1, a2, a3, a8, a5);
        break;
    case EntKind::Sld3:
        d.S_EntSolid3(no, a1, a2, a3, a8);
        break;
    case EntKind::Sld4:
        d.S_EntSolid4(no, a1, a2, a3, a8);
        break;
    case EntKind::SldC:
        d.S_EntSolidC(no, a1, a2, a3, a8);
        break;
    case EntKind::SldE:
        d.S_EntSolidD(no, a1, a2, a3, a8, a5);
        break;
    case EntKind::SldO:
        d.S_EntSolidO(no, a1, a2, a3, a8);
        break;
    case EntKind::SldG:
        d.S_EntSolidG(no, a1, a2, a3, a8);
        break;
    }
}

bool EscapeDue(int32_t position) {
    return position % kEscapeInterval == 0 && EscapePressed();
}

} // namespace

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8) {
    if (Zusun) SendLine(u"bz");
    for (int32_t k = 0; k < EntN; ++k) {
        if (EscapeDue(k)) {
            StopJwwGaibu();
            break;
        }
        const TJwwEntNo& entry = EntNo[static_cast<size_t>(k)];
        if (static_cast<EntKind>(entry.yn) == EntKind::Line) {
            S_EntLine(entry.no, a1, a2, a3, a4, a5);
        } else {
            SendOtherKind(*this, entry, a1, a2, a3, a4, a5, a6, a7, a8);
        }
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
    for (int32_t k = 0; k < EntN; ++k) {
        if (EscapeDue(k)) {
            interrupted = true;
            break;
        }
        const TJwwEntNo& entry = EntNo[static_cast<size_t>(k)];
        if (static_cast<EntKind>(entry.yn) == EntKind::Line) {
            const int32_t crvNo = EntLine[static_cast<size_t>(entry.no)].CrvNo;
            if (crvNo > 0) {
                highestCrvNo = std::max(highestCrvNo, crvNo);
                segments.emplace_back(crvNo, k);
            } else {
                S_EntLine(entry.no, k, cn, a1, a2, a3, a4, a5);
            }
        } else {
            SendOtherKind(*this, entry, a1, a2, a3, a4, a5, a6, a7, a8);
        }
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
