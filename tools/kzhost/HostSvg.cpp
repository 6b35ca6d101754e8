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

std::string Num(double value) {
    if (!std::isfinite(value)) value = 0;
    if (std::fabs(value) < 1e-9) value = 0;
    char digits[64];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 10);
    return std::string(digits, written.ptr);
}

std::string Escape(const std::string& text) {
    std::string escaped;
    for (char character : text) {
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

// A colour packed as the host packs it (red in the low byte) as an SVG colour.
std::string ColourOf(int32_t packed) {
    const char* hex = "0123456789abcdef";
    std::string colour = "#";
    for (const int32_t part : {packed & 255, (packed >> 8) & 255, (packed >> 16) & 255}) {
        colour += hex[part >> 4];
        colour += hex[part & 15];
    }
    return colour;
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

// A point turned by `angle` degrees about the origin.
PlanePoint Turned(double x, double y, double angle) {
    const double cosine = std::cos(Rad(angle)), sine = std::sin(Rad(angle));
    return {x * cosine - y * sine, x * sine + y * cosine};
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
    double Width() const { return std::max(maxX - minX, 1e-6); }
    double Height() const { return std::max(maxY - minY, 1e-6); }
};

// Draws in the reference units of the current layer group's scale. The whole drawing group is
// flipped (y up), so strokes and dashes given in pixels are divided by the zoom.
class Painter {
  public:
    std::string out;
    double zoom = 1.0; // pixels per reference unit
    Box box;           // what has been painted, in reference units
    bool halo = false; // painting the highlight behind the last run's entities

    std::string StrokeAttrs(const Style& style) const {
        const double px = halo ? kHaloPx : style.widthPx;
        const std::string colour = halo ? kHaloColour : style.colour;
        std::string attrs = " stroke=\"" + colour + "\" stroke-width=\"" + Num(px / zoom) + "\"";
        attrs += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        if (!halo && !style.dashPx.empty()) {
            attrs += " stroke-dasharray=\"";
            for (size_t i = 0; i < style.dashPx.size(); ++i)
                attrs += (i ? " " : "") + Num(style.dashPx[i] / zoom);
            attrs += "\"";
        }
        attrs += style.filled ? " fill=\"" + colour + "\"" : std::string(" fill=\"none\"");
        if (halo) attrs += " stroke-opacity=\"0.55\" fill-opacity=\"0.55\"";
        attrs += " class=\"" + (halo ? std::string("halo") : style.cls) + "\"";
        return attrs;
    }

    void Line(double x1, double y1, double x2, double y2, const Style& style) {
        box.Add(x1, y1);
        box.Add(x2, y2);
        out += "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
               Num(y2) + "\"" + StrokeAttrs(style) + "/>\n";
    }

    void Poly(const std::vector<PlanePoint>& corners, bool closed, const Style& style) {
        std::string points;
        for (const auto& [x, y] : corners) {
            box.Add(x, y);
            points += (points.empty() ? "" : " ") + Num(x) + "," + Num(y);
        }
        out += std::string(closed ? "<polygon" : "<polyline") + " points=\"" + points + "\"" +
               StrokeAttrs(style) + "/>\n";
    }

    void Circle(double cx, double cy, double radius, const Style& style) {
        box.Add(cx - radius, cy - radius);
        box.Add(cx + radius, cy + radius);
        out += "<circle cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(radius) + "\"" +
               StrokeAttrs(style) + "/>\n";
    }

    // A text whose start point is its lower left corner, turned by `angle`, `width` long.
    void Text(double x, double y, double angle, double height, double width,
              const std::string& text, const std::string& font, const std::string& colour,
              const std::string& cls) {
        for (auto [along, up] :
             {PlanePoint{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}}) {
            const auto [dx, dy] = Turned(along, up, angle);
            box.Add(x + dx, y + dy);
        }
        const std::string place =
            "translate(" + Num(x) + " " + Num(y) + ") rotate(" + Num(angle) + ")";
        if (halo) {
            const double pad = 3 / zoom;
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
        const double scale = state.scales[static_cast<size_t>(std::clamp(lgrp, 0, 15))];
        return scale > 0 ? reference / scale : 1.0;
    }
};

Style LineStyle(const TJwwEntAttr& att, const std::string& cls) {
    Style style;
    style.colour = HostColour(att.Col);
    style.dashPx = DashPattern(att.Ltp);
    style.widthPx = kStrokePx + 0.4 * std::clamp(att.Wid, 0, 10);
    style.cls = cls;
    return style;
}

// The host writes a font name in angle brackets; SVG wants it bare, before the fallbacks.
std::string FontFamily(const std::u16string& font) {
    std::u16string name;
    for (char16_t character : font)
        if (character != u'<' && character != u'>') name += character;
    std::string family;
    if (!StripBlanks(name).empty()) family = "'" + Utf8(name) + "', ";
    return family + kTextFallback;
}

void PaintText(Painter& painter, const TJwwEntText& text, double factor, double reference,
               const std::string& cls) {
    const double angle = PointAngleDeg(text.x2, text.y2);
    const double width = TextDrawWidth(text.st, text.mw, text.md) * reference;
    painter.Text(text.x1 * factor, text.y1 * factor, angle, text.mh * reference, width,
                 Utf8(text.st), FontFamily(text.fo), HostColour(text.att.Col), cls);
}

// Half the width of the triangle and chevron markers, which are 7.5 mm long.
constexpr double kArrowHalfWidth = 1.5;
// Half the length of the slash and tilde markers, which cross the line at 45 degrees.
const double kSlashHalfLength = std::sqrt(2.0) * 1.25;

// Marker shapes in paper millimetres, the point at the origin and the direction along +x.
void PaintMark(Painter& painter, const TJwwEntMark& mark, double factor, double reference,
               const std::string& cls) {
    const double size = (std::fabs(mark.bai) > 1e-10 ? std::fabs(mark.bai) : 1.0) * reference;
    const double px = mark.px * factor, py = mark.py * factor;
    auto at = [&](double angle, double along, double across) {
        const auto [dx, dy] = Turned(along, across, angle);
        return PlanePoint{px + size * dx, py + size * dy};
    };
    auto stroke = [&](double angle, double halfLength, const Style& style) {
        const auto [x1, y1] = at(angle, -halfLength, 0);
        const auto [x2, y2] = at(angle, halfLength, 0);
        painter.Line(x1, y1, x2, y2, style);
    };
    Style style;
    style.colour = HostColour(mark.att.Col);
    style.cls = cls + " mark mark-" + std::to_string(mark.cod);
    const double angle = mark.ang;
    switch (mark.cod) {
    case 1:
    case 6:
    case 11:
        style.filled = mark.cod == 6;
        painter.Poly(
            {at(angle, 0, 0), at(angle, -7.5, kArrowHalfWidth), at(angle, -7.5, -kArrowHalfWidth)},
            true, style);
        break;
    case 2:
    case 5:
        style.filled = mark.cod == 5;
        painter.Poly({at(angle, -1.25, -1.25), at(angle, 1.25, -1.25), at(angle, 1.25, 1.25),
                      at(angle, -1.25, 1.25)},
                     true, style);
        break;
    case 3:
    case 4:
    case 7:
        style.filled = mark.cod == 7;
        painter.Circle(px, py, 1.25 * size, style);
        break;
    case 8: {
        // A tilde across the line at 45 degrees.
        std::vector<PlanePoint> wave;
        for (int i = 0; i <= 24; ++i) {
            const double along = -kSlashHalfLength + 2 * kSlashHalfLength * i / 24.0;
            wave.push_back(at(angle + 45, along,
                              0.55 * std::sin(std::numbers::pi * along / kSlashHalfLength)));
        }
        painter.Poly(wave, false, style);
        break;
    }
    case 9:
        painter.Poly(
            {at(angle, -7.5, kArrowHalfWidth), at(angle, 0, 0), at(angle, -7.5, -kArrowHalfWidth)},
            false, style);
        break;
    case 10:
        stroke(angle + 45, kSlashHalfLength, style);
        break;
    default:
        // A cross.
        stroke(angle + 45, 1, style);
        stroke(angle - 45, 1, style);
    }
}

// Points of an elliptic arc: centre, radius, flatness (minor over major), tilt, from start to
// start + sweep degrees, multiplied by `factor`.
std::vector<PlanePoint> ArcPoints(double cx, double cy, double radius, double flat, double tilt,
                                  double start, double sweep, double factor) {
    std::vector<PlanePoint> points;
    if (std::fabs(flat) < 1e-10) flat = 1.0;
    const int steps = std::max(8, static_cast<int>(std::fabs(sweep) / 5));
    for (int i = 0; i <= steps; ++i) {
        const double turn = Rad(start + sweep * i / steps);
        const auto [dx, dy] = Turned(radius * std::cos(turn), radius * flat * std::sin(turn), tilt);
        points.push_back({(cx + dx) * factor, (cy + dy) * factor});
    }
    return points;
}

std::string SolidColour(const TJwwEntAttr& att, int32_t colour) {
    return att.Col == 10 ? ColourOf(colour) : HostColour(att.Col);
}

// What the painter of each entity kind needs: the painter, the frame that turns an entity's
// layer group into the picture's unit, and the class suffix that marks the last run.
struct RunPaint {
    Painter& painter;
    const Frame& frame;
    std::string tag;

    std::string Class(const std::string& kind) const { return kind + tag; }
};

Style SolidStyle(const RunPaint& run, const TJwwEntAttr& att, int32_t colour) {
    Style style;
    style.cls = run.Class("solid");
    style.filled = true;
    style.colour = SolidColour(att, colour);
    return style;
}

void Paint(const RunPaint& run, const TJwwEntLine& line) {
    const double factor = run.frame.Factor(line.att.LGrp);
    run.painter.Line(line.x1 * factor, line.y1 * factor, line.x2 * factor, line.y2 * factor,
                     LineStyle(line.att, run.Class("line")));
}

void Paint(const RunPaint& run, const TJwwEntCircle& circle) {
    const double factor = run.frame.Factor(circle.att.LGrp);
    run.painter.Circle(circle.cx * factor, circle.cy * factor, circle.cr * factor,
                       LineStyle(circle.att, run.Class("circle")));
}

void Paint(const RunPaint& run, const TJwwEntArc& arc) {
    double sweep = arc.ea - arc.sa;
    if (sweep <= 0) sweep += 360;
    run.painter.Poly(ArcPoints(arc.cx, arc.cy, arc.cr, arc.he, arc.ka, arc.sa, sweep,
                               run.frame.Factor(arc.att.LGrp)),
                     false, LineStyle(arc.att, run.Class("arc")));
}

// A point is a dot of a fixed size on the screen, whatever the zoom.
void Paint(const RunPaint& run, const TJwwEntPnt& point) {
    const double factor = run.frame.Factor(point.att.LGrp);
    Style style = LineStyle(point.att, run.Class("point"));
    style.filled = true;
    run.painter.Circle(point.px * factor, point.py * factor, 2.5 / run.painter.zoom, style);
}

// A dimension entity shows its line and its value; its ends are drawn by the host's own rules,
// which the picture leaves out.
void Paint(const RunPaint& run, const TJwwEntDim& dim) {
    const TJwwEntLine& line = dim.lin;
    const double lineFactor = run.frame.Factor(line.att.LGrp);
    run.painter.Line(line.x1 * lineFactor, line.y1 * lineFactor, line.x2 * lineFactor,
                     line.y2 * lineFactor, LineStyle(line.att, run.Class("dim line")));
    const double factor = run.frame.Factor(dim.txt.att.LGrp);
    PaintText(run.painter, dim.txt, factor, run.frame.reference, run.Class("dim text"));
}

// A block is shown by a square of a fixed size on the screen at its insertion point.
void Paint(const RunPaint& run, const TJwwEntBlk& block) {
    const double factor = run.frame.Factor(block.att.LGrp);
    const double half = 4 / run.painter.zoom;
    const double x = block.px * factor, y = block.py * factor;
    run.painter.Poly(
        {{x - half, y - half}, {x + half, y - half}, {x + half, y + half}, {x - half, y + half}},
        true, LineStyle(block.att, run.Class("block")));
}

// A solid of two points is a thick stroke between them.
void Paint(const RunPaint& run, const TJwwEntSld2& solid) {
    const double factor = run.frame.Factor(solid.att.LGrp);
    Style style = SolidStyle(run, solid.att, solid.Color);
    style.filled = false;
    style.widthPx = 4;
    run.painter.Line(solid.x1 * factor, solid.y1 * factor, solid.x2 * factor, solid.y2 * factor,
                     style);
}

void PaintSolidPlanePoints(const RunPaint& run, const TJwwEntAttr& att, int32_t colour,
                           std::vector<PlanePoint> corners) {
    const double factor = run.frame.Factor(att.LGrp);
    for (auto& [x, y] : corners) x *= factor, y *= factor;
    run.painter.Poly(corners, true, SolidStyle(run, att, colour));
}

// A circular solid of kinds 12 and 13: the arc closed through its centre.
void Paint(const RunPaint& run, const TJwwEntSldC& solid) {
    const double factor = run.frame.Factor(solid.att.LGrp);
    auto outline =
        ArcPoints(solid.cx, solid.cy, solid.cr, solid.he, solid.ka, solid.sa, solid.da, factor);
    outline.push_back({solid.cx * factor, solid.cy * factor});
    run.painter.Poly(outline, true, SolidStyle(run, solid.att, solid.Color));
}

// A circular solid of kinds 14 and 15: the band between its outer and its inner arc.
void Paint(const RunPaint& run, const TJwwEntSldD& solid) {
    const double factor = run.frame.Factor(solid.att.LGrp);
    auto outline =
        ArcPoints(solid.cx, solid.cy, solid.cr, solid.he, solid.ka, solid.sa, solid.da, factor);
    const auto inner =
        ArcPoints(solid.cx, solid.cy, solid.ri, solid.he, solid.ka, solid.sa, solid.da, factor);
    outline.insert(outline.end(), inner.rbegin(), inner.rend());
    run.painter.Poly(outline, true, SolidStyle(run, solid.att, solid.Color));
}

void Paint(const RunPaint& run, const TJwwEntText& text) {
    PaintText(run.painter, text, run.frame.Factor(text.att.LGrp), run.frame.reference,
              run.Class("text"));
}

void Paint(const RunPaint& run, const TJwwEntMark& mark) {
    PaintMark(run.painter, mark, run.frame.Factor(mark.att.LGrp), run.frame.reference,
              run.Class("marker"));
}

void Paint(const RunPaint& run, const TJwwEntSld3& solid) {
    PaintSolidPlanePoints(run, solid.att, solid.Color,
                          {{solid.x1, solid.y1}, {solid.x2, solid.y2}, {solid.x3, solid.y3}});
}

void Paint(const RunPaint& run, const TJwwEntSld4& solid) {
    PaintSolidPlanePoints(
        run, solid.att, solid.Color,
        {{solid.x1, solid.y1}, {solid.x2, solid.y2}, {solid.x3, solid.y3}, {solid.x4, solid.y4}});
}

// An entry of no kind shows nothing.
void Paint(const RunPaint&, const TJwwEntNo&) {}

// Every entity of one run in file order, each by the painter of its kind.
void PaintRun(Painter& painter, const TJGdata& jg, const Frame& frame, bool isNew) {
    const RunPaint run{painter, frame, isNew ? " new" : ""};
    for (int32_t i = 0; i < jg.EntN; ++i)
        VisitEnt(jg, jg.EntNo[static_cast<size_t>(i)], [&](const auto& e) { Paint(run, e); });
}

void PaintDrawing(Painter& painter, const HostDrawing& drawing, const Frame& frame,
                  int32_t lastRun) {
    if (lastRun >= 0 && lastRun < static_cast<int32_t>(drawing.runs.size())) {
        painter.halo = true;
        PaintRun(painter, *drawing.runs[static_cast<size_t>(lastRun)], frame, true);
        painter.halo = false;
    }
    for (size_t run = 0; run < drawing.runs.size(); ++run)
        PaintRun(painter, *drawing.runs[run], frame, static_cast<int32_t>(run) == lastRun);
}

const char* OutcomeColour(const std::u16string& outcome) {
    if (outcome.starts_with(u"extended") || outcome.starts_with(u"chain started") ||
        outcome == u"drawn")
        return "#1b7f3b";
    if (outcome.starts_with(u"cancelled") || outcome.starts_with(u"nothing")) return "#666666";
    return "#c62828";
}

// Where the drawing lands on the canvas: the zoom and the canvas point of the origin.
struct Placement {
    double zoom = 1.0;
    double width = 0, height = 0; // of the whole canvas, title band included
    double originX = 0, originY = 0;
    double ScreenX(double x) const { return originX + x * zoom; }
    double ScreenY(double y) const { return originY - y * zoom; }
};

// What the picture must show: every entity at `zoom`, and the picked point.
Box MeasureDrawing(const HostDrawing& drawing, const Frame& frame, const LastRun& last,
                   double zoom) {
    Painter measure;
    measure.zoom = zoom;
    PaintDrawing(measure, drawing, frame, -1);
    Box box = measure.box;
    if (last.hasPoint) box.Add(last.paperX * frame.reference, last.paperY * frame.reference);
    // Nothing to show: a square of 20 mm at 1:100, so an empty drawing still has a frame.
    if (box.Empty()) {
        box.Add(-1000, -1000);
        box.Add(1000, 1000);
    }
    return box;
}

Placement FitDrawing(const HostDrawing& drawing, const Frame& frame, const LastRun& last) {
    const double maxZoom = kMaxPxPerPaperMm / frame.reference;
    auto fitting = [&](const Box& box) {
        return std::min({kCanvasMaxWidth / box.Width(), kCanvasMaxHeight / box.Height(), maxZoom});
    };
    // Sizes given in pixels (points, blocks) depend on the zoom: measure at a provisional zoom,
    // then once more at the zoom that fits.
    Placement place;
    place.zoom = fitting(MeasureDrawing(drawing, frame, last, 1.0));
    const Box box = MeasureDrawing(drawing, frame, last, place.zoom);
    place.zoom = fitting(box);
    const double drawWidth = (box.maxX - box.minX) * place.zoom;
    const double drawHeight = (box.maxY - box.minY) * place.zoom;
    place.width = std::max(drawWidth + 2 * kMargin, kCanvasMinWidth);
    place.height = kTitleBand + drawHeight + 2 * kMargin;
    place.originX = (place.width - drawWidth) / 2 - box.minX * place.zoom;
    place.originY = kTitleBand + kMargin + box.maxY * place.zoom;
    return place;
}

// The title: the step, the outcome, and the frame the picture is drawn in.
std::string TitleSvg(const HostState& state, const HostDrawing& drawing, const LastRun& last,
                     const Frame& frame, const RenderOptions& options) {
    const std::string title = Utf8(options.title);
    const std::string outcome = Utf8(last.outcome);
    std::string svg = "<text class=\"title\" x=\"16\" y=\"28\" font-family=\"" +
                      std::string(kTextFallback) + "\" font-size=\"20\" font-weight=\"bold\">" +
                      Escape(title);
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
    return svg;
}

// The picked point in screen pixels, a cross in a circle with its coordinates beside it.
std::string PickedPointSvg(const LastRun& last, const Frame& frame, const Placement& place) {
    const double pickX = last.paperX * frame.reference, pickY = last.paperY * frame.reference;
    const double sx = place.ScreenX(pickX), sy = place.ScreenY(pickY);
    std::string svg = "<g class=\"picked\" stroke=\"#d50000\" stroke-width=\"2\" fill=\"none\">";
    svg += "<circle cx=\"" + Num(sx) + "\" cy=\"" + Num(sy) + "\" r=\"8\"/>";
    svg += "<line x1=\"" + Num(sx - 13) + "\" y1=\"" + Num(sy) + "\" x2=\"" + Num(sx + 13) +
           "\" y2=\"" + Num(sy) + "\"/>";
    svg += "<line x1=\"" + Num(sx) + "\" y1=\"" + Num(sy - 13) + "\" x2=\"" + Num(sx) + "\" y2=\"" +
           Num(sy + 13) + "\"/></g>\n";
    // The label on a white ground, so it stays legible where it crosses the drawing.
    const std::string label = "picked (" + Num(pickX) + ", " + Num(pickY) + ")";
    const double labelX = sx + 12, labelY = sy - 12;
    svg += "<rect x=\"" + Num(labelX - 3) + "\" y=\"" + Num(labelY - 12) + "\" width=\"" +
           Num(6.2 * static_cast<double>(label.size()) + 6) +
           "\" height=\"16\" fill=\"#ffffff\" fill-opacity=\"0.85\"/>\n";
    svg += "<text class=\"picked-label\" x=\"" + Num(labelX) + "\" y=\"" + Num(labelY) +
           "\" font-family=\"" + std::string(kTextFallback) +
           "\" font-size=\"12\" fill=\"#d50000\">" + label + "</text>\n";
    return svg;
}

} // namespace

std::string RenderSvg(const HostState& state, const HostDrawing& drawing, const LastRun& last,
                      const RenderOptions& options) {
    const Frame frame{state, state.CurrentScale() > 0 ? state.CurrentScale() : 1.0};
    const Placement place = FitDrawing(drawing, frame, last);
    Painter paint;
    paint.zoom = place.zoom;
    PaintDrawing(paint, drawing, frame, last.run);

    const std::string width = Num(std::ceil(place.width));
    const std::string height = Num(std::ceil(place.height));
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + " " + height + "\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += TitleSvg(state, drawing, last, frame, options);
    svg += "<g class=\"drawing\" transform=\"matrix(" + Num(place.zoom) + " 0 0 " +
           Num(-place.zoom) + " " + Num(place.originX) + " " + Num(place.originY) + ")\">\n";
    svg += paint.out;
    svg += "</g>\n";
    if (last.hasPoint) svg += PickedPointSvg(last, frame, place);
    svg += "</svg>\n";
    return svg;
}

} // namespace kzhost
