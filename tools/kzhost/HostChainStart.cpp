// The sibling tool's part, as the host stand-in plays it: the first vertical dimension of a chain,
// sent through the exchange writer, and the settings file that holds the chain it starts.
#include "tools/kzhost/KzHost.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <cmath>
#include <numbers>

namespace kzhost {

namespace {

constexpr double kTolerance = 1e-10;
constexpr int32_t kSettingsLines = 31;

struct Options {
    int32_t startMarker = 0, endMarker = 0, textType = 0, precision = 3, rounding = 2;
    double magnification = 1.0;
    std::u16string prefix, suffix;
    double textGap = 0.5, pointGap = 2.0, extOvershoot = 2.0;
    double arrowLength = 3.0, arrowAngle = 15.0, reverseOvershoot = 2.0;
    int32_t zeros = 0, unit = 0;
    bool grouping = false, unitText = false, fullWidth = false, dimEntity = false;
};

int32_t IndexIn(const std::u16string& line, int32_t last, int32_t fallback) {
    const int32_t n = TextToInt(line);
    return n < 0 || n > last ? fallback : n;
}

Options OptionsFromSettings(const std::vector<std::u16string>& lines) {
    Options o;
    o.startMarker = IndexIn(lines[2], 11, 0);
    o.endMarker = IndexIn(lines[3], 11, 0);
    o.textType = IndexIn(lines[4], 10, 0);
    o.precision = IndexIn(lines[5], 8, 3);
    o.rounding = IndexIn(lines[6], 2, 2);
    o.magnification = TextToReal(lines[7]) > 0 ? TextToReal(lines[7]) : 1.0;
    o.prefix = StripBlanks(lines[8]).empty() ? u"" : lines[8];
    o.suffix = StripBlanks(lines[9]).empty() ? u"" : lines[9];
    o.textGap = TextToReal(lines[10]);
    o.pointGap = TextToReal(lines[11]);
    o.extOvershoot = TextToReal(lines[12]);
    if (TextToReal(lines[13]) > 0) o.arrowLength = TextToReal(lines[13]);
    const double angle = TextToReal(lines[14]);
    if (angle > 0 && angle < 180) o.arrowAngle = angle;
    o.reverseOvershoot = TextToReal(lines[15]);
    o.zeros = IndexIn(lines[16], 1, 0);
    o.unit = IndexIn(lines[17], 1, 0);
    o.grouping = TextToInt(lines[18]) != 0;
    o.unitText = TextToInt(lines[19]) != 0;
    o.fullWidth = TextToInt(lines[20]) != 0;
    o.dimEntity = TextToInt(lines[21]) != 0;
    return o;
}

std::u16string ValueText(double length, const Options& o) {
    const double value = o.unit == 1 ? length / 1000.0 : length;
    const double rounded = RoundDecimals(o.precision, o.rounding, value);
    std::u16string number =
        o.grouping ? FormatGrouped(o.precision, rounded) : FormatFixed(o.precision, rounded);
    if (o.zeros == 0) number = TrimTrailingZeros(number);
    if (o.fullWidth) number = ToFullWidth(number);
    std::u16string text = o.prefix + number;
    if (o.unitText) text += o.unit == 1 ? u"ｍ" : u"mm";
    return text + o.suffix;
}

double Dot(const PlanePoint& a, const PlanePoint& b) {
    return a.x * b.x + a.y * b.y;
}

PlanePoint Add(const PlanePoint& a, const PlanePoint& b, double k) {
    return {a.x + k * b.x, a.y + k * b.y};
}

PlanePoint Sub(const PlanePoint& a, const PlanePoint& b) {
    return {a.x - b.x, a.y - b.y};
}

double Rad(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Length a marker takes up along the dimension line, paper mm at magnification 1.
double MarkerExtent(int32_t choice, const Options& o) {
    switch (choice) {
    case 0:
        return o.arrowLength * std::cos(Rad(o.arrowAngle));
    case 1:
    case 6:
    case 9:
    case 11:
        return 7.5;
    case 8:
    case 10:
        return std::sqrt(2.0) * 1.25;
    default:
        return 1.25;
    }
}

void SendMarker(TJGdata& jg, const PlanePoint& at, double angle, int32_t choice, bool reversed,
                double scale, const Options& o) {
    if (reversed && o.reverseOvershoot * scale > kTolerance) {
        const double r = o.reverseOvershoot * scale;
        jg.S_Attr(4);
        jg.S_Line(at.x, at.y, at.x + r * std::cos(Rad(angle + 180)),
                  at.y + r * std::sin(Rad(angle + 180)));
    }
    if (choice == 0) {
        const double length = o.arrowLength * scale;
        for (double side : {+1.0, -1.0}) {
            const double a = angle + 180 + side * o.arrowAngle;
            jg.S_Attr(4);
            jg.S_Line(at.x, at.y, at.x + length * std::cos(Rad(a)),
                      at.y + length * std::sin(Rad(a)));
        }
    } else {
        jg.S_Attr(4);
        jg.S_Mark(at.x, at.y, o.magnification, angle, choice);
    }
}

double Direction(const PlanePoint& from, const PlanePoint& to) {
    double a = PointAngleDeg(to.x - from.x, to.y - from.y);
    return a >= 360 ? a - 360 : a;
}

} // namespace

std::vector<std::u16string> DefaultSettingsLines() {
    return {u"50", u"50", u"0", u"0",  u"0", u"3", u"2", u"1", u"",  u"",  u"0.5",
            u"2",  u"2",  u"3", u"15", u"2", u"0", u"0", u"0", u"0", u"0", u"0",
            u"0",  u"1",  u"0", u"0",  u"0", u"0", u"0", u"0", u"0"};
}

void StartChain(const HostState& state, const PlanePoint& m1, const PlanePoint& m2,
                const PlanePoint& onLine, std::vector<std::u16string>& settings,
                std::vector<std::u16string>& answer) {
    settings.resize(kSettingsLines);
    const Options o = OptionsFromSettings(settings);
    const double theta = state.axisAngle;
    const double s = state.CurrentScale();
    const PlanePoint u{std::cos(Rad(theta)), std::sin(Rad(theta))};
    const PlanePoint v{-u.y, u.x};

    // Lower and upper end along the axis frame's y direction.
    PlanePoint a = m1, b = m2;
    if (Dot(a, v) > Dot(b, v)) std::swap(a, b);
    const PlanePoint da = Add(a, u, Dot(Sub(onLine, a), u));
    const PlanePoint db = Add(b, u, Dot(Sub(onLine, b), u));

    settings[22] = IntToText(state.lgrp);
    settings[23] = RealToText(s);
    settings[24] = RealToText(theta);
    settings[25] = RealToText(a.x);
    settings[26] = RealToText(a.y);
    settings[27] = RealToText(b.x);
    settings[28] = RealToText(b.y);
    settings[29] = RealToText(onLine.x);
    settings[30] = RealToText(onLine.y);

    answer.clear();
    const double length = Distance(da.x, da.y, db.x, db.y);
    if (length < kTolerance) return;

    TJGdata jg;
    jg.CurLGrp = state.lgrp;
    jg.CurLay = state.lay;
    jg.CurCol = state.col;
    jg.CurLtp = state.ltp;
    jg.CurFont = state.font;
    jg.S_Init();
    jg.S_LGrp(state.lgrp);
    jg.S_Lay(state.lay);
    jg.S_Col(state.col, 0);
    jg.S_PCol(state.col, 0);
    jg.S_Ltp(state.ltp, 0);
    jg.S_Font(state.font);

    // Extension lines at both measured points, from the point gap to beyond the dimension line.
    for (const PlanePoint& x : {a, b}) {
        const double across = Dot(Sub(onLine, x), u);
        const double side = across >= 0 ? 1.0 : -1.0;
        const PlanePoint start = Add(x, u, side * o.pointGap * s);
        const PlanePoint end = Add(x, u, across + side * o.extOvershoot * s);
        jg.S_Attr(4);
        jg.S_Line(start.x, start.y, end.x, end.y);
    }

    // The value, centred on the dimension line, on its upper side, never upside down.
    int32_t k = o.textType;
    TJwwMojisyu type;
    if (k == 0 && state.mjs == 0) {
        type = {state.freeW, state.freeH, state.freeD, state.freeC};
    } else {
        if (k == 0) k = state.mjs >= 1 && state.mjs <= 10 ? state.mjs : 1;
        type = state.textTypes[static_cast<size_t>(k)];
    }
    const std::u16string value = ValueText(length, o);
    const double width = TextDrawWidth(value, type.mw, type.md);
    double textAngle = NormalizeAngle(theta + 90);
    if (textAngle >= 180) textAngle -= 180;
    if (textAngle > 90.0000000001) textAngle += 180;
    double ox = 0, oy = 0;
    RotatePoint(-width * s / 2, o.textGap * s, 0, 0, textAngle, ox, oy);
    const double tx = (da.x + db.x) / 2 + ox, ty = (da.y + db.y) / 2 + oy;
    const double dx = 10 * std::cos(Rad(textAngle)), dy = 10 * std::sin(Rad(textAngle));
    if (o.dimEntity) {
        jg.S_Mjs(k, type.mw, type.mh, type.md, type.col, 0);
        jg.S_Dim(da.x, da.y, db.x, db.y, tx, ty, dx, dy, value);
    } else {
        jg.S_Attr(4);
        jg.S_Line(da.x, da.y, db.x, db.y);
        jg.S_Mjs(k, type.mw, type.mh, type.md, type.col, 0);
        jg.S_Mbs(0);
        jg.S_Attr(4);
        jg.S_Text(2, tx, ty, dx, dy, value);
    }

    // End markers, turned inward from outside the ends when both do not fit between them.
    auto extent = [&](int32_t choice) {
        return MarkerExtent(choice, o) * (choice > 0 ? o.magnification : 1.0) * s;
    };
    const bool reversed = extent(o.startMarker) + extent(o.endMarker) > length;
    const double turn = reversed ? 180 : 0;
    auto reduce = [](double angle) { return angle >= 360 ? angle - 360 : angle; };
    SendMarker(jg, da, reduce(Direction(db, da) + turn), o.startMarker, reversed, s, o);
    jg.S_Attr(4);
    SendMarker(jg, db, reduce(Direction(da, db) + turn), o.endMarker, reversed, s, o);
    jg.S_Mjs(state.mjs, state.freeW, state.freeH, state.freeD, state.freeC, 0);

    answer.assign(jg.t_Mem.begin(), jg.t_Mem.begin() + jg.t_MemN);
}

bool StartChainIn(const WorkFolder& work, const std::u16string& toolDir, const PlanePoint& m1,
                  const PlanePoint& m2, const PlanePoint& onLine,
                  const std::u16string& settingsFile, LastRun& last) {
    const HostState state = work.LoadState();
    const std::u16string datPath = toolDir + u"/kz37.dat";
    std::vector<std::u16string> dat;
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
    const std::u16string source = settingsFile.empty() ? datPath : settingsFile;
    if (!platform::ReadTextLines(source, dat, encoding) || dat.size() < 22)
        dat = DefaultSettingsLines();
    std::vector<std::u16string> answer;
    StartChain(state, m1, m2, onLine, dat, answer);
    if (!platform::WriteTextLines(datPath, dat, true)) return false;
    last = LastRun{};
    if (answer.empty()) {
        last.outcome = u"nothing to draw: the dimension has no length";
    } else {
        std::vector<std::u16string> drawing = work.LoadDrawingLines(state);
        AppendRun(drawing, state, answer);
        work.SaveDrawingLines(drawing);
        last.outcome = u"chain started";
        last.run = static_cast<int32_t>(ReadDrawing(drawing).runs.size()) - 1;
    }
    work.SaveLastRun(last);
    return true;
}

} // namespace kzhost
