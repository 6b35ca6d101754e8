// The line left of OK: what it says for each kind of run, and that OK then does exactly that —
// draws the promised value once, with the named end of the chain moved to the picked point, or
// shows the box the line named. And that it follows the inputs, and stays empty when the tool
// refuses at show.
#include "AppFixture.h"

#include "app/Messages.h"
#include "app/SettingsFile.h"
#include "tests/support/ToolTexts.h"

#include <algorithm>

using Kind = RecordingHost::Kind;

namespace {

// What OK does after the line: draws a value, shows a check's message (the dialog stays), or
// shows a refusal's box (the dialog closes, nothing drawn).
enum class Then { Draws, CheckFails, Refuses };

struct PreviewCase {
    const char* what;
    const ToolKind* tool;
    std::vector<std::u16string> points; // the "hp" lines the host hands over
    void (*options)(TForm1&);           // the dialog's inputs changed; null for those loaded
    std::u16string line;                // what the line says
    Then then;
    std::u16string box;   // the box OK shows, where it shows one
    std::u16string value; // the value drawn, where it draws one
    // kz37.dat's chain points after a drawn run (lines p1x to p3y).
    std::vector<std::u16string> chain;
};

const std::vector<std::u16string> kAbove = {u"hp1 0 2500"};

const PreviewCase kCases[] = {
    {"above the chain",
     &kKz38Tool,
     kAbove,
     nullptr,
     u"上側に追加：寸法値「1500」",
     Then::Draws,
     {},
     u"1500",
     {u"0", u"0", u"0", u"2500", u"1500", u"500"}},
    {"below the chain",
     &kKz38Tool,
     {u"hp1 0 -800"},
     nullptr,
     u"下側に追加：寸法値「800」",
     Then::Draws,
     {},
     u"800",
     {u"0", u"-800", u"0", u"1000", u"1500", u"500"}},
    {"every option of the value",
     &kKz38Tool,
     {u"hp1 0 1001000.5"},
     [](TForm1& f) {
         f.Edit2.Text = u" 約";
         f.Edit3.Text = u"以上";
         f.ComboBox4.SetItemIndex(2);
         f.RadioGroup1.SetItemIndex(1);
         f.RadioGroup2.SetItemIndex(1);
         f.CheckBox1.Checked = true;
         f.CheckBox2.Checked = true;
         f.CheckBox3.Checked = true;
     },
     u"上側に追加：寸法値「 約１，０００．００ｍ以上」",
     Then::Draws,
     {},
     u" 約１，０００．００ｍ以上",
     {u"0", u"0", u"0", u"1001000.5", u"1500", u"500"}},
    {"metres rounded up",
     &kKz38Tool,
     {u"hp1 0 2501"},
     [](TForm1& f) {
         f.ComboBox4.SetItemIndex(0);
         f.ComboBox5.SetItemIndex(1);
         f.RadioGroup2.SetItemIndex(1);
     },
     u"上側に追加：寸法値「2」",
     Then::Draws,
     {},
     u"2",
     {u"0", u"0", u"0", u"2501", u"1500", u"500"}},
    {"one dimension entity",
     &kKz38Tool,
     kAbove,
     [](TForm1& f) { f.CheckBox4.Checked = true; },
     u"上側に追加：寸法値「1500」",
     Then::Draws,
     {},
     u"1500",
     {u"0", u"0", u"0", u"2500", u"1500", u"500"}},
    {"inside the chain",
     &kKz38Tool,
     {u"hp1 0 500"},
     nullptr,
     kInsidePreview,
     Then::Refuses,
     kInsideMessage,
     {},
     {}},
    {"on the chain's end",
     &kKz38Tool,
     {u"hp1 0 1000"},
     nullptr,
     kInsidePreview,
     Then::Refuses,
     kInsideMessage,
     {},
     {}},
    {"a failed check",
     &kKz38Tool,
     kAbove,
     [](TForm1& f) { f.Edit7.Text = u"0"; },
     kArrowLengthMessage,
     Then::CheckFails,
     kArrowLengthMessage,
     {},
     {}},
    {"the first of two failed checks",
     &kKz38Tool,
     kAbove,
     [](TForm1& f) {
         f.Edit5.Text = u"-1";
         f.Edit1.Text = u"";
     },
     kMagnificationMessage,
     Then::CheckFails,
     kMagnificationMessage,
     {},
     {}},
    {"no text type",
     &kKz38Tool,
     kAbove,
     [](TForm1& f) { f.ComboBox3.SetItemIndex(-1); },
     kTextTypeMessage,
     Then::CheckFails,
     kTextTypeMessage,
     {},
     {}},
    {"too large to draw",
     &kKz38Tool,
     kAbove,
     [](TForm1& f) { f.Edit5.Text = u"1e308"; },
     kOverflowMessage,
     Then::Refuses,
     kOverflowMessage,
     {},
     {}},
    {"kz37's first dimension",
     &kKz37Tool,
     {u"hp1 0 1000", u"hp2 0 -250", u"hp3 -900 0"},
     nullptr,
     u"最初の寸法：寸法値「1250」",
     Then::Draws,
     {},
     u"1250",
     {u"0", u"1000", u"0", u"-250", u"-900", u"0"}},
    {"kz37 on level points",
     &kKz37Tool,
     {u"hp1 0 0", u"hp2 700 0", u"hp3 0 500"},
     nullptr,
     kZeroLengthMessage,
     Then::Refuses,
     kZeroLengthMessage,
     {},
     {}},
};

// The host's lines with these picked points in place of its own.
std::vector<std::u16string> HostWith(const std::vector<std::u16string>& points) {
    std::vector<std::u16string> lines = HostLines();
    std::erase_if(lines, [](const std::u16string& line) { return line.starts_with(u"hp"); });
    lines.insert(lines.end(), points.begin(), points.end());
    return lines;
}

} // namespace

class Preview : public FormFixture {};

TEST_F(Preview, TheLineSaysWhatOkDraws) {
    for (const PreviewCase& c : kCases) {
        SCOPED_TRACE(c.what);
        host.Clear();
        WriteHost(HostWith(c.points));
        WriteSettings(SettingsLines());
        const std::string hostBytes = ReadBytes(HostFile());
        TForm1& f = Show(*c.tool);
        ASSERT_FALSE(host.CloseRequested) << "refused at show";
        if (c.options) c.options(f);
        f.InputChange();
        EXPECT_EQ(f.LabelPreview.Caption, c.line);

        host.Clear();
        f.Button1Click();
        if (c.then == Then::CheckFails) {
            EXPECT_EQ(host.Boxes(), std::vector<std::u16string>{c.box});
            EXPECT_FALSE(host.CloseRequested);
            f.Button2Click();
            f.FormClose();
            continue;
        }
        ASSERT_TRUE(host.CloseRequested);
        f.FormClose();
        if (c.then == Then::Refuses) {
            EXPECT_EQ(host.Boxes(), std::vector<std::u16string>{c.box});
            EXPECT_FALSE(f.AnswerWritten);
            EXPECT_EQ(ReadBytes(HostFile()), hostBytes);
            continue;
        }
        EXPECT_TRUE(host.Boxes().empty());
        ASSERT_TRUE(f.AnswerWritten);
        EXPECT_EQ(TextsDrawn(FileLines(HostFile())), std::vector<std::u16string>{c.value});
        const std::vector<std::u16string> settings = FileLines(SettingsFile());
        ASSERT_EQ(settings.size(), static_cast<size_t>(SettingsLine::Count));
        EXPECT_EQ(
            std::vector<std::u16string>(settings.begin() + SettingsLine::Count - 6, settings.end()),
            c.chain);
    }
}

TEST_F(Preview, FollowsTheInputsAndIsEmptyWhenRefusedAtShow) {
    WriteHost(HostLines());
    WriteSettings(SettingsLines());
    TForm1& f = Show();
    EXPECT_EQ(f.LabelPreview.Caption, u"上側に追加：寸法値「1500」") << "set when shown";
    f.Edit2.Text = u"H=";
    f.InputChange();
    EXPECT_EQ(f.LabelPreview.Caption, u"上側に追加：寸法値「H=1500」");
    f.Edit8.Text = u"180";
    f.InputChange();
    EXPECT_EQ(f.LabelPreview.Caption, kArrowAngleMessage);
    f.Edit8.Text = u"15";
    f.CheckBox3.Checked = true;
    f.InputChange();
    EXPECT_EQ(f.LabelPreview.Caption, u"上側に追加：寸法値「H=１５００」");
    f.Button2Click();
    f.FormClose();

    // Without kz37.dat kz38 refuses before the dialog opens: the line says nothing.
    std::filesystem::remove(SettingsFile());
    host.Clear();
    TForm1& refused = Show();
    EXPECT_TRUE(host.CloseRequested);
    EXPECT_TRUE(refused.LabelPreview.Caption.empty());
    refused.FormClose();
}
