// What both tools refuse before their dialog opens, with nothing read or written: a folder another
// run holds, a picked point the host did not hand over, a scale the host never sends; and the
// order of these refusals.
#include "AppFixture.h"

#include "app/Messages.h"

#include "platform/FolderLock.h"

#include <chrono>
#include <filesystem>

using Kind = RecordingHost::Kind;

namespace {

// The host's file for the tool: HostLines with point 1 as `pointLine` (none when empty), and for
// kz37 its points 2 and 3 after it.
std::vector<std::u16string> HostLinesFor(const ToolKind& tool, const std::u16string& pointLine) {
    auto lines = HostLines();
    lines.pop_back(); // HostLines' own "hp1 0 2500"
    if (!pointLine.empty()) lines.push_back(pointLine);
    if (&tool == &kKz37Tool) {
        lines.push_back(u"hp2 0 1000");
        lines.push_back(u"hp3 1500 500");
    }
    return lines;
}

} // namespace

class RefusalAtShow : public FormFixture {
  protected:
    // Shows the tool on the folder as it is and expects it to refuse with `message` at once,
    // then closes it as a front end would: neither file may have changed.
    void ExpectRefusal(const ToolKind& tool, const char16_t* message) {
        const std::string hostBefore = ReadBytes(HostFile());
        const bool settingsExisted = std::filesystem::exists(SettingsFile());
        const std::string settingsBefore = ReadBytes(SettingsFile());
        host.Clear();
        TForm1& f = Show(tool);
        EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{{Kind::Confirmation, message},
                                                                  {Kind::Close, {}}}));
        f.FormClose();
        EXPECT_EQ(ReadBytes(HostFile()), hostBefore);
        EXPECT_EQ(std::filesystem::exists(SettingsFile()), settingsExisted);
        EXPECT_EQ(ReadBytes(SettingsFile()), settingsBefore);
    }
    void ExpectOpens(const ToolKind& tool) {
        host.Clear();
        Show(tool);
        ASSERT_EQ(host.Events.size(), 1u);
        EXPECT_EQ(host.Events[0].kind, Kind::Move);
    }
};

// kz38 started some other way than by the host through kz38.bat: each way picked point 1 can be
// missing. Before, kz38 drew to (0, 0) and stored a chain extended to the origin.
TEST_F(RefusalAtShow, EachToolRefusesWhenPointOneWasNotHandedOver) {
    const struct {
        const char* what;
        bool hostFile;
        const char16_t* pointLine;
    } cases[] = {
        {"no host file at all (the exe double-clicked)", false, u""},
        {"no hp1 line", true, u""},
        {"hp1 with one number", true, u"hp1 2500"},
        {"hp1 with a number followed by letters", true, u"hp1 0 2500abc"},
        {"hp1 with three numbers", true, u"hp1 0 2500 7"},
        {"hp1 with a number beyond a double's range", true, u"hp1 0 1e400"},
        {"another point only", true, u"hp4 0 2500"},
    };
    for (const ToolKind* tool : {&kKz38Tool, &kKz37Tool}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(tool->Name) + ": " + c.what);
            WriteSettings(SettingsLines());
            std::filesystem::remove(HostFile());
            if (c.hostFile) WriteHost(HostLinesFor(*tool, c.pointLine));
            ExpectRefusal(*tool, tool == &kKz38Tool ? kKz38MissingPointsMessage
                                                    : kKz37MissingPointsMessage);
        }
        SCOPED_TRACE(std::string(tool->Name) + ": point 1 padded as the host writes it");
        WriteHost(HostLinesFor(*tool, u"hp1      0   2500"));
        ExpectOpens(*tool);
    }
}

// The exe started twice without the host in between: the second run finds the first one's answer,
// which hands over no point, and refuses instead of drawing to the origin.
TEST_F(RefusalAtShow, SecondRunOnTheFirstOnesAnswerRefuses) {
    WriteHost(HostLines());
    WriteSettings(SettingsLines());
    TForm1& first = Show();
    first.Button1Click();
    first.FormClose();
    ASSERT_TRUE(first.AnswerWritten);
    ExpectRefusal(kKz38Tool, kKz38MissingPointsMessage);
}

// A current layer group's scale of 0, below 0 or no number (which reads as 0, infinities and
// NaN included): the drawing would be degenerate or mirrored. Nor one that kz37.dat could not
// store and read back: at or below 1e-10 (1e-11 used to be taken and then read back as 1), or
// beyond 1e10. No scales at all: not the host's file.
TEST_F(RefusalAtShow, EachToolRefusesAScaleTheHostNeverSends) {
    const struct {
        const char16_t* scales; // "hs" and the sixteen groups' scales
        const char16_t* group;  // the current layer group's line
        bool opens;
    } cases[] = {
        {u"hs 0 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2", false},
        {u"hs -100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2", false},
        {u"hs nan 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2", false},
        {u"hs inf 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2", false},
        {u"hs -Infinity 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2",
         false},
        {u"hs 1e400 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2", false},
        // The current group's scale counts, not the first group's.
        {u"hs 100 100 100 0 100 100 100 100 100 100 100 100 100 100 100 100", u"lg3 2", false},
        {u"hs 0 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg3 2", true},
        {u"hs 1e-300 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2", false},
        {u"hs 1e-11 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2", false},
        {u"hs 1e-10 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2", false},
        {u"hs 2e-10 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2", true},
        {u"hs 1e10 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2", true},
        {u"hs 1.0000001e10 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2",
         false},
        {u"hs 1e20 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2", false},
        // Fewer than sixteen scales is no "hs" line the reader takes: none were handed over.
        {u"hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0 2", false},
        {u"hx", u"lg0 2", false},
    };
    for (const ToolKind* tool : {&kKz38Tool, &kKz37Tool}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(tool->Name) + ": " + platform::Utf16ToUtf8(c.scales) + ", " +
                         platform::Utf16ToUtf8(c.group));
            auto lines = HostLinesFor(*tool, u"hp1 0 2500");
            for (auto& line : lines) {
                if (line.starts_with(u"hs ")) line = c.scales;
                if (line.starts_with(u"lg0 ")) line = c.group;
            }
            WriteHost(lines);
            WriteSettings(SettingsLines());
            if (c.opens)
                ExpectOpens(*tool);
            else
                ExpectRefusal(*tool, kScaleMessage);
        }
    }
}

// One message, the first that applies: the chain kz38 extends, then the point, then the scale.
TEST_F(RefusalAtShow, RefusalsComeInTheirOrder) {
    auto lines = HostLinesFor(kKz38Tool, u"");
    lines[1] = u"hs 0 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100";
    WriteHost(lines);
    ExpectRefusal(kKz38Tool, kNoChainMessage);
    WriteSettings(SettingsLines());
    ExpectRefusal(kKz38Tool, kKz38MissingPointsMessage);
    lines.push_back(u"hp1 0 2500");
    WriteHost(lines);
    ExpectRefusal(kKz38Tool, kScaleMessage);
}

// Another run holds the folder (its dialog open, or its files not yet written): this one waits
// for it as long as it is told and then refuses before reading anything; once the other has
// ended it opens.
TEST_F(RefusalAtShow, FolderHeldByAnotherRunIsRefusedUntilItsEnd) {
    WriteHost(HostLines());
    WriteSettings(SettingsLines());
    platform::FolderLock other;
    ASSERT_EQ(other.Acquire(folder.Dir() + u"kz37.lock", std::chrono::milliseconds(0)),
              platform::FolderLock::Outcome::Held);
    for (const ToolKind* tool : {&kKz38Tool, &kKz37Tool}) {
        SCOPED_TRACE(tool->Name);
        host.Clear();
        form = std::make_unique<TForm1>(host, *tool);
        form->ToolLockWait = std::chrono::milliseconds(0);
        form->FormShow();
        EXPECT_EQ(host.Events,
                  (std::vector<RecordingHost::Event>{{Kind::Confirmation, kToolFolderBusyMessage},
                                                     {Kind::Close, {}}}));
        EXPECT_EQ(form->JG, nullptr);
        form->FormClose();
    }
    other.Release();
    ExpectOpens(kKz38Tool);
    // The dialog holds the folder until it closes.
    platform::FolderLock after;
    EXPECT_EQ(after.Acquire(folder.Dir() + u"kz37.lock", std::chrono::milliseconds(0)),
              platform::FolderLock::Outcome::Busy);
    form->Button2Click();
    form->FormClose();
    EXPECT_EQ(after.Acquire(folder.Dir() + u"kz37.lock", std::chrono::milliseconds(0)),
              platform::FolderLock::Outcome::Held);
}
