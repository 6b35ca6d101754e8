// The settings file kz37.dat: every line into and out of its own control or field, loading odd
// and short files, saving after OK, keeping the stored chain in its own frame when a run draws
// nothing, and the lines of a file without a chain.
#include "AppFixture.h"

#include "app/Messages.h"

#include "app/SettingsFile.h"

using Kind = RecordingHost::Kind;
using namespace std::string_literals;

namespace {

// The host's file as kz37.bat has it written: the three points of a first dimension.
std::vector<std::u16string> FirstDimHostLines() {
    auto lines = HostLines();
    lines.back() = u"hp1 0 0";
    lines.insert(lines.end(), {u"hp2 0 1000", u"hp3 1500 500"});
    return lines;
}

std::vector<std::u16string> WithLine(size_t index, const std::u16string& text) {
    auto lines = SettingsLines();
    lines[index] = text;
    return lines;
}

} // namespace

class Settings : public FormFixture {
  protected:
    void SetUp() override {
        FormFixture::SetUp();
        WriteHost(HostLines());
    }
};

TEST_F(Settings, OutOfRangeAndMalformedLinesLoadAsTheirChecksSay) {
    struct Case {
        size_t line;
        std::u16string text;
        bool (*holds)(const TForm1&);
    };
    const Case cases[] = {
        {2, u"12", [](const TForm1& f) { return f.ComboBox1.ItemIndex() == -1; }},
        {2, u"-3", [](const TForm1& f) { return f.ComboBox1.ItemIndex() == 0; }},
        {2, u"11", [](const TForm1& f) { return f.ComboBox1.ItemIndex() == 11; }},
        {3, u"a word", [](const TForm1& f) { return f.ComboBox2.ItemIndex() == 0; }},
        {4, u"11", [](const TForm1& f) { return f.ComboBox3.ItemIndex() == -1; }},
        {4, u"10", [](const TForm1& f) { return f.ComboBox3.ItemIndex() == 10; }},
        {5, u"9", [](const TForm1& f) { return f.ComboBox4.ItemIndex() == -1; }},
        {6, u"-1", [](const TForm1& f) { return f.ComboBox5.ItemIndex() == 0; }},
        {8, u"  L= ", [](const TForm1& f) { return f.Edit2.Text == u"  L= "; }},
        // A text line as its edit takes it: cut at its limit, without control characters.
        {13, u"123456789012", [](const TForm1& f) { return f.Edit7.Text == u"12345678"; }},
        {8,
         u"L\0=\t\x1B"
         u"1\x7F\x85 "s,
         [](const TForm1& f) { return f.Edit2.Text == u"L=1 "; }},
        {8, u"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三",
         [](const TForm1& f) {
             return f.Edit2.Text ==
                    u"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二";
         }},
        // 31 code units, then a character of two: it does not fit.
        {9, u"1234567890123456789012345678901\U0002000B",
         [](const TForm1& f) { return f.Edit3.Text == u"1234567890123456789012345678901"; }},
        {9, u"123456789012345678901234567890\U0002000B",
         [](const TForm1& f) {
             return f.Edit3.Text == u"123456789012345678901234567890\U0002000B";
         }},
        {16, u"5", [](const TForm1& f) { return f.RadioGroup1.ItemIndex() == 1; }},
        {17, u"-2", [](const TForm1& f) { return f.RadioGroup2.ItemIndex() == 0; }},
        {18, u"2", [](const TForm1& f) { return f.CheckBox1.Checked; }},
        {18, u"a word", [](const TForm1& f) { return !f.CheckBox1.Checked; }},
        {18, u"", [](const TForm1& f) { return !f.CheckBox1.Checked; }},
        {21, u"-1", [](const TForm1& f) { return f.CheckBox4.Checked; }},
        {22, u"16", [](const TForm1& f) { return f.plg == 0; }},
        {22, u"-1", [](const TForm1& f) { return f.plg == 0; }},
        {22, u"15", [](const TForm1& f) { return f.plg == 15; }},
        {23, u"0", [](const TForm1& f) { return f.psc == 1.0; }},
        {23, u"-5", [](const TForm1& f) { return f.psc == 1.0; }},
        {23, u"a word", [](const TForm1& f) { return f.psc == 1.0; }},
        {23, u"1E-10", [](const TForm1& f) { return f.psc == 1.0; }},
        {23, u"2E-10", [](const TForm1& f) { return f.psc == 2e-10; }},
        {25, u"1E-6", [](const TForm1& f) { return f.p1x == 1e-6; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ": " + platform::Utf16ToUtf8(c.text));
        WriteSettings(WithLine(c.line, c.text));
        EXPECT_TRUE(c.holds(Show()));
    }
}

// A file that exists but holds nothing: the design defaults at 50, 50, and no text type chosen.
TEST_F(Settings, EmptyFileOpensWithDefaultsAndOkAsksForTheTextType) {
    WriteBytes(SettingsFile(), "");
    WriteHost(FirstDimHostLines());
    TForm1& f = Show(kKz37Tool);
    EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{{Kind::Move, {}, 50, 50}}));
    EXPECT_EQ(f.Edit7.Text, u"3");
    EXPECT_EQ(f.ComboBox4.ItemIndex(), 3);
    EXPECT_EQ(f.ComboBox3.ItemIndex(), -1);
    host.Clear();
    f.Button1Click();
    EXPECT_EQ(host.Boxes(), (std::vector<std::u16string>{kTextTypeMessage}));
}

TEST_F(Settings, ShortFileAppliesTheLinesItHas) {
    auto lines = SettingsLines();
    lines[7] = u"2.5";
    lines[13] = u"4";
    lines.resize(14);
    WriteSettings(lines);
    WriteHost(FirstDimHostLines());
    TForm1& f = Show(kKz37Tool);
    EXPECT_EQ(f.Fmx, 120);
    EXPECT_EQ(f.Edit1.Text, u"2.5");
    EXPECT_EQ(f.Edit7.Text, u"4");
    EXPECT_EQ(f.Edit8.Text, u"15"); // line 14 missing: the design default stays
    EXPECT_EQ(f.psc, 0.0);
}

// Files without a mark are read in code page 932; UTF-16 files by their mark.
TEST_F(Settings, ReadsEveryEncodingTheSiblingToolMayWrite) {
    auto lines = WithLine(8, u"寸法");
    for (const std::string& bytes :
         {platform::EncodeTextLines(lines, false), platform::EncodeTextLines(lines, true)}) {
        WriteBytes(SettingsFile(), bytes);
        EXPECT_EQ(Show().Edit2.Text, u"寸法");
    }
    std::string utf16 = "\xFF\xFE";
    for (const auto& line : lines)
        for (char16_t c : line + u"\r\n") {
            utf16 += static_cast<char>(c & 0xFF);
            utf16 += static_cast<char>(c >> 8);
        }
    WriteBytes(SettingsFile(), utf16);
    TForm1& f = Show();
    EXPECT_EQ(f.Edit2.Text, u"寸法");
    EXPECT_EQ(f.p3x, 1500.0);
}

// A file edited by hand and saved by a modern editor is UTF-8 without a mark: its prefix is read,
// drawn and saved back as typed, not as code page 932 would garble it (約 as 邏?). Bytes that
// are no strict UTF-8 are code page 932's, as before.
TEST_F(Settings, FileWithoutAMarkIsUtf8WhenItsBytesAreStrictUtf8) {
    const struct {
        const char* what;
        std::string prefixBytes; // line 8, as the file holds it
        std::u16string prefix;
    } cases[] = {
        {"UTF-8 without a mark", "\xE7\xB4\x84", u"約"},
        {"code page 932", "\x96\xF1", u"約"},
        {"ASCII only", "ca.", u"ca."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        for (const auto& line : WithLine(8, u"@"))
            bytes += (line == u"@" ? c.prefixBytes : platform::Utf16ToUtf8(line)) + "\r\n";
        WriteBytes(SettingsFile(), bytes);
        WriteHost(HostLines());
        host.Clear();
        TForm1& f = Show();
        EXPECT_EQ(f.Edit2.Text, c.prefix);
        f.Button1Click();
        f.FormClose();
        ASSERT_TRUE(f.AnswerWritten);
        EXPECT_EQ(FileLines(SettingsFile())[8], c.prefix);
        EXPECT_TRUE(ReadBytes(SettingsFile()).starts_with("\xEF\xBB\xBF"));
        bool drawn = false;
        for (const auto& line : FileLines(HostFile()))
            drawn =
                drawn || (line.starts_with(u"cs ") && line.ends_with(u"\"" + c.prefix + u"1500"));
        EXPECT_TRUE(drawn) << "the value drawn with its prefix";
    }
}

// After OK the file holds the options, the position at closing and the extended chain in the
// current frame: UTF-8 with its mark, 31 lines, each ending in CR LF.
TEST_F(Settings, OkSavesOptionsPositionAndTheExtendedChain) {
    auto lines = SettingsLines();
    lines[25] = u"0.000001";
    WriteSettings(lines);
    TForm1& f = Show();
    f.Edit2.Text = u" L= ";
    f.Edit3.Text = u"（参考）";
    f.CheckBox1.Checked = true;
    f.RadioGroup2.SetItemIndex(1);
    f.ComboBox2.SetItemIndex(7);
    host.Left = 333;
    host.Top = -20;
    f.Button1Click();
    ASSERT_TRUE(f.OKflag);
    f.FormClose();
    const std::vector<std::u16string> expected = {
        u"333", u"-20", u"0", u"7",    u"0", u"3", u"2",    u"1",    u" L= ", u"（参考）", u"0.5",
        u"2",   u"2",   u"3", u"15",   u"2", u"0", u"1",    u"1",    u"0",    u"0",        u"0",
        u"0",   u"100", u"0", u"1E-6", u"0", u"0", u"2500", u"1500", u"500"};
    EXPECT_EQ(ReadBytes(SettingsFile()), SettingsBytes(expected));
}

// psc 50 in the file, scale 100 now: the chain is stored in current units afterwards.
TEST_F(Settings, ChainIsSavedInTheCurrentScaleAfterADrawnRun) {
    WriteSettings(WithLine(23, u"50"));
    TForm1& f = Show();
    f.Button1Click();
    f.FormClose();
    const auto saved = FileLines(SettingsFile());
    ASSERT_EQ(saved.size(), 31u);
    EXPECT_EQ(std::vector<std::u16string>(saved.begin() + 22, saved.end()),
              (std::vector<std::u16string>{u"0", u"100", u"0", u"0", u"0", u"0", u"2500", u"3000",
                                           u"1000"}));
}

// A refused run (the point within the chain) draws nothing: the chain goes back exactly as it
// was loaded, with the group, scale and angle it is expressed in, even when the current scale
// and angle differ; only the options and the position change.
TEST_F(Settings, RefusedRunKeepsTheStoredChainInItsOwnFrame) {
    auto hostLines = HostLines();
    hostLines.back() = u"hp1 0 1000"; // level with the upper end of the scaled chain
    hostLines[0] = u"hk 0";
    WriteHost(hostLines);
    auto lines = SettingsLines();
    lines[22] = u"3";
    lines[23] = u"50";
    lines[24] = u"360";
    WriteSettings(lines);
    const std::string hostBefore = ReadBytes(HostFile());
    TForm1& f = Show();
    f.CheckBox3.Checked = true;
    host.Left = 7;
    host.Top = 9;
    host.Clear();
    f.Button1Click();
    f.FormClose();
    EXPECT_EQ(host.Boxes(), (std::vector<std::u16string>{kInsideMessage}));
    EXPECT_EQ(ReadBytes(HostFile()), hostBefore);
    lines[0] = u"7";
    lines[1] = u"9";
    lines[20] = u"1";
    EXPECT_EQ(ReadBytes(SettingsFile()), SettingsBytes(lines));
}

// A file that describes no whole chain gives kz38 nothing to extend: cut short (before its last
// line, or inside it), a chain line that is no number, a scale no layer group has. kz38 refuses
// before its dialog opens and changes neither file; before, it drew from made-up points at (0, 0)
// or at a hundred times the size. kz37 starts a new chain over it.
TEST_F(Settings, FileThatDescribesNoWholeChainIsRefusedByKz38AndReplacedByKz37) {
    const struct {
        const char* what;
        size_t lines;           // how many of the example's lines the file keeps
        int32_t line = -1;      // and the one line replaced
        std::u16string text{};  // by this
        bool cutInside = false; // the last line without its line end
        size_t padding = 0;     // a 32nd line of this many letters
    } cases[] = {
        {"no line at all", 0},
        {"options only", 10},
        {"ends before its scale", 23},
        {"ends after its scale", 24},
        {"ends before the last coordinate", 30},
        {"the last coordinate cut off mid-way", 31, -1, u"", true},
        {"a coordinate that is no number", 31, SettingsLine::P2y, u"2500mm"},
        {"an empty coordinate", 31, SettingsLine::P1x, u""},
        {"an angle that is no number", 31, SettingsLine::Angle, u"inf"},
        {"a layer group that is no number", 31, SettingsLine::LayerGroup, u"group"},
        {"an empty scale", 31, SettingsLine::Scale, u""},
        {"a scale written as a ratio", 31, SettingsLine::Scale, u"1:100"},
        {"a scale of 0", 31, SettingsLine::Scale, u"0"},
        {"a negative scale", 31, SettingsLine::Scale, u"-100"},
        {"a scale at the smallest bound", 31, SettingsLine::Scale, u"1E-10"},
        {"a scale far beyond any layer group's", 31, SettingsLine::Scale, u"1E20"},
        {"a scale just beyond the largest", 31, SettingsLine::Scale, u"1.0000001E10"},
        {"a whole chain in a file far larger than the tools write", 31, -1, u"", false, 70000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = SettingsLines();
        if (c.line >= 0) lines[static_cast<size_t>(c.line)] = c.text;
        lines.resize(c.lines);
        std::string bytes = SettingsBytes(lines);
        if (c.cutInside) bytes.resize(bytes.size() - 3); // "500\r\n" cut to "50"
        if (c.padding > 0) bytes += std::string(c.padding, 'x') + "\r\n";
        WriteBytes(SettingsFile(), bytes);
        WriteHost(HostLines());
        const std::string hostBefore = ReadBytes(HostFile());
        host.Clear();
        TForm1& f = Show();
        EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{
                                   {Kind::Confirmation, kBrokenChainMessage}, {Kind::Close, {}}}));
        f.FormClose();
        EXPECT_EQ(ReadBytes(HostFile()), hostBefore);
        EXPECT_EQ(ReadBytes(SettingsFile()), bytes);

        // kz37 draws the first dimension of a new chain and stores it whole.
        WriteHost(FirstDimHostLines());
        host.Clear();
        TForm1& first = Show(kKz37Tool);
        first.ComboBox3.SetItemIndex(0); // an empty file chooses none
        first.Button1Click();
        first.FormClose();
        EXPECT_TRUE(host.Boxes().empty());
        EXPECT_TRUE(first.AnswerWritten);
        const auto saved = FileLines(SettingsFile());
        ASSERT_EQ(saved.size(), 31u);
        EXPECT_EQ(
            std::vector<std::u16string>(saved.begin() + SettingsLine::LayerGroup, saved.end()),
            (std::vector<std::u16string>{u"0", u"100", u"0", u"0", u"0", u"0", u"1000", u"1500",
                                         u"500"}));
    }
}

// The bounds of what is whole: a file that goes on after its last line, a last line without its
// line end after it, the scales at the edges of what a layer group can have. The dialog opens.
TEST_F(Settings, WholeChainsAtTheirBoundsOpenTheDialog) {
    const struct {
        const char* what;
        std::vector<std::u16string> extra; // lines after the 31
        int32_t line = -1;
        std::u16string text{};
    } cases[] = {
        {"a 32nd line", {u"a note"}},
        {"a 32nd line without its end", {u""}},
        {"the scale just above the smallest bound", {}, SettingsLine::Scale, u"1.0000001E-10"},
        {"the largest scale", {}, SettingsLine::Scale, u"1E10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = SettingsLines();
        if (c.line >= 0) lines[static_cast<size_t>(c.line)] = c.text;
        std::string bytes = SettingsBytes(lines);
        for (const auto& line : c.extra) bytes += platform::Utf16ToUtf8(line) + "\r\n";
        if (!c.extra.empty() && c.extra.back().empty()) bytes.resize(bytes.size() - 2);
        WriteBytes(SettingsFile(), bytes);
        WriteHost(HostLines());
        host.Clear();
        Show();
        EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{{Kind::Move, {}, 120, 80}}));
    }
}

// read into or written from the wrong control shows.
std::vector<std::u16string> DistinctLines() {
    return {u"301", u"302",  u"3",    u"4",   u"5",   u"6",   u"1",  u"1.5",
            u"pre", u"suf",  u"0.25", u"2.5", u"3.5", u"4.5", u"30", u"5.5",
            u"1",   u"1",    u"1",    u"0",   u"1",   u"0",   u"7",  u"250",
            u"45",  u"-1.5", u"-2.5", u"3.5", u"4.5", u"5.5", u"6.5"};
}

TEST_F(Settings, EachLineLoadsIntoItsOwnControlOrField) {
    WriteSettings(DistinctLines());
    const TForm1& f = Show();
    EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{{Kind::Move, {}, 301, 302}}));
    EXPECT_EQ(f.ComboBox1.ItemIndex(), 3);
    EXPECT_EQ(f.ComboBox2.ItemIndex(), 4);
    EXPECT_EQ(f.ComboBox3.ItemIndex(), 5);
    EXPECT_EQ(f.ComboBox4.ItemIndex(), 6);
    EXPECT_EQ(f.ComboBox5.ItemIndex(), 1);
    const std::vector<std::u16string> edits = {f.Edit1.Text, f.Edit2.Text, f.Edit3.Text,
                                               f.Edit4.Text, f.Edit5.Text, f.Edit6.Text,
                                               f.Edit7.Text, f.Edit8.Text, f.Edit9.Text};
    EXPECT_EQ(edits, (std::vector<std::u16string>{u"1.5", u"pre", u"suf", u"0.25", u"2.5", u"3.5",
                                                  u"4.5", u"30", u"5.5"}));
    EXPECT_EQ(f.RadioGroup1.ItemIndex(), 1);
    EXPECT_EQ(f.RadioGroup2.ItemIndex(), 1);
    EXPECT_EQ(f.plg, 7);
    EXPECT_EQ(f.psc, 250.0);
    EXPECT_EQ(f.pjk, 45.0);
    EXPECT_EQ((std::vector<double>{f.p1x, f.p1y, f.p2x, f.p2y, f.p3x, f.p3y}),
              (std::vector<double>{-1.5, -2.5, 3.5, 4.5, 5.5, 6.5}));
}

// One check box on at a time, so that two boxes read the other way round would show.
TEST_F(Settings, EachCheckBoxLineChecksItsOwnBox) {
    for (size_t line = 18; line <= 21; ++line) {
        SCOPED_TRACE(line);
        auto lines = SettingsLines();
        lines[line] = u"1";
        WriteSettings(lines);
        const TForm1& f = Show();
        EXPECT_EQ((std::vector<bool>{f.CheckBox1.Checked, f.CheckBox2.Checked, f.CheckBox3.Checked,
                                     f.CheckBox4.Checked}),
                  (std::vector<bool>{line == 18, line == 19, line == 20, line == 21}));
    }
}

// Without exchange data the chain's frame is saved as loaded: what was read is written back
// unchanged, every control and field to its own line.
TEST_F(Settings, EveryControlAndFieldSavesToItsOwnLine) {
    WriteSettings(DistinctLines());
    TForm1& f = Show();
    f.JG.reset();
    WriteBytes(SettingsFile(), "");
    f.SaveDatFile(SettingsLinesOf(f));
    EXPECT_EQ(ReadBytes(SettingsFile()), SettingsBytes(DistinctLines()));
}

// An edit holding a line break, which no field of the dialog can take, is saved up to it: the file
// keeps its 31 lines and every later setting its place.
TEST_F(Settings, EditTextIsSavedUpToItsFirstLineBreak) {
    WriteSettings(SettingsLines());
    TForm1& f = Show();
    f.JG.reset();
    f.Edit1.Text = u"2\r\n";
    f.Edit2.Text = u"a\rb";
    f.Edit3.Text = u"約\nc";
    f.Edit9.Text = u"\r\n3";
    f.SaveDatFile(SettingsLinesOf(f));
    auto expected = SettingsLines();
    expected[7] = u"2";
    expected[8] = u"a";
    expected[9] = u"約";
    expected[15] = u"";
    EXPECT_EQ(ReadBytes(SettingsFile()), SettingsBytes(expected));
}

// A line's check replaces whatever the control held: a box already checked is cleared by a 0 or a
// word, a list's selection goes with an index past its end.
TEST_F(Settings, LoadingReplacesWhatTheControlsHeld) {
    RecordingHost screen;
    TForm1 f(screen);
    f.CheckBox1.Checked = true;
    f.CheckBox2.Checked = true;
    f.ComboBox1.SetItemIndex(5);
    auto lines = SettingsLines();
    lines[2] = u"12";
    lines[18] = u"0";
    lines[19] = u"yes";
    ReadSettingsLines(f, lines);
    EXPECT_EQ(f.ComboBox1.ItemIndex(), -1);
    EXPECT_FALSE(f.CheckBox1.Checked);
    EXPECT_FALSE(f.CheckBox2.Checked);
}

// What the host stand-in and the sibling tool write before a chain exists: the dialog's design
// defaults at 50, 50 with the current text type, and an empty chain at scale 1.
TEST(SettingsFile, DefaultLinesHoldTheDesignedOptionsAndNoChain) {
    EXPECT_EQ(DefaultSettingsLines(),
              (std::vector<std::u16string>{u"50", u"50", u"0",   u"0", u"0", u"3", u"2",  u"1",
                                           u"",   u"",   u"0.5", u"2", u"2", u"3", u"15", u"2",
                                           u"0",  u"0",  u"0",   u"0", u"0", u"0", u"0",  u"1",
                                           u"0",  u"0",  u"0",   u"0", u"0", u"0", u"0"}));
    EXPECT_EQ(DefaultSettingsLines().size(), static_cast<size_t>(SettingsLine::Count));
}

TEST_F(Settings, DialogShownOnTheDefaultLinesOpensAsDesigned) {
    WriteSettings(DefaultSettingsLines());
    TForm1& shown = Show();
    EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{{Kind::Move, {}, 50, 50}}));
    EXPECT_EQ(shown.ComboBox3.ItemIndex(), 0);
    EXPECT_EQ(shown.psc, 1.0);
    RecordingHost screen;
    const TForm1 designed(screen);
    auto shownLines = SettingsLinesOf(shown);
    auto designedLines = SettingsLinesOf(designed);
    // Everything but the position, the text type (filled in on showing) and the chain.
    shownLines.resize(SettingsLine::LayerGroup);
    designedLines.resize(SettingsLine::LayerGroup);
    for (auto* lines : {&shownLines, &designedLines}) {
        (*lines)[SettingsLine::FormLeft] = (*lines)[SettingsLine::FormTop] = u"";
        (*lines)[SettingsLine::TextType] = u"";
    }
    EXPECT_EQ(shownLines, designedLines);
}
