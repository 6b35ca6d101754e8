// RunGaibuProc and its steps: the new dimension beyond the lower or upper end of the chain, its
// extension lines, dimension line, value text and end markers, sent to the host; and
// RunFirstDimProc, kz37's first dimension of a chain, on the same steps.
#include "app/Unit1.h"

#include "app/DialogInputs.h"
#include "app/Messages.h"
#include "platform/TextFile.h"
#include "util/ExtendedTrig.h"
#include "util/MyFunc.h"

#include <cmath>
#include <numbers>

namespace {

// Computed reals closer than this count as equal.
constexpr double kTolerance = 1e-10;
// The text angle may overshoot 90 by rounding and still read upward.
constexpr double kUprightLimit = 90.0000000001;

// The host's dimension attribute: bit value 4 of S_Attr, sent as the line "z3", which marks the
// next entity as part of a dimension. Attribute bits hold for one entity only: a "z" line sets its
// bit, and the entity after it takes the bits and clears them, as the reader does with w_Attr.
// S_Attr keeps no record of what it sent and is never left out as a repeat, so each line and
// marker of a dimension is preceded by its own.
constexpr int32_t kDimensionAttribute = 4;

// The exact pi, where util's geometry has the short 3.14159265358979: these radians only make
// the directions of arrow strokes, overshoots and the value text out of the dialog's angles.
// util turns points and measures directions as the host does, with the short pi that the chains
// stored with kz37 were computed with (straight up measures 90.00000000000009 there). With the
// exact pi a text along the y axis gets the direction (6.12323399573677E-16, 10), the digits the
// tools have always answered; the short one would write 1.61554457443259E-14 instead.
double Radians(double degrees) noexcept {
    return degrees * std::numbers::pi / 180.0;
}

// Cosine and sine of an angle in degrees. Not the C library's: those differ between the targets
// in the last digits written.
double CosDegrees(double degrees) noexcept {
    return static_cast<double>(ExtendedCos(Radians(degrees)));
}

double SinDegrees(double degrees) noexcept {
    return static_cast<double>(ExtendedSin(Radians(degrees)));
}

PlanePoint Rotated(const PlanePoint& point, const PlanePoint& centre, double angle) noexcept {
    PlanePoint turned;
    RotatePoint(point.x, point.y, centre.x, centre.y, angle, turned.x, turned.y);
    return turned;
}

PlanePoint Along(const PlanePoint& from, double length, double angleDegrees) noexcept {
    return {from.x + length * CosDegrees(angleDegrees), from.y + length * SinDegrees(angleDegrees)};
}

// The length a marker takes up along the dimension line, paper mm at magnification 1.
double MarkerExtent(int32_t choice, const RunInputs& in) noexcept {
    constexpr double kSmall = 1.25;
    constexpr double kLarge = 7.5;
    switch (choice) {
    case 0:
        return in.ArrowLength * CosDegrees(in.ArrowAngle);
    case 1:
    case 6:
    case 9:
    case 11:
        return kLarge;
    case 8:
    case 10:
        return std::numbers::sqrt2 * kSmall;
    default:
        return kSmall;
    }
}

} // namespace

std::u16string MakeDimText(double length, const DimTextOptions& options) {
    double value = options.Unit == 1 ? length / 1000.0 : length;
    value = RoundDecimals(options.Precision, options.Rounding, value);
    std::u16string number = options.Grouping ? FormatGrouped(options.Precision, value)
                                             : FormatFixed(options.Precision, value);
    if (options.ZeroDisplay == 0) number = TrimTrailingZeros(number);
    if (options.FullWidth) number = ToFullWidth(number);
    std::u16string text = FirstLine(options.Prefix) + number;
    if (options.UnitText) text += options.Unit == 1 ? u"ｍ" : u"mm";
    return text + FirstLine(options.Suffix);
}

std::u16string FirstLine(const std::u16string& text) {
    return text.substr(0, text.find_first_of(u"\r\n"));
}

double TForm1::CurrentScale() const noexcept {
    if (!JG) return psc;
    const int32_t group = JG->CurLGrp;
    return group >= 0 && group < 16 ? JG->LGrpScale[static_cast<size_t>(group)] : JG->LGrpScale[0];
}

// Divided first, then multiplied, so that equal scales give the stored values back exactly.
void TForm1::PreviousChainInCurrentUnits(double scale, PlanePoint& a0, PlanePoint& b0,
                                         PlanePoint& c0) const {
    a0 = {p1x / psc * scale, p1y / psc * scale};
    b0 = {p2x / psc * scale, p2y / psc * scale};
    c0 = {p3x / psc * scale, p3y / psc * scale};
}

void TForm1::OrderChainEnds(double axisAngle, PlanePoint& a0, PlanePoint& b0) noexcept {
    const PlanePoint turned = Rotated(b0, a0, -axisAngle);
    if (a0.y > turned.y) std::swap(a0, b0);
}

ChainSide TForm1::SideOfChain(double axisAngle, const PlanePoint& a0, const PlanePoint& b0,
                              const PlanePoint& picked) noexcept {
    const PlanePoint pickedInFrame = Rotated(picked, a0, -axisAngle);
    const PlanePoint upperInFrame = Rotated(b0, a0, -axisAngle);
    if (a0.y - kTolerance > pickedInFrame.y) return ChainSide::Below;
    if (upperInFrame.y + kTolerance < pickedInFrame.y) return ChainSide::Above;
    return ChainSide::Inside;
}

void TForm1::StoreChain(const NewDimension& dimension) noexcept {
    p1x = dimension.Chain1.x;
    p1y = dimension.Chain1.y;
    p2x = dimension.Chain2.x;
    p2y = dimension.Chain2.y;
    p3x = dimension.Chain3.x;
    p3y = dimension.Chain3.y;
}

// The foot of the end's level on the chain's dimension line, worked out in the axis frame.
PlanePoint TForm1::DimLineEnd(double axisAngle, const PlanePoint& end,
                              const PlanePoint& c0) noexcept {
    const PlanePoint c0InFrame = Rotated(c0, end, -axisAngle);
    return Rotated({c0InFrame.x, end.y}, end, axisAngle);
}

void TForm1::SetStatus(const std::u16string& text) {
    LabelM.Caption = text;
    Host.RepaintLabel(LabelM);
}

void TForm1::SendCurrentAttributes() {
    JG->S_LGrp(JG->CurLGrp);
    JG->S_Lay(JG->CurLay);
    JG->S_Col(JG->CurCol, 0);
    JG->S_PCol(JG->CurCol, 0);
    JG->S_Ltp(JG->CurLtp, 0);
    JG->S_Wid(JG->CurWid);
    JG->S_Font(JG->CurFont);
}

// From a gap off the measured point to an overshoot beyond the dimension line, on the side where
// the dimension line lies.
void TForm1::SendExtLine(const PlanePoint& measured, const PlanePoint& c0, double axisAngle,
                         double pointGap, double extOvershoot) {
    const PlanePoint c0InFrame = Rotated(c0, measured, -axisAngle);
    const double side = c0InFrame.x >= measured.x ? 1.0 : -1.0;
    const PlanePoint start =
        Rotated({measured.x + side * pointGap, measured.y}, measured, axisAngle);
    const PlanePoint end =
        Rotated({c0InFrame.x + side * extOvershoot, measured.y}, measured, axisAngle);
    JG->S_Attr(kDimensionAttribute);
    JG->S_Line(start.x, start.y, end.x, end.y);
}

void TForm1::SendDimValue(const NewDimension& dimension) {
    const RunInputs& in = dimension.In;
    const PlanePoint& da = dimension.Da;
    const PlanePoint& db = dimension.Db;
    // The text type and its sizes (paper mm) and colour: a numbered type, or the free type.
    int32_t textType = 0;
    double charWidth = 0.0, charHeight = 0.0, charSpacing = 0.0;
    int32_t textColor = 0;
    auto useType = [&](int32_t number) {
        const TJwwMojisyu& type = JG->Mojisyu[static_cast<size_t>(number)];
        textType = number;
        charWidth = type.mw;
        charHeight = type.mh;
        charSpacing = type.md;
        textColor = type.col;
    };
    if (in.TextType >= 1 && in.TextType <= 10) {
        useType(in.TextType);
    } else if (JG->CurMjs == 0) {
        textType = 0;
        charWidth = JG->CurMjsW;
        charHeight = JG->CurMjsH;
        charSpacing = JG->CurMjsD;
        textColor = JG->CurMjsC;
    } else {
        useType(JG->CurMjs >= 1 && JG->CurMjs <= 10 ? JG->CurMjs : 1);
    }

    const std::u16string text = DimValueText(dimension);
    const double drawnWidth = TextDrawWidth(text, charWidth, charSpacing);

    // Along the dimension line, turned so that it never reads upside down.
    double angle = NormalizeAngle(dimension.AxisAngle + 90.0);
    if (angle >= 180.0) angle -= 180.0;
    if (angle > kUprightLimit) angle += 180.0;

    // Centred on the dimension line's midpoint, the text gap off the line on its upper side.
    double offsetX = 0.0, offsetY = 0.0;
    RotatePoint(-drawnWidth * dimension.Scale / 2.0, in.TextGap, 0.0, 0.0, angle, offsetX, offsetY);
    const double startX = (da.x + db.x) / 2.0 + offsetX;
    const double startY = (da.y + db.y) / 2.0 + offsetY;
    const double dirX = 10.0 * CosDegrees(angle);
    const double dirY = 10.0 * SinDegrees(angle);

    if (in.DimEntity) {
        JG->S_Mjs(textType, charWidth, charHeight, charSpacing, textColor, 0);
        JG->S_Dim(da.x, da.y, db.x, db.y, startX, startY, dirX, dirY, text);
    } else {
        JG->S_Attr(kDimensionAttribute);
        JG->S_Line(da.x, da.y, db.x, db.y);
        JG->S_Mjs(textType, charWidth, charHeight, charSpacing, textColor, 0);
        JG->S_Mbs(0);
        JG->S_Attr(kDimensionAttribute);
        JG->S_Text(2, startX, startY, dirX, dirY, text);
    }
}

void TForm1::SendMarkerAt(const PlanePoint& at, double angle, int32_t choice, bool reversed,
                          double scale, const RunInputs& in) {
    if (reversed && in.ReverseOvershoot > kTolerance) {
        const PlanePoint beyond = Along(at, in.ReverseOvershoot, angle + 180.0);
        JG->S_Attr(kDimensionAttribute);
        JG->S_Line(at.x, at.y, beyond.x, beyond.y);
    }
    if (choice == 0) {
        const double strokeLength = in.ArrowLength * scale;
        for (const double turn : {in.ArrowAngle, -in.ArrowAngle}) {
            const PlanePoint tail = Along(at, strokeLength, angle + 180.0 + turn);
            JG->S_Attr(kDimensionAttribute);
            JG->S_Line(at.x, at.y, tail.x, tail.y);
        }
    } else {
        JG->S_Attr(kDimensionAttribute);
        JG->S_Mark(at.x, at.y, in.Magnification, angle, choice);
    }
}

void TForm1::SendEndMarks(const PlanePoint& da, const PlanePoint& db, double scale,
                          const RunInputs& in) {
    // A point marker grows with the magnification; a line arrow keeps its length.
    auto extent = [&](int32_t choice) {
        const double paperLength = MarkerExtent(choice, in);
        return (choice > 0 ? paperLength * in.Magnification : paperLength) * scale;
    };
    // Markers that do not fit between the ends turn round and point inward from outside.
    const bool reversed =
        extent(in.StartMarker) + extent(in.EndMarker) > Distance(da.x, da.y, db.x, db.y);
    const double turn = reversed ? 180.0 : 0.0;

    double startAngle = PointAngleDeg(da.x - db.x, da.y - db.y) + turn;
    if (startAngle >= 360.0) startAngle -= 360.0;
    SendMarkerAt(da, startAngle, in.StartMarker, reversed, scale, in);

    double endAngle = PointAngleDeg(db.x - da.x, db.y - da.y) + turn;
    if (endAngle >= 360.0) endAngle -= 360.0;
    // Once more between the two ends, although the end's own marker is preceded by one as well:
    // the host only sets the bit again, so nothing drawn changes, and the answer keeps the lines
    // the host has always been sent.
    JG->S_Attr(kDimensionAttribute);
    SendMarkerAt(db, endAngle, in.EndMarker, reversed, scale, in);
}

bool TForm1::PickedPointsHandedOver() const noexcept {
    for (int32_t n = 1; n <= Tool.PointsNeeded; ++n) {
        const auto index = static_cast<size_t>(n);
        if (!JG || JG->IPoints.size() <= index || !JG->IPoints[index].flg) return false;
    }
    return true;
}

PlanePoint TForm1::PickedPoint(size_t n) const noexcept {
    if (!JG || JG->IPoints.size() <= n) return {};
    return {JG->IPoints[n].x, JG->IPoints[n].y};
}

// Huge but valid inputs (a gap of 1e308 mm, a scale of 1e306) overflow only in products and sums,
// and the writer marks its buffer when it is given such a number (t_MemNonFinite); an input that
// is already not finite counts even where no command takes it.
bool TForm1::InputsOverflowed(const RunInputs& in,
                              std::initializer_list<PlanePoint> points) noexcept {
    bool overflowed = false;
    for (const double v : {in.TextGap, in.PointGap, in.ExtOvershoot, in.ReverseOvershoot})
        overflowed = overflowed || !std::isfinite(v);
    for (const PlanePoint& p : points)
        overflowed = overflowed || !std::isfinite(p.x) || !std::isfinite(p.y);
    return overflowed;
}

bool TForm1::FinishAnswer(bool overflowed) {
    // The host's own text type again for whatever it draws next.
    JG->S_Mjs(JG->CurMjs, JG->CurMjsW, JG->CurMjsH, JG->CurMjsD, JG->CurMjsC, 0);
    if (overflowed || JG->t_MemNonFinite) {
        Host.ShowConfirmation(kOverflowMessage);
        return false;
    }

    SetStatus(kWritingStatus);
    return true;
}

void TForm1::MeasureBetween(NewDimension& dimension, const PlanePoint& onLine) noexcept {
    dimension.OnLine = onLine;
    dimension.Da = DimLineEnd(dimension.AxisAngle, dimension.LowerEnd, onLine);
    dimension.Db = DimLineEnd(dimension.AxisAngle, dimension.UpperEnd, onLine);
    if (Distance(dimension.Da.x, dimension.Da.y, dimension.Db.x, dimension.Db.y) < kTolerance)
        dimension.Refusal = DimRefusal::ZeroLength;
}

NewDimension TForm1::ExtensionOfChain() const {
    NewDimension dimension;
    // Without a stored scale there is no chain to extend (and nothing to divide by).
    if (!JG || psc <= 0) {
        dimension.Refusal = DimRefusal::NoChain;
        return dimension;
    }

    // The dialog's values and the previous chain, in drawing units of the current scale: a0 and
    // b0 the chain's ends, c0 a point on its dimension line.
    dimension.AxisAngle = JG->Jikukaku;
    dimension.Scale = CurrentScale();
    dimension.In = ReadRunInputs(*this, dimension.Scale);
    PlanePoint a0, b0, c0;
    PreviousChainInCurrentUnits(dimension.Scale, a0, b0, c0);
    dimension.Overflowed = InputsOverflowed(dimension.In, {a0, b0, c0});

    // From here on a0 is the lower end, b0 the upper one.
    OrderChainEnds(dimension.AxisAngle, a0, b0);

    // The chain grows outward only: a point within it, its ends included, is refused.
    const PlanePoint picked = PickedPoint(1);
    const ChainSide side = SideOfChain(dimension.AxisAngle, a0, b0, picked);
    if (side == ChainSide::Inside) {
        dimension.Refusal = DimRefusal::Inside;
        return dimension;
    }
    const bool below = side == ChainSide::Below;
    dimension.Place = below ? DimPlace::Below : DimPlace::Above;
    dimension.LowerEnd = below ? picked : b0;
    dimension.UpperEnd = below ? a0 : picked;
    dimension.Chain1 = below ? picked : a0;
    dimension.Chain2 = below ? b0 : picked;
    dimension.Chain3 = c0;
    MeasureBetween(dimension, c0);

    // The shared end already carries the previous chain's extension line unless the axis
    // angle has turned since.
    const bool sameAngle = std::fabs(NormalizeAngle(dimension.AxisAngle - pjk)) <= kTolerance;
    dimension.LowerExtLine = !(sameAngle && !below);
    dimension.UpperExtLine = !(sameAngle && below);
    return dimension;
}

// The two measured points, lower first along the axis frame's y direction, with the dimension
// line through the third point, drawn the way kz38 draws each dimension it adds; the chain is
// stored as picked (kz38 orders the ends itself).
NewDimension TForm1::FirstDimension() const {
    NewDimension dimension;
    if (!JG || !PickedPointsHandedOver()) {
        dimension.Refusal = DimRefusal::MissingPoints;
        return dimension;
    }
    dimension.AxisAngle = JG->Jikukaku;
    dimension.Scale = CurrentScale();
    dimension.In = ReadRunInputs(*this, dimension.Scale);
    const PlanePoint first = PickedPoint(1);
    const PlanePoint second = PickedPoint(2);
    const PlanePoint onLine = PickedPoint(3);
    dimension.Overflowed = InputsOverflowed(dimension.In, {first, second, onLine});

    dimension.LowerEnd = first;
    dimension.UpperEnd = second;
    OrderChainEnds(dimension.AxisAngle, dimension.LowerEnd, dimension.UpperEnd);
    dimension.Chain1 = first;
    dimension.Chain2 = second;
    dimension.Chain3 = onLine;
    // Points level along the axis measure nothing.
    MeasureBetween(dimension, onLine);
    return dimension;
}

bool TForm1::ShowRefusal(const NewDimension& dimension) {
    switch (dimension.Refusal) {
    case DimRefusal::None:
        return false;
    case DimRefusal::NoChain:
        Host.ShowConfirmation(kNoChainMessage);
        break;
    case DimRefusal::MissingPoints:
        Host.ShowConfirmation(Tool.MissingPointsMessage);
        break;
    case DimRefusal::Inside:
        Host.ShowConfirmation(kInsideMessage);
        break;
    case DimRefusal::ZeroLength:
        Host.ShowConfirmation(kZeroLengthMessage);
        break;
    }
    return true;
}

bool TForm1::SendDimension(const NewDimension& dimension) {
    SetStatus(kWorkingStatus);
    SendCurrentAttributes();
    const RunInputs& in = dimension.In;
    if (dimension.LowerExtLine)
        SendExtLine(dimension.LowerEnd, dimension.OnLine, dimension.AxisAngle, in.PointGap,
                    in.ExtOvershoot);
    if (dimension.UpperExtLine)
        SendExtLine(dimension.UpperEnd, dimension.OnLine, dimension.AxisAngle, in.PointGap,
                    in.ExtOvershoot);
    SendDimValue(dimension);
    SendEndMarks(dimension.Da, dimension.Db, dimension.Scale, in);
    return FinishAnswer(dimension.Overflowed);
}

// The settings file is saved after every run, a refused one with the chain as loaded, but for
// one without a scale line: the file then stays as the sibling tool or an earlier run left it.
RunOutcome TForm1::RunGaibuProc() {
    if (!JG) return {};
    const NewDimension dimension = ExtensionOfChain();
    if (ShowRefusal(dimension))
        return dimension.Refusal == DimRefusal::NoChain ? RunOutcome{} : OptionsOnly();
    // No answer rather than a wrong one; nothing was drawn, so the chain stays as loaded.
    if (!SendDimension(dimension)) return OptionsOnly();
    StoreChain(dimension);
    return Drawn();
}

// Every refusal leaves both files as they were: nothing is answered and the settings file is not
// saved. Only a chain the host will draw is stored, and SaveRunFiles writes it with the answer or
// neither.
RunOutcome TForm1::RunFirstDimProc() {
    if (!JG) return {};
    const NewDimension dimension = FirstDimension();
    if (ShowRefusal(dimension) || !SendDimension(dimension)) return {};
    StoreChain(dimension);
    return Drawn();
}

std::u16string DimValueText(const NewDimension& dimension) {
    const PlanePoint& da = dimension.Da;
    const PlanePoint& db = dimension.Db;
    return MakeDimText(Distance(da.x, da.y, db.x, db.y), dimension.In);
}

std::u16string TForm1::PreviewText() const {
    if (!JG) return {};
    if (const DialogInput* failed = FirstFailedOkCheck(*this)) return failed->check.message;
    const NewDimension dimension = (this->*Tool.Plan)();
    switch (dimension.Refusal) {
    case DimRefusal::None:
        break;
    case DimRefusal::NoChain:
        return kNoChainMessage;
    case DimRefusal::MissingPoints:
        return Tool.MissingPointsMessage;
    case DimRefusal::Inside:
        return kInsidePreview;
    case DimRefusal::ZeroLength:
        return kZeroLengthMessage;
    }
    if (dimension.Overflowed) return kOverflowMessage;
    const char16_t* place = dimension.Place == DimPlace::Below   ? kBelowPreview
                            : dimension.Place == DimPlace::Above ? kAbovePreview
                                                                 : kFirstPreview;
    return place + (u"「" + DimValueText(dimension) + u"」");
}

void TForm1::InputChange() {
    LabelPreview.Caption = PreviewText();
}
