// The sibling tool's part, as the host stand-in plays it: the first vertical dimension of a chain,
// sent through the exchange writer, and the settings file that holds the chain it starts.
#include "tools/kzhost/KzHost.h"

#include "app/Unit1.h"
#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <cmath>
#include <numbers>

namespace kzhost {

namespace {

// Lengths below this count as zero: a marker's overshoot this short is not drawn, and a chain this
// short gets no answer.
constexpr double kTolerance = 1e-10;
constexpr int32_t kSettingsLines = 31;

// The dialog's options as the settings file holds them; the value is written as kz38 writes it.
struct Options {
    int32_t startMarker = 0, endMarker = 0, textType = 0;
    double magnification = 1.0;
    DimTextOptions text;
    double textGap = 0.5, pointGap = 2.0, extOvershoot = 2.0;
    double arrowLength = 3.0, arrowAngle = 15.0, reverseOvershoot = 2.0;
    bool dimEntity = false;
};

// A number out of range gives the fallback and is not clamped: "12" with last 11 and fallback 0
// gives 0, not 11.
int32_t IndexIn(const std::u16string& line, int32_t last, int32_t fallback) {
    const int32_t index = TextToInt(line);
    return index < 0 || index > last ? fallback : index;
}

// Reads up to index 21 without checking the size, so the caller must have resized the lines first,
// as StartChain does.
Options OptionsFromSettings(const std::vector<std::u16string>& lines) {
    Options options;
    options.startMarker = IndexIn(lines[2], 11, 0);
    options.endMarker = IndexIn(lines[3], 11, 0);
    options.textType = IndexIn(lines[4], 10, 0);
    options.text.Precision = IndexIn(lines[5], 8, 3);
    options.text.Rounding = IndexIn(lines[6], 2, 2);
    options.magnification = TextToReal(lines[7]) > 0 ? TextToReal(lines[7]) : 1.0;
    // A prefix or suffix of blanks alone counts as none, but blanks around real text are kept.
    options.text.Prefix = StripBlanks(lines[8]).empty() ? u"" : lines[8];
    options.text.Suffix = StripBlanks(lines[9]).empty() ? u"" : lines[9];
    options.textGap = TextToReal(lines[10]);
    options.pointGap = TextToReal(lines[11]);
    options.extOvershoot = TextToReal(lines[12]);
    // A length or angle out of range leaves the default of 3 or 15 in place, so an arrow has a
    // positive length and an angle strictly between 0 and 180. The gaps and overshoots are taken
    // as they stand, zero and negative included.
    if (TextToReal(lines[13]) > 0) options.arrowLength = TextToReal(lines[13]);
    const double angle = TextToReal(lines[14]);
    if (angle > 0 && angle < 180) options.arrowAngle = angle;
    options.reverseOvershoot = TextToReal(lines[15]);
    options.text.ZeroDisplay = IndexIn(lines[16], 1, 0);
    options.text.Unit = IndexIn(lines[17], 1, 0);
    options.text.Grouping = TextToInt(lines[18]) != 0;
    options.text.UnitText = TextToInt(lines[19]) != 0;
    options.text.FullWidth = TextToInt(lines[20]) != 0;
    options.dimEntity = TextToInt(lines[21]) != 0;
    return options;
}

// With a unit vector as b this is the coordinate of a along that direction, which is how the chain
// is measured and sorted on a turned axis.
double Dot(const PlanePoint& a, const PlanePoint& b) {
    return a.x * b.x + a.y * b.y;
}

PlanePoint Add(const PlanePoint& a, const PlanePoint& b, double times) {
    return {a.x + times * b.x, a.y + times * b.y};
}

PlanePoint Sub(const PlanePoint& a, const PlanePoint& b) {
    return {a.x - b.x, a.y - b.y};
}

double Rad(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Length a marker takes up along the dimension line, paper mm at magnification 1.
double MarkerExtent(int32_t choice, const Options& options) {
    switch (choice) {
    case 0:
        // An arrow covers only its strokes' projection on the line: with the defaults, 3 times cos
        // 15°, about 2.9.
        return options.arrowLength * std::cos(Rad(options.arrowAngle));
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

// The angle is the way the marker points, in degrees; its strokes run backwards from the tip. The
// magnification goes to the marks only, while an arrow has its own length, and SendEndMarkers must
// measure them by the same split.
void SendMarker(TJGdata& jg, const PlanePoint& at, double angle, int32_t choice, bool reversed,
                double scale, const Options& options) {
    // A reversed marker sits outside the ends, so this stroke carries the dimension line on past
    // the end, behind the tip.
    if (reversed && options.reverseOvershoot * scale > kTolerance) {
        const double overshoot = options.reverseOvershoot * scale;
        jg.S_Attr(4);
        jg.S_Line(at.x, at.y, at.x + overshoot * std::cos(Rad(angle + 180)),
                  at.y + overshoot * std::sin(Rad(angle + 180)));
    }
    if (choice == 0) {
        const double length = options.arrowLength * scale;
        // One stroke on each side of the backward direction: a marker pointing at 90 with an arrow
        // angle of 15 gets strokes at 285 and 255.
        for (double side : {+1.0, -1.0}) {
            const double stroke = angle + 180 + side * options.arrowAngle;
            jg.S_Attr(4);
            jg.S_Line(at.x, at.y, at.x + length * std::cos(Rad(stroke)),
                      at.y + length * std::sin(Rad(stroke)));
        }
    } else {
        jg.S_Attr(4);
        jg.S_Mark(at.x, at.y, options.magnification, angle, choice);
    }
}

double Direction(const PlanePoint& from, const PlanePoint& to) {
    const double angle = PointAngleDeg(to.x - from.x, to.y - from.y);
    return angle >= 360 ? angle - 360 : angle;
}

// The chain in the axis frame: its lower and upper measured points and the feet of both on the
// dimension line.
struct ChainEnds {
    PlanePoint lower, upper;
    PlanePoint lowerFoot, upperFoot;
};

// The points stay in drawing coordinates; only the sorting and the feet follow the axis, for which
// along and up must be unit vectors. Each foot keeps its point's height along up and takes the
// position of onLine along the axis. At axis angle 0, the points (0,5) and (2,1) with onLine
// (10,3) give lower (2,1), upper (0,5) and the feet (10,1) and (10,5). Points of equal height keep
// their order.
ChainEnds EndsInAxisFrame(const PlanePoint& m1, const PlanePoint& m2, const PlanePoint& onLine,
                          const PlanePoint& along, const PlanePoint& up) {
    ChainEnds ends{m1, m2, {}, {}};
    if (Dot(ends.lower, up) > Dot(ends.upper, up)) std::swap(ends.lower, ends.upper);
    ends.lowerFoot = Add(ends.lower, along, Dot(Sub(onLine, ends.lower), along));
    ends.upperFoot = Add(ends.upper, along, Dot(Sub(onLine, ends.upper), along));
    return ends;
}

void StoreChain(const HostState& state, const ChainEnds& ends, const PlanePoint& onLine,
                std::vector<std::u16string>& settings) {
    settings[22] = IntToText(state.lgrp);
    settings[23] = RealToText(state.CurrentScale());
    settings[24] = RealToText(state.axisAngle);
    settings[25] = RealToText(ends.lower.x);
    settings[26] = RealToText(ends.lower.y);
    settings[27] = RealToText(ends.upper.x);
    settings[28] = RealToText(ends.upper.y);
    settings[29] = RealToText(onLine.x);
    settings[30] = RealToText(onLine.y);
}

// The host's attributes in force, read from the exchange file the sibling tool would get, and
// sent first so the dimension does not depend on what the host had in force before.
void SendCurrentAttributes(const HostState& state, TJGdata& jg) {
    // This has to come first: the calls below send the Cur values that reading these bytes sets.
    jg.OpenTempBytes(platform::EncodeTextLines(ExchangeFileLines(state, 0, 0), true));
    jg.S_Init();
    jg.S_LGrp(jg.CurLGrp);
    jg.S_Lay(jg.CurLay);
    jg.S_Col(jg.CurCol, 0);
    jg.S_PCol(jg.CurCol, 0);
    jg.S_Ltp(jg.CurLtp, 0);
    jg.S_Font(jg.CurFont);
}

// Extension lines at both measured points, from the point gap to beyond the dimension line.
void SendExtensionLines(TJGdata& jg, const ChainEnds& ends, const PlanePoint& onLine,
                        const PlanePoint& along, double scale, const Options& options) {
    for (const PlanePoint& measured : {ends.lower, ends.upper}) {
        // Signed distance from the measured point to the dimension line, already in drawing units;
        // the gap and the overshoot are paper lengths and need the scale. At scale 1 with both set
        // to 2, a distance of 8 gives a line from 2 to 10, and -8 gives one from -2 to -10. A
        // point on the dimension line takes the positive side.
        const double across = Dot(Sub(onLine, measured), along);
        const double side = across >= 0 ? 1.0 : -1.0;
        const PlanePoint start = Add(measured, along, side * options.pointGap * scale);
        const PlanePoint end = Add(measured, along, across + side * options.extOvershoot * scale);
        jg.S_Attr(4);
        jg.S_Line(start.x, start.y, end.x, end.y);
    }
}

// The text type of the value: the dialog's choice, or the host's current one for choice 0.
void ValueTextType(const HostState& state, const Options& options, int32_t& type,
                   TJwwMojisyu& size) {
    // Leaves 0 to 10, since OptionsFromSettings has replaced anything else by 0.
    type = options.textType;
    if (type == 0 && state.mjs == 0) {
        // Type 0 on both sides means a free size, which is in no table entry, so it comes from the
        // host's state.
        size = {state.freeW, state.freeH, state.freeD, state.freeC};
        return;
    }
    // A current type outside 1 to 10 falls back to 1, which keeps the index below in range. The
    // number itself is the index, with nothing subtracted.
    if (type == 0) type = state.mjs >= 1 && state.mjs <= 10 ? state.mjs : 1;
    size = state.textTypes[static_cast<size_t>(type)];
}

// The dimension line and its value, centred on it, on its upper side, never upside down; or the
// two as one dimension entity.
void SendDimension(TJGdata& jg, const HostState& state, const ChainEnds& ends, double length,
                   const Options& options) {
    const double scale = state.CurrentScale();
    int32_t type = 0;
    TJwwMojisyu size;
    ValueTextType(state, options, type, size);
    const std::u16string value = MakeDimText(length, options.text);
    const double width = TextDrawWidth(value, size.mw, size.md);
    // The value runs along the dimension line, at right angles to the axis. Folding to below 180
    // and then turning whatever exceeds 90 keeps it readable: axis 0 gives 90, axis 90 gives 0,
    // and axis 30 gives 120 and then 300. The small margin stops a 90 with a rounding error from
    // flipping to 270.
    double textAngle = NormalizeAngle(state.axisAngle + 90);
    if (textAngle >= 180) textAngle -= 180;
    if (textAngle > 90.0000000001) textAngle += 180;
    double offsetX = 0, offsetY = 0;
    // Start of the text relative to the middle of the line: half its width back and the gap to its
    // upper side, turned with the text. At 90 degrees it starts below the middle and to the left
    // of the line.
    RotatePoint(-width * scale / 2, options.textGap * scale, 0, 0, textAngle, offsetX, offsetY);
    const PlanePoint& da = ends.lowerFoot;
    const PlanePoint& db = ends.upperFoot;
    const double textX = (da.x + db.x) / 2 + offsetX, textY = (da.y + db.y) / 2 + offsetY;
    const double dirX = 10 * std::cos(Rad(textAngle)), dirY = 10 * std::sin(Rad(textAngle));
    // The entity takes both feet as well as the value, so no separate line is sent with it. In
    // both branches the text type goes out before the value that uses it.
    if (options.dimEntity) {
        jg.S_Mjs(type, size.mw, size.mh, size.md, size.col, 0);
        jg.S_Dim(da.x, da.y, db.x, db.y, textX, textY, dirX, dirY, value);
    } else {
        jg.S_Attr(4);
        jg.S_Line(da.x, da.y, db.x, db.y);
        jg.S_Mjs(type, size.mw, size.mh, size.md, size.col, 0);
        jg.S_Mbs(0);
        jg.S_Attr(4);
        jg.S_Text(2, textX, textY, dirX, dirY, value);
    }
}

// End markers, turned inward from outside the ends when both do not fit between them.
void SendEndMarkers(TJGdata& jg, const ChainEnds& ends, double length, double scale,
                    const Options& options) {
    auto extent = [&](int32_t choice) {
        return MarkerExtent(choice, options) * (choice > 0 ? options.magnification : 1.0) * scale;
    };
    // Two default arrows take about 5.8 at scale 1, so a length of 5 turns them outside and a
    // length of 6 does not. An exact fit stays inside.
    const bool reversed = extent(options.startMarker) + extent(options.endMarker) > length;
    const double turn = reversed ? 180 : 0;
    auto reduce = [](double angle) { return angle >= 360 ? angle - 360 : angle; };
    const PlanePoint& da = ends.lowerFoot;
    const PlanePoint& db = ends.upperFoot;
    // Unturned, each marker points away from the other foot, so its strokes lie between the ends;
    // the half turn puts them outside. The sum can pass 360, as 270 + 180 = 450, which is reduced
    // to 90.
    SendMarker(jg, da, reduce(Direction(db, da) + turn), options.startMarker, reversed, scale,
               options);
    jg.S_Attr(4);
    SendMarker(jg, db, reduce(Direction(da, db) + turn), options.endMarker, reversed, scale,
               options);
}

} // namespace

// Must have kSettingsLines entries: 22 for the options, with the same values as the defaults in
// Options, and nine for the chain, which StoreChain overwrites.
std::vector<std::u16string> DefaultSettingsLines() {
    return {u"50", u"50", u"0", u"0",  u"0", u"3", u"2", u"1", u"",  u"",  u"0.5",
            u"2",  u"2",  u"3", u"15", u"2", u"0", u"0", u"0", u"0", u"0", u"0",
            u"0",  u"1",  u"0", u"0",  u"0", u"0", u"0", u"0", u"0"};
}

// Changes settings in place and replaces answer. The chain is stored even when it has no length;
// answer is then left empty, which StartChainIn reports as nothing to draw.
void StartChain(const HostState& state, const PlanePoint& m1, const PlanePoint& m2,
                const PlanePoint& onLine, std::vector<std::u16string>& settings,
                std::vector<std::u16string>& answer) {
    // Pads a shorter file with empty lines and drops lines beyond the last one used.
    settings.resize(kSettingsLines);
    const Options options = OptionsFromSettings(settings);
    const double scale = state.CurrentScale();
    const PlanePoint along{std::cos(Rad(state.axisAngle)), std::sin(Rad(state.axisAngle))};
    // The axis direction turned a quarter anticlockwise: (1,0) gives (0,1).
    const PlanePoint up{-along.y, along.x};
    const ChainEnds ends = EndsInAxisFrame(m1, m2, onLine, along, up);
    StoreChain(state, ends, onLine, settings);

    answer.clear();
    // Measured between the feet, so only the distance across the axis counts, not the slant
    // between the measured points.
    const double length =
        Distance(ends.lowerFoot.x, ends.lowerFoot.y, ends.upperFoot.x, ends.upperFoot.y);
    if (length < kTolerance) return;

    TJGdata jg;
    SendCurrentAttributes(state, jg);
    SendExtensionLines(jg, ends, onLine, along, scale, options);
    SendDimension(jg, state, ends, length, options);
    SendEndMarkers(jg, ends, length, scale, options);
    // SendDimension has set the value's text type, so the host's own one is sent again last to
    // leave it in force.
    jg.S_Mjs(state.mjs, state.freeW, state.freeH, state.freeD, state.freeC, 0);
    // Only the first t_MemN entries belong to the answer, and they are copied out before jg is
    // destroyed.
    answer.assign(jg.t_Mem.begin(), jg.t_Mem.begin() + jg.t_MemN);
}

// Options may come from another file, but the result goes to kz37.dat in the tool's folder. False
// means that file could not be written; the drawing and the last run are then untouched.
bool StartChainIn(const WorkFolder& work, const std::u16string& toolDir, const PlanePoint& m1,
                  const PlanePoint& m2, const PlanePoint& onLine,
                  const std::u16string& settingsFile, LastRun& last) {
    const HostState state = work.LoadState();
    const std::u16string datPath = toolDir + u"/kz37.dat";
    std::vector<std::u16string> dat;
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
    const std::u16string source = settingsFile.empty() ? datPath : settingsFile;
    // Below 22 lines some options would be missing, so the defaults replace the whole file. With
    // 22 to 30 lines it is kept, and StartChain pads it.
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
        // Reading the drawing back counts its runs; the one just appended is the last, counted
        // from 0.
        last.run = static_cast<int32_t>(ReadDrawing(drawing).runs.size()) - 1;
    }
    work.SaveLastRun(last);
    return true;
}

} // namespace kzhost
