// The input table as the run and the console use it: each value the run takes comes from its own
// control, read the way that value is meant; each input is found under both its names.
#include "AppFixture.h"

#include "app/DialogInputs.h"

namespace {

// Every input set to a value no other input holds.
void SetEveryInput(TForm1& f) {
    f.ComboBox1.SetItemIndex(4);
    f.ComboBox2.SetItemIndex(7);
    f.ComboBox3.Items.assign(11, u"entry");
    f.ComboBox3.SetItemIndex(9);
    f.ComboBox4.SetItemIndex(2);
    f.ComboBox5.SetItemIndex(1);
    f.Edit1.Text = u"1.5";
    f.Edit2.Text = u"L=";
    f.Edit3.Text = u" (ref)";
    f.Edit4.Text = u"0.25";
    f.Edit5.Text = u"2.5";
    f.Edit6.Text = u"3.5";
    f.Edit7.Text = u"4.5";
    f.Edit8.Text = u"22.5";
    f.Edit9.Text = u"6.5";
    f.RadioGroup1.SetItemIndex(1);
    f.RadioGroup2.SetItemIndex(1);
    f.CheckBox1.Checked = true;
    f.CheckBox2.Checked = false;
    f.CheckBox3.Checked = true;
    f.CheckBox4.Checked = false;
}

} // namespace

// Lengths in paper mm come back in drawing units at the scale; factors, angles and indexes as
// they are.
TEST(DialogInputs, RunTakesEveryValueFromItsOwnControl) {
    RecordingHost host;
    TForm1 f(host);
    SetEveryInput(f);
    const RunInputs in = ReadRunInputs(f, 10.0);
    EXPECT_EQ(in.StartMarker, 4);
    EXPECT_EQ(in.EndMarker, 7);
    EXPECT_EQ(in.TextType, 9);
    EXPECT_EQ(in.Precision, 2);
    EXPECT_EQ(in.Rounding, 1);
    EXPECT_EQ(in.Magnification, 1.5);
    EXPECT_EQ(in.Prefix, u"L=");
    EXPECT_EQ(in.Suffix, u" (ref)");
    EXPECT_EQ(in.TextGap, 2.5);
    EXPECT_EQ(in.PointGap, 25.0);
    EXPECT_EQ(in.ExtOvershoot, 35.0);
    EXPECT_EQ(in.ArrowLength, 4.5);
    EXPECT_EQ(in.ArrowAngle, 22.5);
    EXPECT_EQ(in.ReverseOvershoot, 65.0);
    EXPECT_EQ(in.ZeroDisplay, 1);
    EXPECT_EQ(in.Unit, 1);
    EXPECT_TRUE(in.Grouping);
    EXPECT_FALSE(in.UnitText);
    EXPECT_TRUE(in.FullWidth);
    EXPECT_FALSE(in.DimEntity);

    // The check boxes the other way round, so that none is read from its neighbour.
    f.CheckBox1.Checked = false;
    f.CheckBox2.Checked = true;
    f.CheckBox3.Checked = false;
    f.CheckBox4.Checked = true;
    const RunInputs flipped = ReadRunInputs(f, 10.0);
    EXPECT_EQ((std::vector<bool>{flipped.Grouping, flipped.UnitText, flipped.FullWidth,
                                 flipped.DimEntity}),
              (std::vector<bool>{false, true, false, true}));
}

// A prefix or suffix of blanks only is no prefix; one with text keeps its blanks. An edit that is
// no number reads as 0, a list or group without a selection as -1.
TEST(DialogInputs, RunReadsBlankTextsWordsAndNoSelection) {
    RecordingHost host;
    TForm1 f(host);
    f.Edit2.Text = u"  　";
    f.Edit3.Text = u" mm ";
    f.Edit5.Text = u"a word";
    f.ComboBox3.SetItemIndex(-1);
    f.RadioGroup2.SetItemIndex(-1);
    const RunInputs in = ReadRunInputs(f, 100.0);
    EXPECT_EQ(in.Prefix, u"");
    EXPECT_EQ(in.Suffix, u" mm ");
    EXPECT_EQ(in.PointGap, 0.0);
    EXPECT_EQ(in.TextType, -1);
    EXPECT_EQ(in.Unit, -1);
}

// The console's names: each input by its control's name and by its meaning, the same input for
// both; anything else is no input.
TEST(DialogInputs, EachInputIsFoundByItsControlsNameAndByItsMeaning) {
    RecordingHost host;
    const TForm1 f(host);
    for (const DialogInput& input : kDialogInputs) {
        const std::string name = platform::Utf16ToUtf8(ControlOf(f, input).Name);
        SCOPED_TRACE(name);
        EXPECT_EQ(FindDialogInput(f, name), &input);
        EXPECT_EQ(FindDialogInput(f, input.meaning), &input);
    }
    for (const char* other : {"", "Memo1", "Button1", "LabelM", "edit5", "point_gap"})
        EXPECT_EQ(FindDialogInput(f, other), nullptr) << other;
}
