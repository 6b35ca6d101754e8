// The answer and the settings file as one outcome: whichever replacement fails, the stored chain
// is the one the host draws (the old one when it draws nothing), the user is told which file
// could not be written and why, and nothing of ours is left in the folder.
#include "AppFixture.h"

#include "app/Messages.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace {

const char16_t* const kReason = u"試しの失敗";

// Written out in full: these pin how the file's name and the reason fill the catalogue's texts.
std::u16string Unwritten(const char16_t* file) {
    return std::u16string(file) + u" を書き込めませんでした（" + kReason +
           u"）。作図は行われていません。";
}
const std::u16string kNotRestored = std::u16string(u"kz37.dat を元に戻せませんでした（") + kReason +
                                    u"）。直列寸法は kz37 から作図し直して下さい。";

// A file of the tool's folder: absent, or these bytes.
using FileState = std::optional<std::string>;

FileState StateOf(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return std::nullopt;
    return ReadBytes(file);
}

struct Failure {
    const char16_t* file; // in the tool's folder
    platform::WriteStage stage;
    int passing = 0;
};

} // namespace

class SaveRunFiles : public FormFixture {
  protected:
    void TearDown() override {
        platform::SetWriteFailureForTest(false);
        FormFixture::TearDown();
    }

    // The host's file with point 1 at `picked` (and kz37's points 2 and 3 after it).
    void Prepare(const ToolKind& tool, bool withSettings, const char16_t* picked) {
        auto lines = HostLines();
        lines.back() = picked;
        if (&tool == &kKz37Tool) {
            lines.push_back(u"hp2 0 1000");
            lines.push_back(u"hp3 1500 500");
        }
        WriteHost(lines);
        std::filesystem::remove(SettingsFile());
        if (withSettings) WriteSettings(SettingsLines());
    }

    // Shows the tool, presses OK with the failures injected and closes it as a front end would.
    void RunOk(const ToolKind& tool, const std::vector<Failure>& failures) {
        host.Clear();
        TForm1& f = Show(tool);
        ASSERT_FALSE(host.CloseRequested);
        for (const Failure& failure : failures)
            platform::AddWriteFailureForTest(folder.Dir() + failure.file, failure.stage, kReason,
                                             failure.passing);
        f.Button1Click();
        ASSERT_TRUE(f.OKflag);
        f.FormClose();
        platform::SetWriteFailureForTest(false);
    }

    // Only the tool's two files and its lock file: no temporary file of a write is left.
    void ExpectNothingElseInTheFolder() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path))
            names.insert(entry.path().filename().string());
        names.erase("JWC_TEMP.TXT");
        names.erase("kz37.dat");
        names.erase("kz37.lock");
        EXPECT_EQ(names, std::set<std::string>{});
    }
};

struct SaveCase {
    const char* what;
    const ToolKind* tool;
    bool withSettings;
    std::vector<Failure> failures;
    std::vector<std::u16string> boxes;
    enum Host { HostAsWritten, NoHostFile, Answered } host;
    enum Settings { SettingsAsBefore, SettingsDrawn } settings;
};

// Each replacement failing in turn, for kz38 extending a chain and kz37 starting one. Only the
// last but one case leaves the chain ahead of the drawing: the old settings could not be put
// back, and the user is told to start the chain anew.
TEST_F(SaveRunFiles, EachFailedReplacementLeavesAChainThatMatchesTheDrawing) {
    using W = platform::WriteStage;
    const SaveCase cases[] = {
        {"kz38, nothing fails",
         &kKz38Tool,
         true,
         {},
         {},
         SaveCase::Answered,
         SaveCase::SettingsDrawn},
        {"kz38, settings refused while written",
         &kKz38Tool,
         true,
         {{u"kz37.dat", W::Contents}},
         {Unwritten(u"kz37.dat")},
         SaveCase::HostAsWritten,
         SaveCase::SettingsAsBefore},
        {"kz38, settings refused at the rename",
         &kKz38Tool,
         true,
         {{u"kz37.dat", W::Rename}},
         {Unwritten(u"kz37.dat")},
         SaveCase::HostAsWritten,
         SaveCase::SettingsAsBefore},
        {"kz38, answer refused while written",
         &kKz38Tool,
         true,
         {{u"JWC_TEMP.TXT", W::Contents}},
         {Unwritten(u"JWC_TEMP.TXT")},
         SaveCase::NoHostFile,
         SaveCase::SettingsAsBefore},
        {"kz38, answer refused at the rename after the settings were replaced: put back",
         &kKz38Tool,
         true,
         {{u"JWC_TEMP.TXT", W::Rename}},
         {Unwritten(u"JWC_TEMP.TXT")},
         SaveCase::NoHostFile,
         SaveCase::SettingsAsBefore},
        {"kz38, answer refused and the old settings cannot go back",
         &kKz38Tool,
         true,
         {{u"JWC_TEMP.TXT", W::Rename}, {u"kz37.dat", W::Rename, 1}},
         {Unwritten(u"JWC_TEMP.TXT"), kNotRestored},
         SaveCase::NoHostFile,
         SaveCase::SettingsDrawn},
        {"kz37's first run, answer refused at the rename: no settings file again",
         &kKz37Tool,
         false,
         {{u"JWC_TEMP.TXT", W::Rename}},
         {Unwritten(u"JWC_TEMP.TXT")},
         SaveCase::NoHostFile,
         SaveCase::SettingsAsBefore},
        {"kz37 over a chain, answer refused at the rename: the old chain back",
         &kKz37Tool,
         true,
         {{u"JWC_TEMP.TXT", W::Rename}},
         {Unwritten(u"JWC_TEMP.TXT")},
         SaveCase::NoHostFile,
         SaveCase::SettingsAsBefore},
        {"kz37, settings refused at the rename",
         &kKz37Tool,
         true,
         {{u"kz37.dat", W::Rename}},
         {Unwritten(u"kz37.dat")},
         SaveCase::HostAsWritten,
         SaveCase::SettingsAsBefore},
    };
    // What each tool leaves when nothing fails.
    std::map<const ToolKind*, std::pair<FileState, FileState>> drawn;
    for (const ToolKind* tool : {&kKz38Tool, &kKz37Tool}) {
        Prepare(*tool, true, u"hp1 0 2500");
        RunOk(*tool, {});
        ASSERT_TRUE(form->AnswerWritten);
        drawn[tool] = {StateOf(HostFile()), StateOf(SettingsFile())};
    }
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(*c.tool, c.withSettings, u"hp1 0 2500");
        const FileState hostBefore = StateOf(HostFile()), settingsBefore = StateOf(SettingsFile());
        RunOk(*c.tool, c.failures);
        EXPECT_EQ(host.Boxes(), c.boxes);
        EXPECT_EQ(form->AnswerWritten, c.host == SaveCase::Answered);
        const FileState hostAfter = StateOf(HostFile());
        switch (c.host) {
        case SaveCase::HostAsWritten:
            EXPECT_EQ(hostAfter, hostBefore);
            break;
        case SaveCase::NoHostFile:
            EXPECT_EQ(hostAfter, std::nullopt);
            break;
        case SaveCase::Answered:
            EXPECT_EQ(hostAfter, drawn[c.tool].first);
            break;
        }
        if (c.settings == SaveCase::SettingsDrawn && c.withSettings)
            EXPECT_EQ(StateOf(SettingsFile()), drawn[c.tool].second);
        else
            EXPECT_EQ(StateOf(SettingsFile()), settingsBefore);
        ExpectNothingElseInTheFolder();
    }
}

// A refused point saves the options alone, as ever; when even that fails the user hears of it
// after the refusal, and the settings stay whole.
TEST_F(SaveRunFiles, OptionsThatCannotBeSavedAfterARefusalAreNamed) {
    Prepare(kKz38Tool, true, u"hp1 0 500");
    const FileState hostBefore = StateOf(HostFile()), settingsBefore = StateOf(SettingsFile());
    RunOk(kKz38Tool, {{u"kz37.dat", platform::WriteStage::Contents}});
    EXPECT_EQ(host.Boxes(), (std::vector<std::u16string>{kInsideMessage, Unwritten(u"kz37.dat")}));
    EXPECT_EQ(StateOf(HostFile()), hostBefore);
    EXPECT_EQ(StateOf(SettingsFile()), settingsBefore);
    ExpectNothingElseInTheFolder();
}
