// The drawing as a picture: every run's entities in their colours and line types, the last run
// highlighted, the picked point marked and the outcome in the title, as one SVG document.
#include "tools/kzhost/KzHost.h"

#include "util/MyFunc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace kzhost {

namespace {

constexpr double kCanvasMaxWidth = 1100; // px of the drawing area
constexpr double kCanvasMaxHeight = 760;
constexpr double kCanvasMinWidth = 760; // room for the title
constexpr double kMargin = 40;
constexpr double kTitleBand = 64;
constexpr double kStrokePx = 1.4;
// At most this many pixels per paper millimetre, so one short dimension is not blown up to fill
// the canvas and pictures of successive steps keep a like size.
constexpr double kMaxPxPerPaperMm = 24;
constexpr double kHaloPx = 9;
const char* const kHaloColour = "#ffb000";
const char* const kTextFallback = "'IPAGothic', 'IPAPGothic', sans-serif";

std::string Num(double v) {
    if (!std::isfinite(v)) v = 0;
    if (std::fabs(v) < 1e-9) v = 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
    return std::string(buf, r.ptr);
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string ColourOf(int32_t packed) {
    char buf[8];
    const char* hex = "0123456789abcdef";
    const int32_t parts[3] = {packed & 255, (packed >> 8) & 255, (packed >> 16) & 255};
    buf[0] = '#';
    for (int i = 0; i < 3; ++i) {
        buf[1 + 2 * i] = hex[parts[i] >> 4];
        buf[2 + 2 * i] = hex[parts[i] & 15];
    }
    return std::string(buf, 7);
}

std::string HostColour(int32_t col) {
    return ColourOf(TJGdata::GetColorDisp(col));
}

// Dash patterns of line types 2 to 9 in screen pixels: dotted lines, chain lines, double chains.
std::vector<double> DashPattern(int32_t ltp) {
    switch (ltp) {
    case 2:
        return {8, 4};
    case 3:
        return {4, 4};
    case 4:
        return {1.5, 3};
    case 5:
        return {16, 4, 2, 4};
    case 6:
        return {24, 5, 3, 5};
    case 7:
        return {16, 4, 2, 4, 2, 4};
    case 8:
        return {24, 5, 3, 5, 3, 5};
    case 9:
        return {2, 6};
    default:
        return {};
    }
}

double Rad(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

struct Style {
    std::string colour = "#000000";
    double widthPx = kStrokePx;
    std::vector<double> dashPx;
    bool filled = false;
    std::string cls;
};

struct Box {
    double minX = std::numeric_limits<double>::max(), minY = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max(), maxY = -std::numeric_limits<double>::max();
    void Add(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    bool Empty() const { return minX > maxX; }
};

// Draws in the reference units of the current layer group's scale. The whole drawing group is
// flipped (y up), so strokes and dashes given in pixels are divided by the zoom k.
class Painter {
  public:
    std::string out;
    double k = 1.0;    // pixels per reference unit; 0 while only measuring
    Box box;           // what has been painted, in reference units
    bool halo = false; // painting the highlight behind the last run's entities

    std::string StrokeAttrs(const Style& s) const {
        std::string a;
        const double px = halo ? kHaloPx : s.widthPx;
        const std::string colour = halo ? kHaloColour : s.colour;
        a += " stroke=\"" + colour + "\" stroke-width=\"" + Num(px / k) + "\"";
        a += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        if (!halo && !s.dashPx.empty()) {
            a += " stroke-dasharray=\"";
            for (size_t i = 0; i < s.dashPx.size(); ++i) a += (i ? " " : "") + Num(s.dashPx[i] / k);
            a += "\"";
        }
        a += s.filled ? " fill=\"" + colour + "\"" : std::string(" fill=\"none\"");
        if (halo) a += " stroke-opacity=\"0.55\" fill-opacity=\"0.55\"";
        a += " class=\"" + (halo ? std::string("halo") : s.cls) + "\"";
        return a;
    }

    void Line(double x1, double y1, double x2, double y2, const Style& s) {
        box.Add(x1, y1);
        box.Add(x2, y2);
        out += "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
               Num(y2) + "\"" + StrokeAttrs(s) + "/>\n";
    }

    void Poly(const std::vector<std::pair<double, double>>& pts, bool closed, const Style& s) {
        std::string points;
        for (const auto& [x, y] : pts) {
            box.Add(x, y);
            points += (points.empty() ? "" : " ") + Num(x) + "," + Num(y);
        }
        out += std::string(closed ? "<polygon" : "<polyline") + " points=\"" + points + "\"" +
               StrokeAttrs(s) + "/>\n";
    }

    void Circle(double cx, double cy, double r, const Style& s) {
        box.Add(cx - r, cy - r);
        box.Add(cx + r, cy + r);
        out += "<circle cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(r) + "\"" +
               StrokeAttrs(s) + "/>\n";
    }

    // A text whose start point is its lower left corner, turned by `angle`, `width` long.
    void Text(double x, double y, double angle, double height, double width,
              const std::string& text, const std::string& font, const std::string& colour,
              const std::string& cls) {
        const double c = std::cos(Rad(angle)), s = std::sin(Rad(angle));
        for (auto [lx, ly] : {std::pair{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}})
            box.Add(x + lx * c - ly * s, y + lx * s + ly * c);
        const std::string place =
            "translate(" + Num(x) + " " + Num(y) + ") rotate(" + Num(angle) + ")";
        if (halo) {
            const double pad = 3 / k;
            out += "<rect class=\"halo\" transform=\"" + place + "\" x=\"" + Num(-pad) + "\" y=\"" +
                   Num(-pad) + "\" width=\"" + Num(width + 2 * pad) + "\" height=\"" +
                   Num(height + 2 * pad) + "\" fill=\"" + kHaloColour +
                   "\" fill-opacity=\"0.45\"/>\n";
            return;
        }
        // Un-flip the glyphs; textLength keeps the drawn width the tool centred the text with.
        out += "<text class=\"" + cls + "\" transform=\"" + place + " scale(1 -1)\" font-size=\"" +
               Num(height) + "\" font-family=\"" + Escape(font) + "\" fill=\"" + colour + "\"";
        if (width > 0)
            out += " textLength=\"" + Num(width) + "\" lengthAdjust=\"spacingAndGlyphs\"";
        out += ">" + Escape(text) + "</text>\n";
    }
};

struct Frame {
    const HostState& state;
    double reference; // the current layer group's scale: the unit of the picture
    double Factor(int32_t lgrp) const {
        const double s = state.scales[static_cast<size_t>(std::clamp(lgrp, 0, 15))];
        return s > 0 ? reference / s : 1.0;
    }
};

Style LineStyle(const TJwwEntAttr& att, const std::string& cls) {
    Style s;
    s.colour = HostColour(att.Col);
    s.dashPx = DashPattern(att.Ltp);
    s.widthPx = kStrokePx + 0.4 * std::clamp(att.Wid, 0, 10);
    s.cls = cls;
    return s;
}

std::string FontFamily(const std::u16string& fo) {
    std::u16string name;
    for (char16_t c : fo)
        if (c != u'<' && c != u'>') name += c;
    std::string family;
    if (!StripBlanks(name).empty()) family = "'" + Utf8(name) + "', ";
    return family + kTextFallback;
}

void PaintText(Painter& p, const TJwwEntText& t, double f, double reference,
               const std::string& cls) {
    const double angle = PointAngleDeg(t.x2, t.y2);
    const double width = TextDrawWidth(t.st, t.mw, t.md) * reference;
    p.Text(t.x1 * f, t.y1 * f, angle, t.mh * reference, width, Utf8(t.st), FontFamily(t.fo),
           HostColour(t.att.Col), cls);
}

// Half the width of the triangle and chevron markers, which are 7.5 mm long.
constexpr double kArrowHalfWidth = 1.5;

// Marker shapes in paper millimetres, the point at the origin and the direction along +x.
void PaintMark(Painter& p, const TJwwEntMark& m, double f, double reference,
               const std::string& cls) {
    const double size = (std::fabs(m.bai) > 1e-10 ? std::fabs(m.bai) : 1.0) * reference;
    const double px = m.px * f, py = m.py * f;
    auto at = [&](double angle, double lx, double ly) {
        const double c = std::cos(Rad(angle)), s = std::sin(Rad(angle));
        return std::pair{px + size * (lx * c - ly * s), py + size * (lx * s + ly * c)};
    };
    Style s;
    s.colour = HostColour(m.att.Col);
    s.cls = cls + " mark mark-" + std::to_string(m.cod);
    const double a = m.ang;
    switch (m.cod) {
    case 1:
    case 6:
    case 11:
        s.filled = m.cod == 6;
        p.Poly({at(a, 0, 0), at(a, -7.5, kArrowHalfWidth), at(a, -7.5, -kArrowHalfWidth)}, true, s);
        break;
    case 2:
    case 5:
        s.filled = m.cod == 5;
        p.Poly({at(a, -1.25, -1.25), at(a, 1.25, -1.25), at(a, 1.25, 1.25), at(a, -1.25, 1.25)},
               true, s);
        break;
    case 3:
    case 4:
    case 7:
        s.filled = m.cod == 7;
        p.Circle(px, py, 1.25 * size, s);
        break;
    case 8: {
        // A tilde across the line at 45 degrees.
        std::vector<std::pair<double, double>> pts;
        const double half = std::sqrt(2.0) * 1.25;
        for (int i = 0; i <= 24; ++i) {
            const double lx = -half + 2 * half * i / 24.0;
            pts.push_back(at(a + 45, lx, 0.55 * std::sin(std::numbers::pi * lx / half)));
        }
        p.Poly(pts, false, s);
        break;
    }
    case 9:
        p.Poly({at(a, -7.5, kArrowHalfWidth), at(a, 0, 0), at(a, -7.5, -kArrowHalfWidth)}, false,
               s);
        break;
    case 10: {
        const double half = std::sqrt(2.0) * 1.25;
        const auto [x1, y1] = at(a + 45, -half, 0);
        const auto [x2, y2] = at(a + 45, half, 0);
        p.Line(x1, y1, x2, y2, s);
        break;
    }
    default: {
        const auto [x1, y1] = at(a + 45, -1, 0);
        const auto [x2, y2] = at(a + 45, 1, 0);
        const auto [x3, y3] = at(a - 45, -1, 0);
        const auto [x4, y4] = at(a - 45, 1, 0);
        p.Line(x1, y1, x2, y2, s);
        p.Line(x3, y3, x4, y4, s);
    }
    }
}

// Points of an elliptic arc: centre, radius, flatness (minor over major), tilt, from start to
// start + sweep degrees.
std::vector<std::pair<double, double>> ArcPoints(double cx, double cy, double r, double flat,
                                                 double tilt, double start, double sweep,
                                                 double f) {
    std::vector<std::pair<double, double>> pts;
    if (std::fabs(flat) < 1e-10) flat = 1.0;
    const int steps = std::max(8, static_cast<int>(std::fabs(sweep) / 5));
    const double c = std::cos(Rad(tilt)), s = std::sin(Rad(tilt));
    for (int i = 0; i <= steps; ++i) {
        const double t = Rad(start + sweep * i / steps);
        const double lx = r * std::cos(t), ly = r * flat * std::sin(t);
        pts.emplace_back((cx + lx * c - ly * s) * f, (cy + lx * s + ly * c) * f);
    }
    return pts;
}

std::string SolidColour(const TJwwEntAttr& att, int32_t colour) {
    return att.Col == 10 ? ColourOf(colour) : HostColour(att.Col);
}

void PaintRun(Painter& p, const TJGdata& jg, const Frame& frame, bool isNew) {
    const std::string tag = isNew ? " new" : "";
    for (int32_t i = 0; i < jg.EntN; ++i) {
        const TJwwEntNo& e = jg.EntNo[static_cast<size_t>(i)];
        const size_t n = static_cast<size_t>(e.no);
        switch (e.yn) {
        case 1: {
            const auto& l = jg.EntLine[n];
            const double f = frame.Factor(l.att.LGrp);
            p.Line(l.x1 * f, l.y1 * f, l.x2 * f, l.y2 * f, LineStyle(l.att, "line" + tag));
            break;
        }
        case 2: {
            const auto& c = jg.EntCirc[n];
            const double f = frame.Factor(c.att.LGrp);
            p.Circle(c.cx * f, c.cy * f, c.cr * f, LineStyle(c.att, "circle" + tag));
            break;
        }
        case 3: {
            const auto& a = jg.EntArc[n];
            double sweep = a.ea - a.sa;
            if (sweep <= 0) sweep += 360;
            p.Poly(ArcPoints(a.cx, a.cy, a.cr, a.he, a.ka, a.sa, sweep, frame.Factor(a.att.LGrp)),
                   false, LineStyle(a.att, "arc" + tag));
            break;
        }
        case 4: {
            const auto& t = jg.EntText[n];
            PaintText(p, t, frame.Factor(t.att.LGrp), frame.reference, "text" + tag);
            break;
        }
        case 5: {
            const auto& pt = jg.EntPnt[n];
            const double f = frame.Factor(pt.att.LGrp);
            Style s = LineStyle(pt.att, "point" + tag);
            s.filled = true;
            p.Circle(pt.px * f, pt.py * f, 2.5 / p.k, s);
            break;
        }
        case 6: {
            const auto& m = jg.EntMark[n];
            PaintMark(p, m, frame.Factor(m.att.LGrp), frame.reference, "marker" + tag);
            break;
        }
        case 7: {
            const auto& d = jg.EntDim[n];
            const double f = frame.Factor(d.lin.att.LGrp);
            p.Line(d.lin.x1 * f, d.lin.y1 * f, d.lin.x2 * f, d.lin.y2 * f,
                   LineStyle(d.lin.att, "dim line" + tag));
            PaintText(p, d.txt, frame.Factor(d.txt.att.LGrp), frame.reference, "dim text" + tag);
            break;
        }
        case 8: {
            const auto& b = jg.EntBlk[n];
            const double f = frame.Factor(b.att.LGrp);
            Style s = LineStyle(b.att, "block" + tag);
            const double h = 4 / p.k;
            p.Poly({{b.px * f - h, b.py * f - h},
                    {b.px * f + h, b.py * f - h},
                    {b.px * f + h, b.py * f + h},
                    {b.px * f - h, b.py * f + h}},
                   true, s);
            break;
        }
        case 9:
        case 10:
        case 11: {
            std::vector<std::pair<double, double>> pts;
            Style s;
            s.cls = "solid" + tag;
            s.filled = true;
            if (e.yn == 9) {
                const auto& q = jg.EntSld2[n];
                const double f = frame.Factor(q.att.LGrp);
                s.colour = SolidColour(q.att, q.Color);
                s.filled = false;
                s.widthPx = 4;
                p.Line(q.x1 * f, q.y1 * f, q.x2 * f, q.y2 * f, s);
                break;
            }
            if (e.yn == 10) {
                const auto& q = jg.EntSld3[n];
                const double f = frame.Factor(q.att.LGrp);
                s.colour = SolidColour(q.att, q.Color);
                pts = {{q.x1 * f, q.y1 * f}, {q.x2 * f, q.y2 * f}, {q.x3 * f, q.y3 * f}};
            } else {
                const auto& q = jg.EntSld4[n];
                const double f = frame.Factor(q.att.LGrp);
                s.colour = SolidColour(q.att, q.Color);
                pts = {{q.x1 * f, q.y1 * f},
                       {q.x2 * f, q.y2 * f},
                       {q.x3 * f, q.y3 * f},
                       {q.x4 * f, q.y4 * f}};
            }
            p.Poly(pts, true, s);
            break;
        }
        case 12:
        case 13: {
            const auto& q = e.yn == 12 ? jg.EntSldC[n] : jg.EntSldE[n];
            const double f = frame.Factor(q.att.LGrp);
            Style s;
            s.cls = "solid" + tag;
            s.filled = true;
            s.colour = SolidColour(q.att, q.Color);
            auto pts = ArcPoints(q.cx, q.cy, q.cr, q.he, q.ka, q.sa, q.da, f);
            pts.emplace_back(q.cx * f, q.cy * f);
            p.Poly(pts, true, s);
            break;
        }
        case 14:
        case 15: {
            const auto& q = e.yn == 14 ? jg.EntSldO[n] : jg.EntSldG[n];
            const double f = frame.Factor(q.att.LGrp);
            Style s;
            s.cls = "solid" + tag;
            s.filled = true;
            s.colour = SolidColour(q.att, q.Color);
            auto pts = ArcPoints(q.cx, q.cy, q.cr, q.he, q.ka, q.sa, q.da, f);
            auto inner = ArcPoints(q.cx, q.cy, q.ri, q.he, q.ka, q.sa, q.da, f);
            pts.insert(pts.end(), inner.rbegin(), inner.rend());
            p.Poly(pts, true, s);
            break;
        }
        default:
            break;
        }
    }
}

void PaintDrawing(Painter& p, const HostDrawing& drawing, const Frame& frame, int32_t lastRun) {
    if (lastRun >= 0 && lastRun < static_cast<int32_t>(drawing.runs.size())) {
        p.halo = true;
        PaintRun(p, *drawing.runs[static_cast<size_t>(lastRun)], frame, true);
        p.halo = false;
    }
    for (size_t r = 0; r < drawing.runs.size(); ++r)
        PaintRun(p, *drawing.runs[r], frame, static_cast<int32_t>(r) == lastRun);
}

const char* OutcomeColour(const std::u16string& outcome) {
    if (outcome.starts_with(u"extended") || outcome.starts_with(u"chain started") ||
        outcome == u"drawn")
        return "#1b7f3b";
    if (outcome.starts_with(u"cancelled") || outcome.starts_with(u"nothing")) return "#666666";
    return "#c62828";
}

} // namespace

std::string RenderSvg(const HostState& state, const HostDrawing& drawing, const LastRun& last,
                      const RenderOptions& options) {
    const Frame frame{state, state.CurrentScale() > 0 ? state.CurrentScale() : 1.0};

    // First measure the drawing at a provisional zoom, then fit it.
    Painter measure;
    PaintDrawing(measure, drawing, frame, -1);
    Box box = measure.box;
    const double pickX = last.paperX * frame.reference, pickY = last.paperY * frame.reference;
    if (last.hasPoint) box.Add(pickX, pickY);
    if (box.Empty()) {
        box.Add(-1000, -1000);
        box.Add(1000, 1000);
    }
    const double bw = std::max(box.maxX - box.minX, 1e-6);
    const double bh = std::max(box.maxY - box.minY, 1e-6);
    const double maxZoom = kMaxPxPerPaperMm / frame.reference;
    double k = std::min({kCanvasMaxWidth / bw, kCanvasMaxHeight / bh, maxZoom});
    // Sizes given in pixels (points, blocks) depend on the zoom; measure once more with it.
    Painter fitted;
    fitted.k = k;
    PaintDrawing(fitted, drawing, frame, -1);
    box = fitted.box;
    if (last.hasPoint) box.Add(pickX, pickY);
    if (!box.Empty()) {
        k = std::min({kCanvasMaxWidth / std::max(box.maxX - box.minX, 1e-6),
                      kCanvasMaxHeight / std::max(box.maxY - box.minY, 1e-6), maxZoom});
    }
    const double drawW = (box.maxX - box.minX) * k, drawH = (box.maxY - box.minY) * k;
    const double width = std::max(drawW + 2 * kMargin, kCanvasMinWidth);
    const double height = kTitleBand + drawH + 2 * kMargin;
    const double tx = (width - drawW) / 2 - box.minX * k;
    const double ty = kTitleBand + kMargin + box.maxY * k;

    Painter paint;
    paint.k = k;
    PaintDrawing(paint, drawing, frame, last.run);

    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(std::ceil(width)) +
           "\" height=\"" + Num(std::ceil(height)) + "\" viewBox=\"0 0 " + Num(std::ceil(width)) +
           " " + Num(std::ceil(height)) + "\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    // Title: the step, the outcome, and the frame the picture is drawn in.
    std::string title = Utf8(options.title);
    const std::string outcome = Utf8(last.outcome);
    svg += "<text class=\"title\" x=\"16\" y=\"28\" font-family=\"" + std::string(kTextFallback) +
           "\" font-size=\"20\" font-weight=\"bold\">" + Escape(title);
    if (!title.empty() && !outcome.empty()) svg += " — ";
    svg += "<tspan class=\"outcome\" fill=\"" + std::string(OutcomeColour(last.outcome)) + "\">" +
           Escape(outcome) + "</tspan></text>\n";
    std::string caption = "axis " + Num(state.axisAngle) + "°, layer group " +
                          std::to_string(state.lgrp) + " at 1:" + Num(frame.reference) + ", " +
                          std::to_string(drawing.EntityCount()) + " entities in " +
                          std::to_string(drawing.runs.size()) + " runs";
    if (!last.message.empty()) caption += " — " + Utf8(last.message);
    svg += "<text class=\"caption\" x=\"16\" y=\"50\" font-family=\"" + std::string(kTextFallback) +
           "\" font-size=\"13\" fill=\"#444444\">" + Escape(caption) + "</text>\n";

    svg += "<g class=\"drawing\" transform=\"matrix(" + Num(k) + " 0 0 " + Num(-k) + " " + Num(tx) +
           " " + Num(ty) + ")\">\n";
    svg += paint.out;
    svg += "</g>\n";

    if (last.hasPoint) {
        // The picked point in screen pixels, above everything.
        const double sx = tx + pickX * k, sy = ty - pickY * k;
        svg += "<g class=\"picked\" stroke=\"#d50000\" stroke-width=\"2\" fill=\"none\">";
        svg += "<circle cx=\"" + Num(sx) + "\" cy=\"" + Num(sy) + "\" r=\"8\"/>";
        svg += "<line x1=\"" + Num(sx - 13) + "\" y1=\"" + Num(sy) + "\" x2=\"" + Num(sx + 13) +
               "\" y2=\"" + Num(sy) + "\"/>";
        svg += "<line x1=\"" + Num(sx) + "\" y1=\"" + Num(sy - 13) + "\" x2=\"" + Num(sx) +
               "\" y2=\"" + Num(sy + 13) + "\"/></g>\n";
        // The label on a white ground, so it stays legible where it crosses the drawing.
        const std::string label = "picked (" + Num(pickX) + ", " + Num(pickY) + ")";
        const double labelX = sx + 12, labelY = sy - 12;
        svg += "<rect x=\"" + Num(labelX - 3) + "\" y=\"" + Num(labelY - 12) + "\" width=\"" +
               Num(6.2 * static_cast<double>(label.size()) + 6) +
               "\" height=\"16\" fill=\"#ffffff\" fill-opacity=\"0.85\"/>\n";
        svg += "<text class=\"picked-label\" x=\"" + Num(labelX) + "\" y=\"" + Num(labelY) +
               "\" font-family=\"" + std::string(kTextFallback) +
               "\" font-size=\"12\" fill=\"#d50000\">" + label + "</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace kzhost
