// kz37, the first dimension of a chain: its run as whole command sequences, its refusals leaving
// both files as they were, the picked points it needs before the dialog opens, its first run
// without a settings file, and kz38 going on from the chain kz37 stored.
#include "AppFixture.h"

#include "app/Messages.h"

#include "app/SettingsFile.h"

#include <algorithm>
#include <limits>

using Kind = RecordingHost::Kind;

namespace {

// The lines from the first entity command on: what a run drew, without the attributes.
std::vector<std::u16string> DrawnLines(const std::vector<std::u16string>& answer) {
    const auto first = std::find(answer.begin(), answer.end(), u"z3");
    return {first, answer.end()};
}

// The host's file for kz37 with the picked points given as "hpN x y" lines.
std::vector<std::u16string> HostLinesWithPoints(const std::vector<std::u16string>& points) {
    auto lines = HostLines();
    lines.pop_back(); // HostLines' own "hp1"
    lines.insert(lines.end(), points.begin(), points.end());
    return lines;
}

} // namespace

// kz37's form on exchange data set up in memory (FillExchangeData) with the three points picked.
class FirstDim : public FormFixture {
  protected:
    void SetUp() override {
        FormFixture::SetUp();
        NewForm();
    }

    void NewForm() {
        host.Clear();
        form = std::make_unique<TForm1>(host, kKz37Tool);
        form->ExeDir = folder.Dir();
        form->DatFile = folder.Dir() + u"kz37.dat";
        form->JG = std::make_unique<TJGdata>();
        FillExchangeData(*form->JG);
        form->ComboBox3.Items.assign(11, u"entry");
        form->ComboBox3.SetItemIndex(0);
        Pick({0, 1000}, {0, 2500}, {1500, 500});
    }

    void Pick(PlanePoint first, PlanePoint second, PlanePoint onLine) {
        auto& points = form->JG->IPoints;
        points[1] = {true, first.x, first.y, 0};
        points[2] = {true, second.x, second.y, 0};
        points[3] = {true, onLine.x, onLine.y, 0};
    }

    // The run and the writing of its files, as FormClose does them; what the run decided and
    // whether the answer was written are kept.
    void Run() {
        form->JG->S_Init();
        outcome = form->RunFirstDimProc();
        answerWritten = form->SaveRunFiles(outcome);
    }
    RunOutcome outcome;
    bool answerWritten = false;
};

struct FirstDimCase {
    const char* name; // letters and digits only: it names the test
    double axisAngle;
    int32_t layerGroup; // 0 at scale 100, 1 at scale 50
    PlanePoint first, second, onLine;
    void (*dialog)(TForm1&);
    std::vector<std::u16string> lines; // after the current attributes
};

void PrintTo(const FirstDimCase& c, std::ostream* out) {
    *out << c.name;
}

// Measured from (0,1000) to (0,2500) with the dimension line through (1500,500): the same lines
// whichever of the two points was picked first.
const std::vector<std::u16string> kAxis0Lines = {
    u"z3",
    u"200 1000 1700 1000",
    u"z3",
    u"200 2500 1700 2500",
    u"z3",
    u"1500 1000 1500 2500",
    u"cn3",
    u"cc0",
    u"z3",
    u"cs 1450 1400 0 10 \"1500",
    u"z3",
    u"1500 1000 1422.354286469244 1289.7777478867206",
    u"z3",
    u"1500 1000 1577.6457135307562 1289.7777478867206",
    u"z3",
    u"z3",
    u"1500 2500 1577.645713530756 2210.2222521132794",
    u"z3",
    u"1500 2500 1422.3542864692438 2210.2222521132794"};

// The dialog's defaults unless a case sets it otherwise: extension lines from 2 mm off the
// measured point to 2 mm beyond the dimension line, the value 0.5 mm off the line, line arrows
// 3 mm at 15°, reverse overshoot 2 mm. Measured from (0,1000) to (0,2500) the lines are those of
// kz38 adding the same dimension above a chain, and one more extension line: kz37 draws both.
const FirstDimCase kFirstDimCases[] = {
    {"Axis0", 0, 0, {0, 1000}, {0, 2500}, {1500, 500}, nullptr, kAxis0Lines},
    {"Axis0UpperPointPickedFirst", 0, 0, {0, 2500}, {0, 1000}, {1500, 500}, nullptr, kAxis0Lines},
    // In the frame turned by 30° (0,1000) is the lower point: kz38's lines for the same
    // dimension after the axis angle turned, both extension lines included.
    {"Axis30",
     30,
     0,
     {0, 2500},
     {0, 1000},
     {1500, 500},
     nullptr,
     {u"z3", u"173.20508075688775 1100 1081.698729810778 1624.519052838329", u"z3",
      u"173.20508075688775 2600 432.1796769724492 2749.519052838329", u"z3",
      u"908.4936490538904 1524.519052838329 258.9745962155615 2649.519052838329", u"cn3", u"cc0",
      u"z3",
      u"cs 277.03539282394786 2718.236835487436 5.000000000000001 -8.660254037844386 \"1299.038",
      u"z3", u"908.4936490538904 1524.519052838329 696.361614697926 1736.651087194293", u"z3",
      u"908.4936490538904 1524.519052838329 830.8479355231343 1814.2968007250495", u"z3", u"z3",
      u"258.9745962155615 2649.519052838329 471.1066305715257 2437.387018482365", u"z3",
      u"258.9745962155615 2649.519052838329 336.6203097463176 2359.7413049516085"}},
    // Axis0 turned by 90°: (x, y) becomes (-y, x); the value reads to the right, above the line.
    {"Axis90",
     90,
     0,
     {-1000, 0},
     {-2500, 0},
     {-500, 1500},
     nullptr,
     {u"z3", u"-1000 200 -1000 1700", u"z3", u"-2500 200 -2500 1700", u"z3",
      u"-1000 1500 -2500 1500", u"cn3", u"cc0", u"z3", u"cs -2100 1550 10 0 \"1500", u"z3",
      u"-1000 1500 -1289.7777478867206 1422.354286469244", u"z3",
      u"-1000 1500 -1289.7777478867206 1577.6457135307562", u"z3", u"z3",
      u"-2500 1500 -2210.2222521132794 1577.645713530756", u"z3",
      u"-2500 1500 -2210.2222521132794 1422.3542864692438"}},
    // Axis0 turned by 270°: (x, y) becomes (y, -x); the value still reads to the right.
    {"Axis270",
     270,
     0,
     {1000, 0},
     {2500, 0},
     {500, -1500},
     nullptr,
     {u"z3", u"1000 -200 1000 -1700", u"z3", u"2500 -200 2500 -1700", u"z3",
      u"1000 -1500 2500 -1500", u"cn3", u"cc0", u"z3", u"cs 1400 -1450 10 0 \"1500", u"z3",
      u"1000 -1500 1289.7777478867206 -1422.354286469244", u"z3",
      u"1000 -1500 1289.7777478867206 -1577.6457135307562", u"z3", u"z3",
      u"2500 -1500 2210.2222521132794 -1577.645713530756", u"z3",
      u"2500 -1500 2210.2222521132794 -1422.3542864692438"}},
    {"DimensionLineLeftOfThePoints",
     0,
     0,
     {0, 1000},
     {0, 2500},
     {-1500, 500},
     nullptr,
     {u"z3", u"-200 1000 -1700 1000", u"z3", u"-200 2500 -1700 2500", u"z3",
      u"-1500 1000 -1500 2500", u"cn3", u"cc0", u"z3", u"cs -1550 1400 0 10 \"1500", u"z3",
      u"-1500 1000 -1577.645713530756 1289.7777478867206", u"z3",
      u"-1500 1000 -1422.3542864692438 1289.7777478867206", u"z3", u"z3",
      u"-1500 2500 -1422.354286469244 2210.2222521132794", u"z3",
      u"-1500 2500 -1577.6457135307562 2210.2222521132794"}},
    // Layer group 1 is at scale 50: every paper length is half as long in the drawing.
    {"LayerGroupAtScale50",
     0,
     1,
     {0, 1000},
     {0, 2500},
     {1500, 500},
     nullptr,
     {u"z3", u"100 1000 1600 1000", u"z3", u"100 2500 1600 2500", u"z3", u"1500 1000 1500 2500",
      u"cn3", u"cc0", u"z3", u"cs 1475 1575 0 10 \"1500", u"z3",
      u"1500 1000 1461.177143234622 1144.8888739433603", u"z3",
      u"1500 1000 1538.822856765378 1144.8888739433603", u"z3", u"z3",
      u"1500 2500 1538.822856765378 2355.1111260566397", u"z3",
      u"1500 2500 1461.177143234622 2355.1111260566397"}},
    // "1.5" is 3 characters of 1.75 mm: centred 262.5 below the midpoint.
    {"Metres",
     0,
     0,
     {0, 1000},
     {0, 2500},
     {1500, 500},
     [](TForm1& f) { f.RadioGroup2.SetItemIndex(1); },
     {u"z3", u"200 1000 1700 1000", u"z3", u"200 2500 1700 2500", u"z3", u"1500 1000 1500 2500",
      u"cn3", u"cc0", u"z3", u"cs 1450 1487.5 0 10 \"1.5", u"z3",
      u"1500 1000 1422.354286469244 1289.7777478867206", u"z3",
      u"1500 1000 1577.6457135307562 1289.7777478867206", u"z3", u"z3",
      u"1500 2500 1577.645713530756 2210.2222521132794", u"z3",
      u"1500 2500 1422.3542864692438 2210.2222521132794"}},
    {"OneDimensionEntity",
     0,
     0,
     {0, 1000},
     {0, 2500},
     {1500, 500},
     [](TForm1& f) { f.CheckBox4.Checked = true; },
     {u"z3", u"200 1000 1700 1000", u"z3", u"200 2500 1700 2500", u"cn3", u"msg",
      u"1500 1000 1500 2500", u"cs 1450 1400 0 10 \"1500", u"z3",
      u"1500 1000 1422.354286469244 1289.7777478867206", u"z3",
      u"1500 1000 1577.6457135307562 1289.7777478867206", u"z3", u"z3",
      u"1500 2500 1577.645713530756 2210.2222521132794", u"z3",
      u"1500 2500 1422.3542864692438 2210.2222521132794"}},
    // 500 is shorter than two arrows: both turn round, with the dimension line 2 mm beyond.
    {"ShortDimensionReversesTheArrows",
     0,
     0,
     {0, 1000},
     {0, 1500},
     {1500, 500},
     nullptr,
     {u"z3",
      u"200 1000 1700 1000",
      u"z3",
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
      u"1500 1500 1577.6457135307562 1789.7777478867206"}},
};

class FirstDimSequence : public FirstDim, public ::testing::WithParamInterface<FirstDimCase> {};

// The whole command sequence, the answer written as the buffer holds it, the status line, and
// the chain stored as picked for the settings file.
TEST_P(FirstDimSequence, SendsTheWholeCommandSequenceAndStoresTheChainAsPicked) {
    const FirstDimCase& c = GetParam();
    form->JG->Jikukaku = c.axisAngle;
    form->JG->CurLGrp = c.layerGroup;
    Pick(c.first, c.second, c.onLine);
    if (c.dialog) c.dialog(*form);
    Run();
    ExpectCommandLines(EntityLinesSent(*form->JG, c.layerGroup), c.lines);
    EXPECT_EQ(ReadBytes(HostFile()), form->JG->BuildTempBytes());
    EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{{Kind::Repaint, kWorkingStatus},
                                                              {Kind::Repaint, kWritingStatus}}));
    const TForm1& f = *form;
    EXPECT_TRUE(answerWritten);
    EXPECT_TRUE(outcome.Settings);
    EXPECT_EQ((std::vector<double>{f.p1x, f.p1y, f.p2x, f.p2y, f.p3x, f.p3y}),
              (std::vector<double>{c.first.x, c.first.y, c.second.x, c.second.y, c.onLine.x,
                                   c.onLine.y}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstDimSequence, ::testing::ValuesIn(kFirstDimCases),
                         [](const ::testing::TestParamInfo<FirstDimCase>& info) {
                             return std::string(info.param.name);
                         });

// Each refusal shows its message in the confirmation box, answers nothing, stores no chain and
// leaves the settings file unsaved.
TEST_F(FirstDim, RefusalsAnswerNothingAndLeaveTheSettingsUnsaved) {
    const struct {
        const char* what;
        void (*prepare)(TForm1&);
        const char16_t* message;
    } cases[] = {
        {"measured points level",
         [](TForm1& f) {
             f.JG->IPoints[2] = {true, 700, 1000, 0};
         },
         kZeroLengthMessage},
        {"measured points level within 1e-10",
         [](TForm1& f) {
             f.JG->IPoints[2] = {true, 700, 1000 + 5e-11, 0};
         },
         kZeroLengthMessage},
        {"level along the turned axis",
         [](TForm1& f) {
             f.JG->Jikukaku = 90;
             f.JG->IPoints[2] = {true, 0, 2500, 0};
         },
         kZeroLengthMessage},
        {"point 3 not handed over", [](TForm1& f) { f.JG->IPoints[3].flg = false; },
         kKz37MissingPointsMessage},
        {"a gap of 1e308 paper mm", [](TForm1& f) { f.Edit5.Text = u"1e308"; }, kOverflowMessage},
        {"an arrow of 1000 paper mm at scale 1e306",
         [](TForm1& f) {
             f.JG->LGrpScale[0] = 1e306;
             f.Edit7.Text = u"1000";
         },
         kOverflowMessage},
        {"a measured point beyond the largest real",
         [](TForm1& f) { f.JG->IPoints[1].y = std::numeric_limits<double>::infinity(); },
         kOverflowMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewForm();
        WriteBytes(HostFile(), "host");
        c.prepare(*form);
        Run();
        EXPECT_EQ(host.Boxes(), std::vector<std::u16string>{c.message});
        EXPECT_EQ(ReadBytes(HostFile()), "host");
        EXPECT_FALSE(answerWritten);
        EXPECT_FALSE(outcome.Settings);
        EXPECT_EQ((std::vector<double>{form->p1x, form->p1y, form->p2y, form->p3x}),
                  (std::vector<double>{0, 0, 0, 0}));
    }
}

// Points just beyond the tolerance apart are not level.
TEST_F(FirstDim, PointsJustMoreThanTheToleranceApartAreDrawn) {
    Pick({0, 1000}, {700, 1000 + 1e-9}, {1500, 500});
    Run();
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(answerWritten);
}

// kz37's form shown on the files of a tool folder.
class FirstDimShown : public FormFixture {
  protected:
    void SetUp() override {
        FormFixture::SetUp();
        WriteHost(HostLinesWithPoints({u"hp1 0 0", u"hp2 0 1000", u"hp3 1500 500"}));
    }

    // OK pressed and the dialog closed, as the front ends do.
    void PressOk() {
        form->Button1Click();
        ASSERT_TRUE(form->OKflag);
        form->FormClose();
    }
};

// A point is handed over when the host wrote its "hpN" line: the number of point lines does not
// count, point 3 itself must be there. Without all three the dialog does not open, whether or not
// a settings file exists, and both files stay as they were.
TEST_F(FirstDimShown, OpensOnlyWhenThePointsOneToThreeWereHandedOver) {
    const struct {
        std::vector<std::u16string> points;
        bool opens;
    } cases[] = {
        {{u"hp1 0 0", u"hp2 0 1000"}, false},
        {{u"hp1 0 0", u"hp3 1500 500"}, false},
        {{u"hp2 0 1000", u"hp3 1500 500"}, false},
        {{u"hp1 0 0", u"hp1 0 0", u"hp2 0 1000"}, false},
        {{}, false},
        {{u"hp1 0 0", u"hp2 0 1000", u"hp3 1500 500"}, true},
        {{u"hp3 1500 500", u"hp2 0 1000", u"hp1 0 0", u"hp4 9 9"}, true},
    };
    for (const bool settingsExist : {false, true}) {
        for (const auto& c : cases) {
            std::string points;
            for (const auto& p : c.points) points += platform::Utf16ToUtf8(p) + "; ";
            SCOPED_TRACE(points + (settingsExist ? "with kz37.dat" : "without kz37.dat"));
            std::filesystem::remove(SettingsFile());
            if (settingsExist) WriteSettings(SettingsLines());
            WriteHost(HostLinesWithPoints(c.points));
            const std::string hostBefore = ReadBytes(HostFile());
            const std::string settingsBefore = ReadBytes(SettingsFile());
            host.Clear();
            TForm1& f = Show(kKz37Tool);
            if (c.opens) {
                // Where the settings put it, or where the dialog opens without them.
                const RecordingHost::Event opened =
                    settingsExist ? RecordingHost::Event{Kind::Move, {}, 120, 80}
                                  : RecordingHost::Event{Kind::Move, {}, 50, 50};
                EXPECT_EQ(host.Events, std::vector<RecordingHost::Event>{opened});
                continue;
            }
            EXPECT_EQ(host.Events,
                      (std::vector<RecordingHost::Event>{
                          {Kind::Confirmation, kKz37MissingPointsMessage}, {Kind::Close, {}}}));
            f.FormClose();
            EXPECT_EQ(ReadBytes(HostFile()), hostBefore);
            EXPECT_EQ(std::filesystem::exists(SettingsFile()), settingsExist);
            EXPECT_EQ(ReadBytes(SettingsFile()), settingsBefore);
        }
    }
}

// The first run ever: the dialog opens at 50, 50 with its design defaults and the current text
// type, and OK at once draws and creates the settings file with the chain as picked.
TEST_F(FirstDimShown, FirstRunOpensWithTheDesignDefaultsAndOkCreatesTheSettingsFile) {
    TForm1& f = Show(kKz37Tool);
    EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{{Kind::Move, {}, 50, 50}}));
    // The position and the options as designed, the text type the current one.
    auto expected = DefaultSettingsLines();
    const auto shown = SettingsLinesOf(f);
    EXPECT_EQ(
        std::vector<std::u16string>(shown.begin(), shown.begin() + SettingsLine::LayerGroup),
        std::vector<std::u16string>(expected.begin(), expected.begin() + SettingsLine::LayerGroup));
    PressOk();
    EXPECT_TRUE(f.AnswerWritten);
    const std::vector<std::u16string> chain = {u"0", u"100",  u"0",    u"0",  u"0",
                                               u"0", u"1000", u"1500", u"500"};
    std::copy(chain.begin(), chain.end(), expected.begin() + SettingsLine::LayerGroup);
    EXPECT_EQ(ReadBytes(SettingsFile()), SettingsBytes(expected));
}

// An earlier kz37.dat gives the options and the position; its chain is replaced by the new one,
// with the frame (layer group, scale, angle) the new one is drawn in.
TEST_F(FirstDimShown, SettingsFileGivesTheOptionsAndTheNewChainReplacesTheOld) {
    auto lines = SettingsLines();
    lines[SettingsLine::Unit] = u"1";
    lines[SettingsLine::LayerGroup] = u"3";
    lines[SettingsLine::Scale] = u"20";
    lines[SettingsLine::Angle] = u"45";
    WriteSettings(lines);
    TForm1& f = Show(kKz37Tool);
    EXPECT_EQ(f.RadioGroup2.ItemIndex(), 1);
    PressOk();
    const std::vector<std::u16string> chain = {u"0", u"100",  u"0",    u"0",  u"0",
                                               u"0", u"1000", u"1500", u"500"};
    std::copy(chain.begin(), chain.end(), lines.begin() + SettingsLine::LayerGroup);
    EXPECT_EQ(ReadBytes(SettingsFile()), SettingsBytes(lines));
    const auto answer = FileLines(HostFile());
    EXPECT_NE(std::find_if(answer.begin(), answer.end(),
                           [](const std::u16string& line) { return line.ends_with(u"\"1"); }),
              answer.end());
}

// Refused after OK: the host's file and kz37.dat stay exactly as they were, or absent.
TEST_F(FirstDimShown, RefusalAfterOkLeavesBothFilesAsTheyWere) {
    const struct {
        const char* what;
        std::vector<std::u16string> points;
        const char16_t* gap;
        const char16_t* message;
    } cases[] = {
        {"level", {u"hp1 0 1000", u"hp2 300 1000", u"hp3 1500 500"}, u"2", kZeroLengthMessage},
        {"overflow", {u"hp1 0 0", u"hp2 0 1000", u"hp3 1500 500"}, u"1e308", kOverflowMessage},
    };
    for (const bool settingsExist : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (settingsExist ? " with kz37.dat" : ""));
            std::filesystem::remove(SettingsFile());
            if (settingsExist) WriteSettings(SettingsLines());
            WriteHost(HostLinesWithPoints(c.points));
            const std::string hostBefore = ReadBytes(HostFile());
            const std::string settingsBefore = ReadBytes(SettingsFile());
            host.Clear();
            TForm1& f = Show(kKz37Tool);
            f.Edit5.Text = c.gap;
            PressOk();
            EXPECT_EQ(host.Boxes(), std::vector<std::u16string>{c.message});
            EXPECT_EQ(ReadBytes(HostFile()), hostBefore);
            EXPECT_EQ(std::filesystem::exists(SettingsFile()), settingsExist);
            EXPECT_EQ(ReadBytes(SettingsFile()), settingsBefore);
        }
    }
}

// kz37 starts a chain with its points picked upper first; kz38 run next extends exactly that
// chain, above or below, and draws what it draws on a chain stored by anyone else: the new end's
// extension line only, the axis angle being the same.
TEST_F(FirstDimShown, Kz38ExtendsTheChainKz37StoredAboveAndBelow) {
    const struct {
        const char16_t* picked;
        std::vector<std::u16string> lines;
        std::vector<std::u16string> chain; // lines 25 to 30 of kz37.dat afterwards
    } cases[] = {
        {u"hp1 0 2500",
         {u"z3", u"200 2500 1700 2500", u"z3", u"1500 1000 1500 2500", u"cn3", u"cc0", u"z3",
          u"cs 1450 1400 0 10 \"1500", u"z3", u"1500 1000 1422.354286469244 1289.7777478867206",
          u"z3", u"1500 1000 1577.6457135307562 1289.7777478867206", u"z3", u"z3",
          u"1500 2500 1577.645713530756 2210.2222521132794", u"z3",
          u"1500 2500 1422.3542864692438 2210.2222521132794"},
         {u"0", u"0", u"0", u"2500", u"1500", u"500"}},
        {u"hp1 0 -800",
         {u"z3", u"200 -800 1700 -800", u"z3", u"1500 -800 1500 0", u"cn3", u"cc0", u"z3",
          u"cs 1450 -662.5 0 10 \"800", u"z3", u"1500 -800 1422.354286469244 -510.22225211327947",
          u"z3", u"1500 -800 1577.6457135307562 -510.2222521132795", u"z3", u"z3",
          u"1500 0 1577.645713530756 -289.77774788672053", u"z3",
          u"1500 0 1422.3542864692438 -289.7777478867205"},
         {u"0", u"-800", u"0", u"1000", u"1500", u"500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.picked));
        std::filesystem::remove(SettingsFile());
        WriteHost(HostLinesWithPoints({u"hp1 0 1000", u"hp2 0 0", u"hp3 1500 500"}));
        Show(kKz37Tool);
        PressOk();
        ASSERT_TRUE(form->AnswerWritten);

        WriteHost(HostLinesWithPoints({c.picked}));
        host.Clear();
        Show(kKz38Tool);
        PressOk();
        EXPECT_TRUE(host.Boxes().empty());
        ExpectCommandLines(DrawnLines(FileLines(HostFile())), c.lines);
        const auto saved = FileLines(SettingsFile());
        ASSERT_EQ(saved.size(), 31u);
        EXPECT_EQ(std::vector<std::u16string>(saved.begin() + SettingsLine::P1x, saved.end()),
                  c.chain);
    }
}
