// The run: whole command sequences of the new dimension (extension lines, dimension line and
// value, end markers), its refusals, the value text and the text angle.
#include "AppFixture.h"

#include "app/Messages.h"

#include "util/MyFunc.h"

#include <cmath>
#include <limits>
#include <numbers>

using Kind = RecordingHost::Kind;

// A form whose exchange data is set up in memory by FillExchangeData (scale 100, axis angle 0,
// text type 3 current), and the previous chain (0,0)-(0,1000) through
// (1500,500) stored at scale 100 and angle 0.
class Run : public FormFixture {
  protected:
    void SetUp() override {
        FormFixture::SetUp();
        NewForm();
    }

    // A fresh form and exchange data as above, for each case of a table.
    void NewForm() {
        host.Clear();
        form = std::make_unique<TForm1>(host);
        TForm1& f = *form;
        f.ExeDir = folder.Dir();
        f.DatFile = folder.Dir() + u"kz37.dat";
        f.JG = std::make_unique<TJGdata>();
        FillExchangeData(*f.JG);
        f.ComboBox3.Items.assign(11, u"entry");
        f.ComboBox3.SetItemIndex(0);
        SetChain(100, 0, {0, 0}, {0, 1000}, {1500, 500});
        Pick({0, 2500});
    }

    void SetChain(double scale, double angle, PlanePoint p1, PlanePoint p2, PlanePoint p3) {
        TForm1& f = *form;
        f.psc = scale;
        f.pjk = angle;
        f.p1x = p1.x;
        f.p1y = p1.y;
        f.p2x = p2.x;
        f.p2y = p2.y;
        f.p3x = p3.x;
        f.p3y = p3.y;
    }
    void Pick(PlanePoint p) { form->JG->IPoints[1] = {true, p.x, p.y, 0}; }

    // Runs and returns the lines after the attribute commands (checked here); what the run
    // decided is kept in `outcome`.
    std::vector<std::u16string> RunAndTakeEntityLines() {
        form->JG->S_Init();
        outcome = form->RunGaibuProc();
        return EntityLinesSent(*form->JG);
    }
    RunOutcome outcome;

    // The one "cs" line (the value text) among the lines.
    static std::u16string TextLine(const std::vector<std::u16string>& lines) {
        for (const auto& line : lines)
            if (line.rfind(u"cs ", 0) == 0) return line;
        return {};
    }
};

struct RunCase {
    const char* name; // letters and digits only: it names the test
    double axisAngle;
    double storedScale;
    PlanePoint p1, p2, p3, picked;
    void (*dialog)(TForm1&);
    std::vector<std::u16string> lines; // after the current attributes
    PlanePoint new1, new2, new3;       // the stored chain afterwards
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

// Scale 100, the default point gap and extension overshoot of 2 mm, text gap 0.5 mm, arrows 3 mm
// at 15°, reverse overshoot 2 mm, unless the case sets the dialog otherwise.
const RunCase kRunCases[] = {
    {"Above",
     0,
     100,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {0, 2500},
     nullptr,
     {u"z3", u"200 2500 1700 2500", u"z3", u"1500 1000 1500 2500", u"cn3", u"cc0", u"z3",
      u"cs 1450 1400 0 10 \"1500", u"z3", u"1500 1000 1422.354286469244 1289.7777478867206", u"z3",
      u"1500 1000 1577.6457135307562 1289.7777478867206", u"z3", u"z3",
      u"1500 2500 1577.645713530756 2210.2222521132794", u"z3",
      u"1500 2500 1422.3542864692438 2210.2222521132794"},
     {0, 0},
     {0, 2500},
     {1500, 500}},
    {"BelowWithTheEndsStoredTheOtherWayRound",
     0,
     100,
     {0, 1000},
     {0, 0},
     {1500, 500},
     {0, -800},
     nullptr,
     {u"z3", u"200 -800 1700 -800", u"z3", u"1500 -800 1500 0", u"cn3", u"cc0", u"z3",
      u"cs 1450 -662.5 0 10 \"800", u"z3", u"1500 -800 1422.354286469244 -510.22225211327947",
      u"z3", u"1500 -800 1577.6457135307562 -510.2222521132795", u"z3", u"z3",
      u"1500 0 1577.645713530756 -289.77774788672053", u"z3",
      u"1500 0 1422.3542864692438 -289.7777478867205"},
     {0, -800},
     {0, 1000},
     {1500, 500}},
    {"StoredAtScale50DrawnAt100",
     0,
     50,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {0, 2500},
     nullptr,
     {u"z3",
      u"200 2500 3200 2500",
      u"z3",
      u"3000 2000 3000 2500",
      u"cn3",
      u"cc0",
      u"z3",
      u"cs 2950 1987.5 0 10 \"500",
      u"z3",
      u"3000 2000 3000 1800",
      u"z3",
      u"3000 2000 3077.645713530756 1710.2222521132794",
      u"z3",
      u"3000 2000 2922.354286469244 1710.2222521132794",
      u"z3",
      u"z3",
      u"3000 2500 3000 2700",
      u"z3",
      u"3000 2500 2922.354286469244 2789.7777478867206",
      u"z3",
      u"3000 2500 3077.6457135307564 2789.7777478867206"},
     {0, 0},
     {0, 2500},
     {3000, 1000}},
    {"AxisAngle30SendsBothExtensionLinesTheLowerFirst",
     30,
     100,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {0, 2500},
     nullptr,
     {u"z3", u"173.20508075688775 1100 1081.698729810778 1624.519052838329", u"z3",
      u"173.20508075688775 2600 432.1796769724492 2749.519052838329", u"z3",
      u"908.4936490538904 1524.519052838329 258.9745962155615 2649.519052838329", u"cn3", u"cc0",
      u"z3",
      u"cs 277.03539282394786 2718.236835487436 5.000000000000001 -8.660254037844386 \"1299.038",
      u"z3", u"908.4936490538904 1524.519052838329 696.361614697926 1736.651087194293", u"z3",
      u"908.4936490538904 1524.519052838329 830.8479355231343 1814.2968007250495", u"z3", u"z3",
      u"258.9745962155615 2649.519052838329 471.1066305715257 2437.387018482365", u"z3",
      u"258.9745962155615 2649.519052838329 336.6203097463176 2359.7413049516085"},
     {0, 0},
     {0, 2500},
     {1500, 500}},
    {"DimensionLineOnTheOtherSide",
     0,
     100,
     {0, 0},
     {0, 1000},
     {-1500, 500},
     {0, 2500},
     nullptr,
     {u"z3", u"-200 2500 -1700 2500", u"z3", u"-1500 1000 -1500 2500", u"cn3", u"cc0", u"z3",
      u"cs -1550 1400 0 10 \"1500", u"z3", u"-1500 1000 -1577.645713530756 1289.7777478867206",
      u"z3", u"-1500 1000 -1422.3542864692438 1289.7777478867206", u"z3", u"z3",
      u"-1500 2500 -1422.354286469244 2210.2222521132794", u"z3",
      u"-1500 2500 -1577.6457135307562 2210.2222521132794"},
     {0, 0},
     {0, 2500},
     {-1500, 500}},
    {"PickedPointOffTheChainsLine",
     0,
     100,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {400, 2500},
     nullptr,
     {u"z3", u"600 2500 1700 2500", u"z3", u"1500 1000 1500 2500", u"cn3", u"cc0", u"z3",
      u"cs 1450 1400 0 10 \"1500", u"z3", u"1500 1000 1422.354286469244 1289.7777478867206", u"z3",
      u"1500 1000 1577.6457135307562 1289.7777478867206", u"z3", u"z3",
      u"1500 2500 1577.645713530756 2210.2222521132794", u"z3",
      u"1500 2500 1422.3542864692438 2210.2222521132794"},
     {0, 0},
     {400, 2500},
     {1500, 500}},
    {"AxisAngle360CountsAsUnchanged",
     360,
     100,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {0, 2500},
     nullptr,
     {u"z3", u"200 2500 1700.0000000000005 2499.9999999999995", u"z3",
      u"1500.0000000000002 999.9999999999997 1500.0000000000005 2499.9999999999995", u"cn3", u"cc0",
      u"z3", u"cs 1450.0000000000005 1399.9999999999995 0 10 \"1500", u"z3",
      u"1500.0000000000002 999.9999999999997 1422.3542864692442 1289.7777478867201", u"z3",
      u"1500.0000000000002 999.9999999999997 1577.6457135307564 1289.7777478867201", u"z3", u"z3",
      u"1500.0000000000005 2499.9999999999995 1577.6457135307564 2210.222252113279", u"z3",
      u"1500.0000000000005 2499.9999999999995 1422.3542864692442 2210.222252113279"},
     {0, 0},
     {0, 2500},
     {1500, 500}},
    {"NoGapAtTheMeasuredPoint",
     0,
     100,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {0, 2500},
     [](TForm1& f) { f.Edit5.Text = u"0"; },
     {u"z3", u"0 2500 1700 2500", u"z3", u"1500 1000 1500 2500", u"cn3", u"cc0", u"z3",
      u"cs 1450 1400 0 10 \"1500", u"z3", u"1500 1000 1422.354286469244 1289.7777478867206", u"z3",
      u"1500 1000 1577.6457135307562 1289.7777478867206", u"z3", u"z3",
      u"1500 2500 1577.645713530756 2210.2222521132794", u"z3",
      u"1500 2500 1422.3542864692438 2210.2222521132794"},
     {0, 0},
     {0, 2500},
     {1500, 500}},
    {"OneDimensionEntity",
     0,
     100,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {0, 2500},
     [](TForm1& f) { f.CheckBox4.Checked = true; },
     {u"z3", u"200 2500 1700 2500", u"cn3", u"msg", u"1500 1000 1500 2500",
      u"cs 1450 1400 0 10 \"1500", u"z3", u"1500 1000 1422.354286469244 1289.7777478867206", u"z3",
      u"1500 1000 1577.6457135307562 1289.7777478867206", u"z3", u"z3",
      u"1500 2500 1577.645713530756 2210.2222521132794", u"z3",
      u"1500 2500 1422.3542864692438 2210.2222521132794"},
     {0, 0},
     {0, 2500},
     {1500, 500}},
    {"TrianglesFittingExactly",
     0,
     100,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {0, 2500},
     [](TForm1& f) {
         f.ComboBox1.SetItemIndex(1);
         f.ComboBox2.SetItemIndex(1);
     },
     {u"z3", u"200 2500 1700 2500", u"z3", u"1500 1000 1500 2500", u"cn3", u"cc0", u"z3",
      u"cs 1450 1400 0 10 \"1500", u"z3", u"pt 1500 1000 1 270 1", u"z3", u"z3",
      u"pt 1500 2500 1 90 1"},
     {0, 0},
     {0, 2500},
     {1500, 500}},
    {"TrianglesReversedJustBelowTheirSum",
     0,
     100,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {0, 2499.99},
     [](TForm1& f) {
         f.ComboBox1.SetItemIndex(1);
         f.ComboBox2.SetItemIndex(1);
     },
     {u"z3", u"200 2499.99 1700 2499.99", u"z3", u"1500 1000 1500 2499.99", u"cn3", u"cc0", u"z3",
      u"cs 1450 1137.495 0 10 \"1499.99", u"z3", u"1500 1000 1500 800", u"z3",
      u"pt 1500 1000 1 90 1", u"z3", u"z3", u"1500 2499.99 1500 2699.99", u"z3",
      u"pt 1500 2499.99 1 270 1"},
     {0, 0},
     {0, 2499.99},
     {1500, 500}},
    {"SquaresAtMagnification2FittingExactly",
     0,
     100,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {0, 1500},
     [](TForm1& f) {
         f.ComboBox1.SetItemIndex(2);
         f.ComboBox2.SetItemIndex(2);
         f.Edit1.Text = u"2";
     },
     {u"z3", u"200 1500 1700 1500", u"z3", u"1500 1000 1500 1500", u"cn3", u"cc0", u"z3",
      u"cs 1450 987.5 0 10 \"500", u"z3", u"pt 1500 1000 2 270 2", u"z3", u"z3",
      u"pt 1500 1500 2 90 2"},
     {0, 0},
     {0, 1500},
     {1500, 500}},
    {"LineArrowAndDot",
     0,
     100,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {0, 2500},
     [](TForm1& f) { f.ComboBox2.SetItemIndex(7); },
     {u"z3", u"200 2500 1700 2500", u"z3", u"1500 1000 1500 2500", u"cn3", u"cc0", u"z3",
      u"cs 1450 1400 0 10 \"1500", u"z3", u"1500 1000 1422.354286469244 1289.7777478867206", u"z3",
      u"1500 1000 1577.6457135307562 1289.7777478867206", u"z3", u"z3", u"pt 1500 2500 1 90 7"},
     {0, 0},
     {0, 2500},
     {1500, 500}},
    {"LineArrowsReversedWithOvershoot",
     0,
     100,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {0, 1500},
     nullptr,
     {u"z3",
      u"200 1500 1700 1500",
      u"z3",
      u"1500 1000 1500 1500",
      u"cn3",
      u"cc0",
      u"z3",
      u"cs 1450 987.5 0 10 \"500",
      u"z3",
      u"1500 1000 1500 800",
      u"z3",
      u"1500 1000 1577.645713530756 710.2222521132794",
      u"z3",
      u"1500 1000 1422.3542864692438 710.2222521132795",
      u"z3",
      u"z3",
      u"1500 1500 1500 1700",
      u"z3",
      u"1500 1500 1422.354286469244 1789.7777478867206",
      u"z3",
      u"1500 1500 1577.6457135307562 1789.7777478867206"},
     {0, 0},
     {0, 1500},
     {1500, 500}},
    {"LineArrowsReversedWithoutOvershoot",
     0,
     100,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {0, 1500},
     [](TForm1& f) { f.Edit9.Text = u"0"; },
     {u"z3", u"200 1500 1700 1500", u"z3", u"1500 1000 1500 1500", u"cn3", u"cc0", u"z3",
      u"cs 1450 987.5 0 10 \"500", u"z3", u"1500 1000 1577.645713530756 710.2222521132794", u"z3",
      u"1500 1000 1422.3542864692438 710.2222521132795", u"z3", u"z3",
      u"1500 1500 1422.354286469244 1789.7777478867206", u"z3",
      u"1500 1500 1577.6457135307562 1789.7777478867206"},
     {0, 0},
     {0, 1500},
     {1500, 500}},
    {"TriangleCode11AndADash",
     0,
     100,
     {0, 0},
     {0, 1000},
     {1500, 500},
     {0, 1500},
     [](TForm1& f) {
         f.ComboBox1.SetItemIndex(11);
         f.ComboBox2.SetItemIndex(10);
     },
     {u"z3", u"200 1500 1700 1500", u"z3", u"1500 1000 1500 1500", u"cn3", u"cc0", u"z3",
      u"cs 1450 987.5 0 10 \"500", u"z3", u"1500 1000 1500 800", u"z3", u"pt 1500 1000 1 90 11",
      u"z3", u"z3", u"1500 1500 1500 1700", u"z3", u"pt 1500 1500 1 270 10"},
     {0, 0},
     {0, 1500},
     {1500, 500}},
};

class RunSequence : public Run, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunSequence, SendsTheWholeCommandSequenceAndExtendsTheChain) {
    const RunCase& c = GetParam();
    form->JG->Jikukaku = c.axisAngle;
    SetChain(c.storedScale, 0, c.p1, c.p2, c.p3);
    Pick(c.picked);
    if (c.dialog) c.dialog(*form);
    ExpectCommandLines(RunAndTakeEntityLines(), c.lines);
    const TForm1& f = *form;
    EXPECT_NEAR(f.p1x, c.new1.x, 1e-9);
    EXPECT_NEAR(f.p1y, c.new1.y, 1e-9);
    EXPECT_NEAR(f.p2x, c.new2.x, 1e-9);
    EXPECT_NEAR(f.p2y, c.new2.y, 1e-9);
    EXPECT_NEAR(f.p3x, c.new3.x, 1e-9);
    EXPECT_NEAR(f.p3y, c.new3.y, 1e-9);
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(outcome.Answer);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunSequence, ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                             return std::string(info.param.name);
                         });

// The answer file holds exactly the buffer; the status line says what happens as it happens.
TEST_F(Run, WritesTheAnswerAndShowsProgressOnTheStatusLine) {
    form->JG->S_Init();
    EXPECT_TRUE(form->SaveRunFiles(form->RunGaibuProc()));
    EXPECT_EQ(ReadBytes(HostFile()), form->JG->BuildTempBytes());
    EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{{Kind::Repaint, kWorkingStatus},
                                                              {Kind::Repaint, kWritingStatus}}));
    EXPECT_EQ(form->LabelM.Caption, kWritingStatus);
}

// Within the chain, its ends included, whichever way round the ends were stored.
TEST_F(Run, RefusesAPointWithinTheChain) {
    const struct {
        PlanePoint p1, p2, picked;
    } cases[] = {{{0, 0}, {0, 1000}, {0, 500}},  {{0, 0}, {0, 1000}, {0, 1000}},
                 {{0, 0}, {0, 1000}, {0, 0}},    {{0, 0}, {0, 1000}, {0, 1000 + 5e-11}},
                 {{0, 1000}, {0, 0}, {-300, 0}}, {{0, 0}, {0, 0}, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("picked (" + std::to_string(c.picked.x) + ", " + std::to_string(c.picked.y) +
                     ") against " + std::to_string(c.p1.y) + " to " + std::to_string(c.p2.y));
        NewForm();
        SetChain(100, 0, c.p1, c.p2, {1500, 500});
        Pick(c.picked);
        WriteBytes(HostFile(), "host");
        form->JG->S_Init();
        form->RunGaibuProc();
        EXPECT_EQ(host.Events,
                  (std::vector<RecordingHost::Event>{{Kind::Confirmation, kInsideMessage}}));
        EXPECT_EQ(form->JG->t_MemN, 0);
        EXPECT_EQ(ReadBytes(HostFile()), "host");
        EXPECT_TRUE(form->LabelM.Caption.empty());
        EXPECT_EQ(form->p1y, c.p1.y);
        EXPECT_EQ(form->p2y, c.p2.y);
    }
}

// Just beyond the tolerance the point is outside.
TEST_F(Run, PointJustBeyondAnEndIsOutside) {
    Pick({0, 1000 + 1e-9});
    const auto lines = RunAndTakeEntityLines();
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_NEAR(form->p2y, 1000 + 1e-9, 1e-12);
}

// A dimension line far from the chain makes both ends round to the same point: nothing is
// drawn, and the settings file keeps the chain as it was loaded, in its own scale.
TEST_F(Run, RefusesADimensionOfZeroLengthAndKeepsTheLoadedChain) {
    form->DatFile = folder.Dir() + u"kz37.dat";
    form->JG->Jikukaku = 30;
    SetChain(50, 30, {0, 0}, {0, 1000}, {1e20, 500});
    form->OpenDatFile(); // no file: only remembers the chain as loaded
    Pick({0, 2000.5});
    WriteBytes(HostFile(), "host");
    form->JG->S_Init();
    const RunOutcome refused = form->RunGaibuProc();
    EXPECT_EQ(host.Boxes(), (std::vector<std::u16string>{kZeroLengthMessage}));
    EXPECT_EQ(form->JG->t_MemN, 0);
    EXPECT_EQ(ReadBytes(HostFile()), "host");
    EXPECT_TRUE(form->LabelM.Caption.empty());

    form->SaveRunFiles(refused);
    const auto saved = FileLines(SettingsFile());
    ASSERT_EQ(saved.size(), 31u);
    EXPECT_EQ(std::vector<std::u16string>(saved.begin() + 22, saved.begin() + 25),
              (std::vector<std::u16string>{u"0", u"50", u"30"}));
    const double chain[] = {0, 0, 0, 1000, 1e20, 500};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(TextToReal(saved[25 + i]), chain[i]) << i;
}

// Inputs so large that a coordinate overflows: the run says so in the refusals' box instead of
// answering, and the settings file keeps the chain as loaded, in the frame it was loaded in.
TEST_F(Run, OverflowingDrawingIsRefusedWithItsMessageAndKeepsTheLoadedChain) {
    const struct {
        const char* what;
        double scale; // of every layer group and of the stored chain
        PlanePoint picked;
        platform::TEdit TForm1::*edit;
        const char16_t* text;
    } cases[] = {
        {"a gap of 1e308 paper mm", 100, {0, 2500}, &TForm1::Edit5, u"1e308"},
        {"an extension overshoot of 1e308 paper mm", 100, {0, 2500}, &TForm1::Edit6, u"1e308"},
        // A dimension of 1 is too short for its markers, which then turn outward.
        {"a reverse overshoot of 1e308 paper mm", 100, {0, 1001}, &TForm1::Edit9, u"1e308"},
        {"an arrow of 1000 paper mm at scale 1e306", 1e306, {0, 2500}, &TForm1::Edit7, u"1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewForm();
        form->JG->LGrpScale.fill(c.scale);
        SetChain(c.scale, 0, {0, 0}, {0, 1000}, {1500, 500});
        Pick(c.picked);
        ((*form).*c.edit).Text = c.text;
        form->DatFile = folder.Dir() + u"kz37.dat";
        std::filesystem::remove(SettingsFile());
        form->OpenDatFile(); // no file: only remembers the chain as loaded
        WriteBytes(HostFile(), "host");
        form->JG->S_Init();
        const RunOutcome refused = form->RunGaibuProc();
        EXPECT_EQ(host.Events,
                  (std::vector<RecordingHost::Event>{{Kind::Repaint, kWorkingStatus},
                                                     {Kind::Confirmation, kOverflowMessage}}));
        EXPECT_FALSE(refused.Answer);
        EXPECT_EQ(ReadBytes(HostFile()), "host");

        form->SaveRunFiles(refused);
        const auto saved = FileLines(SettingsFile());
        ASSERT_EQ(saved.size(), 31u);
        const double frameAndChain[] = {c.scale, 0, 0, 0, 0, 1000, 1500, 500};
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(TextToReal(saved[23 + i]), frameAndChain[i]) << "line " << 23 + i;
    }
}

// A command given a number that is not finite marks the buffer (t_MemNonFinite): the run then
// answers nothing, whatever the floating-point flags say, says why, and the chain stays as
// loaded.
TEST_F(Run, MarkedBufferWritesNoAnswerAndKeepsTheLoadedChain) {
    form->DatFile = folder.Dir() + u"kz37.dat";
    form->OpenDatFile(); // no file: only remembers the chain as loaded
    WriteBytes(HostFile(), "host");
    form->JG->S_Init();
    form->JG->S_Ten(std::numeric_limits<double>::infinity(), 0);
    const RunOutcome refused = form->RunGaibuProc();
    EXPECT_FALSE(refused.Answer);
    EXPECT_EQ(ReadBytes(HostFile()), "host");
    EXPECT_EQ(host.Boxes(), std::vector<std::u16string>{kOverflowMessage});
    form->SaveRunFiles(refused);
    const auto saved = FileLines(SettingsFile());
    ASSERT_EQ(saved.size(), 31u);
    const double chain[] = {0, 0, 0, 1000, 1500, 500};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(TextToReal(saved[25 + i]), chain[i]) << i;
}

TEST_F(Run, TextAngleReadsUpwardOrToTheRightAndSitsAboveTheLineMidpoint) {
    const struct {
        double axisAngle, textAngle;
    } cases[] = {{0, 90}, {10, 280}, {45, 315}, {90, 0}, {100, 10}, {180, 90}, {270, 0}, {300, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axisAngle);
        NewForm();
        // The first example's chain and point, turned with the drawing.
        auto turned = [&](PlanePoint p) {
            PlanePoint r;
            RotatePoint(p.x, p.y, 0, 0, c.axisAngle, r.x, r.y);
            return r;
        };
        form->JG->Jikukaku = c.axisAngle;
        SetChain(100, c.axisAngle, turned({0, 0}), turned({0, 1000}), turned({1500, 500}));
        Pick(turned({0, 2500}));
        const auto lines = RunAndTakeEntityLines();
        // Dimension line from (1500,1000) to (1500,2500) turned; value 1500 drawn 7 mm wide,
        // centred on the midpoint and 0.5 mm (50) off the line, to the left of its reading.
        const PlanePoint mid = turned({1500, 1750});
        const double a = c.textAngle * std::numbers::pi / 180;
        const double x = mid.x + (-350) * std::cos(a) - 50 * std::sin(a);
        const double y = mid.y + (-350) * std::sin(a) + 50 * std::cos(a);
        auto number = [](double v) { return RealToText(v); };
        EXPECT_TRUE(SameCommandLine(TextLine(lines), u"cs " + number(x) + u" " + number(y) + u" " +
                                                         number(10 * std::cos(a)) + u" " +
                                                         number(10 * std::sin(a)) + u" \"1500"));
    }
}

TEST_F(Run, ValueTextTypeFollowsTheChoiceAndTheCurrentType) {
    const struct {
        int32_t item, curMjs;
        std::vector<std::u16string> typeLines; // the text-type lines sent, in order
    } cases[] = {
        {0, 0, {u"cn0 2.5 2.5 0 2"}},
        {0, 3, {u"cn3"}},
        {0, 12, {u"cn1", u"cn12"}},
        {5, 3, {u"cn5", u"cn3"}},
        {10, 0, {u"cn10", u"cn0 2.5 2.5 0 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item * 100 + c.curMjs);
        NewForm();
        TJGdata& jg = *form->JG;
        jg.CurMjs = c.curMjs;
        jg.CurMjsW = 2.5;
        jg.CurMjsH = 2.5;
        jg.CurMjsD = 0;
        jg.CurMjsC = 2;
        form->ComboBox3.SetItemIndex(c.item);
        std::vector<std::u16string> typeLines;
        for (const auto& line : RunAndTakeEntityLines())
            if (line.rfind(u"cn", 0) == 0) typeLines.push_back(line);
        EXPECT_EQ(typeLines, c.typeLines);
    }
}

// Prefix and suffix as typed; one made only of blanks is left out. A line break, which no field
// of the dialog holds, would split the answer's line: each text ends before its first one.
TEST_F(Run, BlankPrefixIsDroppedOtherTextsKeepTheirBlanks) {
    const struct {
        const char16_t *prefix, *suffix, *text;
    } cases[] = {{u" 　", u"", u"1500"},
                 {u"a b", u"", u"a b1500"},
                 {u" L=", u" ", u" L=1500"},
                 {u"", u"（参考）", u"1500（参考）"},
                 {u"約\r\nb", u"（参考）\rc", u"約1500（参考）"},
                 {u"\nL=", u"\r\n", u"1500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.text));
        NewForm();
        form->Edit2.Text = c.prefix;
        form->Edit3.Text = c.suffix;
        const std::u16string line = TextLine(RunAndTakeEntityLines());
        EXPECT_EQ(line.substr(line.find(u'"') + 1), c.text);
    }
}

TEST(MakeDimText, PrecisionRoundingZerosUnitGroupingAndWidthShapeTheValue) {
    platform::SetLocaleSeparators({u".", u","});
    struct Case {
        double length;
        DimTextOptions options;
        const char16_t* text;
    };
    auto opts = [](int32_t precision, int32_t rounding, int32_t zeros, int32_t unit, bool grouping,
                   bool unitText, bool fullWidth) {
        DimTextOptions o;
        o.Precision = precision;
        o.Rounding = rounding;
        o.ZeroDisplay = zeros;
        o.Unit = unit;
        o.Grouping = grouping;
        o.UnitText = unitText;
        o.FullWidth = fullWidth;
        return o;
    };
    DimTextOptions framed = opts(1, 2, 1, 0, true, true, true);
    framed.Prefix = u"L=";
    framed.Suffix = u" (参考)";
    const Case cases[] = {
        {1500, opts(3, 2, 0, 0, false, false, false), u"1500"},
        {1500, opts(3, 2, 1, 0, false, false, false), u"1500.000"},
        {1500, opts(3, 2, 1, 0, true, false, false), u"1,500.000"},
        {1500, opts(3, 2, 0, 0, true, false, false), u"1,500"},
        {1500, opts(3, 2, 0, 1, false, true, false), u"1.5ｍ"},
        {1500, opts(3, 2, 0, 1, false, true, true), u"１．５ｍ"},
        {1500, opts(3, 2, 0, 0, false, true, true), u"１５００mm"},
        {1500, opts(0, 2, 0, 0, false, false, false), u"1500"},
        {1500, opts(0, 2, 1, 0, false, false, false), u"1500"},
        {1499.6, opts(0, 0, 0, 0, false, false, false), u"1499"},
        {1499.6, opts(0, 2, 0, 0, false, false, false), u"1500"},
        {1499.2, opts(0, 1, 0, 0, false, false, false), u"1500"},
        {1234.5678, opts(2, 0, 1, 0, false, false, false), u"1234.56"},
        {1234.5, opts(3, 2, 0, 1, false, false, false), u"1.235"},
        {1234567.25, opts(1, 2, 1, 0, true, false, false), u"1,234,567.3"},
        {0.1, opts(8, 2, 1, 0, false, false, false), u"0.10000000"},
        {800, opts(3, 2, 0, 1, false, false, false), u"0.8"},
        {1234.5, framed, u"L=１，２３４．５mm (参考)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.text));
        EXPECT_EQ(MakeDimText(c.length, c.options), c.text);
    }
    // The user's separators, whatever they are.
    platform::SetLocaleSeparators({u",", u"."});
    EXPECT_EQ(MakeDimText(1500, opts(3, 2, 1, 0, true, false, false)), u"1.500,000");
    platform::SetLocaleSeparators({u".", u","});
}
