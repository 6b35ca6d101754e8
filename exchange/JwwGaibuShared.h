// Unit JwwGaibu, inside only: the tolerances and the rules that the entity commands, the entity
// lists, the writer and the reader share, so that what the host can draw is decided in one place.
#pragma once

#include "exchange/JwwGaibu.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace jwwgaibu {

// Below this, in drawing units (or the unit of the value tested), a length or value is zero.
constexpr double kZeroTolerance = 1e-10;
// The widest line the host takes; a width beyond it is sent as 0, the host's default.
constexpr int32_t kMaxLineWidth = 30000;
// A solid colour is a packed RGB value, red lowest; a component outside a byte counts as 0.
constexpr int32_t kMaxPackedRgb = 0xFFFFFF;
constexpr int32_t kMaxRgbComponent = 255;

inline bool Coincide(double xa, double ya, double xb, double yb) noexcept {
    return std::fabs(xb - xa) < kZeroTolerance && std::fabs(yb - ya) < kZeroTolerance;
}

inline bool IsZero(double v) noexcept {
    return std::fabs(v) <= kZeroTolerance;
}

struct Corner {
    double x, y;
};

inline bool Coincide(Corner a, Corner b) noexcept {
    return Coincide(a.x, a.y, b.x, b.y);
}

// ---- What the host can draw ----

// A circle or arc has a radius and a shape value (the ratio of its axes) that are not zero.
inline bool CircularSolidFits(double r, double h) noexcept {
    return r > kZeroTolerance && !IsZero(h);
}

// A ring also needs an inner radius between zero and the outer one.
inline bool RingFits(double r, double h, double ri) noexcept {
    return r > kZeroTolerance && ri > kZeroTolerance && ri < r - kZeroTolerance && !IsZero(h);
}

inline bool TriangleFits(Corner p1, Corner p2, Corner p3) noexcept {
    return !Coincide(p1, p2) && !Coincide(p1, p3) && !Coincide(p2, p3);
}

// A four-corner solid as the host can draw it: all four corners; the other three in their order
// when neighbouring corners coincide; nothing when opposite ones do, for that leaves no area.
// The reader has a reduction of its own with another tolerance and other outcomes: it decodes
// how the host wrote a solid, this decides what we may send (see kSameCornerTolerance).
struct SolidCorners {
    int32_t count = 0;
    std::array<Corner, 4> corner{};
};

inline SolidCorners ReduceSolid4(Corner p1, Corner p2, Corner p3, Corner p4) noexcept {
    if (Coincide(p2, p1)) return {3, {p1, p3, p4}};
    if (Coincide(p3, p1)) return {};
    if (Coincide(p4, p1)) return {3, {p1, p2, p3}};
    if (Coincide(p3, p2)) return {3, {p1, p2, p4}};
    if (Coincide(p4, p2)) return {};
    if (Coincide(p4, p3)) return {3, {p1, p2, p3}};
    return {4, {p1, p2, p3, p4}};
}

// The fill codes of a circular solid ("sc") and of its other kind ("se").
inline bool SolidCCodeFits(int32_t cod) noexcept {
    return cod == 0 || cod == 5 || cod == 100 || cod == -1;
}
inline bool SolidDCodeFits(int32_t cod) noexcept {
    return cod == 0 || cod == 100;
}

// A marker point's code outside the host's -7 to 11 becomes -3; a zero scale becomes 1.
inline int32_t MarkCodeOrDefault(int32_t cod) noexcept {
    return cod < -7 || cod > 11 ? -3 : cod;
}
inline double MarkScaleOrOne(double bai) noexcept {
    return IsZero(bai) ? 1.0 : bai;
}

// ---- Attributes ----

// -1 stands for the host's current width; a width outside 0 to kMaxLineWidth for 0.
inline int32_t LineWidthOrDefault(int32_t wid, int32_t currentWidth) noexcept {
    if (wid == -1) wid = currentWidth;
    return wid < 0 || wid > kMaxLineWidth ? 0 : wid;
}

// The value of a "cc" line is 0 to 8; anything else is 0.
inline int32_t CcValueOrZero(int32_t mbs) noexcept {
    return mbs < 0 || mbs > 8 ? 0 : mbs;
}

// An empty font name, or "<>", stands for the host's current font.
inline const std::u16string& FontOrCurrent(const std::u16string& font,
                                           const std::u16string& currentFont) noexcept {
    return font.empty() || font == u"<>" ? currentFont : font;
}

inline int32_t ClampRgbComponent(int32_t component) noexcept {
    return component < 0 || component > kMaxRgbComponent ? 0 : component;
}
inline int32_t PackedRgb(int32_t r, int32_t g, int32_t b) noexcept {
    return ClampRgbComponent(r) + ClampRgbComponent(g) * 256 + ClampRgbComponent(b) * 65536;
}
inline int32_t PackedRgbOrZero(int32_t col) noexcept {
    return col < 0 || col > kMaxPackedRgb ? 0 : col;
}

// ---- Texts ----

// The codes of the text kinds 0 to 9, as the "no" of TJwwEntText numbers them.
constexpr std::u16string_view kTextCodes[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                              u"cp", u"ct", u"ck", u"cz", u"c2"};
constexpr int32_t kTextKinds = 10;
// The value of a dimension is a text of this kind ("cs").
constexpr int32_t kDimTextKind = 2;

inline bool IsNumberedTextType(int32_t mjs) noexcept {
    return mjs >= 1 && mjs <= 10;
}

// A text type outside 0 to 10 stands for the host's current one, with its free size and colour
// when that is the free type 0.
inline void FallBackToCurrentTextType(const TJGdata& d, int32_t& mjs, double& mw, double& mh,
                                      double& md, int32_t& col) noexcept {
    if (mjs >= 0 && mjs <= 10) return;
    mjs = d.CurMjs;
    if (d.CurMjs == 0) {
        mw = d.CurMjsW;
        mh = d.CurMjsH;
        md = d.CurMjsD;
        col = d.CurMjsC;
    }
}

// The text type fields of a new text: sizes and colour from the numbered type, or from the free
// size for type 0 (and any number the host has no type for); spacing and font as given.
inline void FillTextType(TJwwEntText& t, int32_t mjs, double mjsW, double mjsH, double mjsD,
                         int32_t mjsC, int32_t mbs, const std::u16string& font,
                         const std::array<TJwwMojisyu, 11>& mojisyu) {
    t.cc = mbs;
    t.cn = mjs;
    if (IsNumberedTextType(mjs)) {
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

// The seven numbers of every circular solid, in the order the host writes them.
struct CircleShape {
    double cx, cy, cr, he, ka, sa, da;
};

// The length of a dimension line rounded half up to a multiple of 1e-10: the value a dimension
// given without one shows. Not finite when the length overflows.
double RoundedDimLength(double lx1, double ly1, double lx2, double ly2) noexcept;

} // namespace jwwgaibu

// Appends one entity of kind K with the working attributes and lists it in EntNo; the caller
// fills the rest. Shared by the reader and the entity lists. Inline, so that the reader of the
// commonest line, a line entity, keeps it in its own body instead of calling out for each line.
template <EntKind K> inline auto& TJGdata::AddEntity() {
    constexpr auto store = EntStoreOf<K>();
    int32_t& count = this->*store.count;
    SetEntNo(static_cast<int32_t>(K), count);
    auto& entity = AppendCounted(this->*store.array, count);
    SetEntAttr(entity.att);
    return entity;
}

// The same for a circular solid, in the solid colour in force.
template <EntKind K> auto& TJGdata::AddCircularSolid(const jwwgaibu::CircleShape& shape) {
    auto& s = AddEntity<K>();
    s.Color = w_SlCol;
    s.cx = shape.cx, s.cy = shape.cy, s.cr = shape.cr, s.he = shape.he;
    s.ka = shape.ka, s.sa = shape.sa, s.da = shape.da;
    return s;
}
