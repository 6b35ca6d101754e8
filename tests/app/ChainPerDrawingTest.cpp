// Which chain kz38 extends, by the drawing the host names: (a drawing with or without a path) x
// (a chain recorded for it, for another drawing, for none) x (the dialog, answered はい or いいえ,
// or /q). Each case's refusal or answer, the chain it extends, and the files it leaves.
#include "AppFixture.h"

#include "app/DrawingChains.h"
#include "app/Messages.h"
#include "app/SettingsFile.h"

#include <algorithm>
#include <filesystem>
#include <optional>

using Kind = RecordingHost::Kind;

namespace {

const std::u16string kPlan = u"C:\\jww\\平面図.jww";
const std::u16string kSection = u"C:\\jww\\断面図.jww";

// Two chains from height 0 to 1000: the plan's with its dimension line at x 1500, the section's
// at x 6500. kz37.dat holds the section's, drawn last.
std::vector<std::u16string> ChainAt(int x) {
    const std::u16string at = IntToText(x), line = IntToText(x + 1500);
    return {u"0", u"100", u"0", at, u"0", at, u"1000", line, u"500"};
}

// The dimension line a run above the chain draws to (.., 2500), as the answer holds it.
std::u16string DimensionLineAt(int x) {
    const std::u16string line = IntToText(x + 1500);
    return line + u" 1000 " + line + u" 2500";
}

enum class Records { None, ForThisDrawing, ForAnotherDrawing };
enum class Mode { DialogNo, DialogYes, Quick };
enum class Result { SectionsChain, PlansChain, Asked, Refused };

struct Case {
    const char* what;
    bool withPath; // the host names the plan; else no "file=" line
    Records records;
    Mode mode;
    Result result;
};

} // namespace

class ChainPerDrawing : public FormFixture {
  protected:
    void Prepare(const Case& c) {
        auto host = HostLines();
        if (c.withPath) host.insert(host.begin(), u"file=" + kPlan);
        WriteHost(host);
        auto settings = SettingsLines();
        const auto section = ChainAt(5000);
        std::copy(section.begin(), section.end(), settings.begin() + SettingsLine::LayerGroup);
        WriteSettings(settings);
        std::vector<DrawingChain> chains;
        if (c.records == Records::ForThisDrawing) chains.push_back({kPlan, ChainAt(0)});
        if (c.records != Records::None) chains.insert(chains.begin(), {kSection, section});
        std::filesystem::remove(ChainsFile());
        if (!chains.empty()) WriteBytes(ChainsFile(), SettingsBytes(DrawingChainsLines(chains)));
    }
    std::filesystem::path ChainsFile() const { return folder.File("kz37chains.dat"); }
    std::optional<std::string> ChainsBytes() const {
        if (!std::filesystem::exists(ChainsFile())) return std::nullopt;
        return ReadBytes(ChainsFile());
    }
};

TEST_F(ChainPerDrawing, EachDrawingExtendsItsOwnChainOrAsks) {
    const Case cases[] = {
        // Without a path, kz37.dat's chain as ever, whatever is recorded.
        {"no path, nothing recorded", false, Records::None, Mode::DialogNo, Result::SectionsChain},
        {"no path, nothing recorded, /q", false, Records::None, Mode::Quick, Result::SectionsChain},
        {"no path, recorded for another", false, Records::ForAnotherDrawing, Mode::DialogNo,
         Result::SectionsChain},
        {"no path, recorded for another, /q", false, Records::ForAnotherDrawing, Mode::Quick,
         Result::SectionsChain},
        // The plan's own chain, although kz37.dat's is the section's.
        {"own chain", true, Records::ForThisDrawing, Mode::DialogNo, Result::PlansChain},
        {"own chain, /q", true, Records::ForThisDrawing, Mode::Quick, Result::PlansChain},
        // kz37.dat's chain is the section's, none the plan's: asked, or refused without a dialog.
        {"another's chain, いいえ", true, Records::ForAnotherDrawing, Mode::DialogNo,
         Result::Asked},
        {"another's chain, はい", true, Records::ForAnotherDrawing, Mode::DialogYes,
         Result::SectionsChain},
        {"another's chain, /q", true, Records::ForAnotherDrawing, Mode::Quick, Result::Refused},
        // Nothing recorded: kz37.dat's chain was drawn in a drawing never saved; continued here.
        {"nothing recorded", true, Records::None, Mode::DialogNo, Result::SectionsChain},
        {"nothing recorded, /q", true, Records::None, Mode::Quick, Result::SectionsChain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c);
        const std::string hostBefore = ReadBytes(HostFile());
        const std::string settingsBefore = ReadBytes(SettingsFile());
        const std::optional<std::string> chainsBefore = ChainsBytes();
        host.Clear();
        host.Answer = c.mode == Mode::DialogYes;
        form = std::make_unique<TForm1>(host, kKz38Tool);
        form->Quick = c.mode == Mode::Quick;
        form->FormShow();

        const std::u16string question =
            FilledMessage(kOtherDrawingQuestion, kDrawingField, kSection);
        if (c.result == Result::Asked || c.result == Result::Refused) {
            const RecordingHost::Event said =
                c.result == Result::Asked
                    ? RecordingHost::Event{Kind::Question, question}
                    : RecordingHost::Event{
                          Kind::Confirmation,
                          FilledMessage(kOtherDrawingMessage, kDrawingField, kSection)};
            EXPECT_EQ(host.Events, (std::vector<RecordingHost::Event>{said, {Kind::Close, {}}}));
            form->FormClose();
            EXPECT_FALSE(form->OKflag);
            EXPECT_EQ(ReadBytes(HostFile()), hostBefore);
            EXPECT_EQ(ReadBytes(SettingsFile()), settingsBefore);
            EXPECT_EQ(ChainsBytes(), chainsBefore);
            continue;
        }
        ASSERT_FALSE(host.CloseRequested);
        EXPECT_EQ(host.Boxes(), c.mode == Mode::DialogYes ? std::vector<std::u16string>{question}
                                                          : std::vector<std::u16string>{});
        form->Button1Click();
        form->FormClose();
        ASSERT_TRUE(form->AnswerWritten);
        const int x = c.result == Result::PlansChain ? 0 : 5000;
        const auto answer = FileLines(HostFile());
        EXPECT_NE(std::find(answer.begin(), answer.end(), DimensionLineAt(x)), answer.end())
            << "the dimension line of the chain at x " << x;
        // Its upper end moved to the picked point, (0, 2500).
        auto extended = ChainAt(x);
        extended[SettingsLine::P2x - SettingsLine::LayerGroup] = u"0";
        extended[SettingsLine::P2y - SettingsLine::LayerGroup] = u"2500";
        const auto saved = FileLines(SettingsFile());
        EXPECT_EQ(
            std::vector<std::u16string>(saved.begin() + SettingsLine::LayerGroup, saved.end()),
            extended);
        if (!c.withPath) {
            EXPECT_EQ(ChainsBytes(), chainsBefore) << "a drawing never saved records nothing";
            continue;
        }
        // The plan's chain recorded as the newest, the section's kept after it.
        std::vector<DrawingChain> chains = {{kPlan, extended}};
        if (c.records != Records::None) chains.push_back({kSection, ChainAt(5000)});
        EXPECT_EQ(ChainsBytes(), SettingsBytes(DrawingChainsLines(chains)));
    }
}

// kz37 records the chain it starts for a saved drawing, as the newest, and leaves the records
// alone in a drawing never saved.
TEST_F(ChainPerDrawing, Kz37RecordsTheChainItStartsInASavedDrawing) {
    for (const bool withPath : {true, false}) {
        SCOPED_TRACE(withPath ? "saved drawing" : "drawing never saved");
        Prepare({"", false, Records::ForAnotherDrawing, Mode::DialogNo, Result::SectionsChain});
        auto hostLines = HostLines();
        hostLines.back() = u"hp1 0 0";
        hostLines.insert(hostLines.end(), {u"hp2 0 1000", u"hp3 1500 500"});
        if (withPath) hostLines.insert(hostLines.begin(), u"file=" + kPlan);
        WriteHost(hostLines);
        const std::optional<std::string> chainsBefore = ChainsBytes();
        host.Clear();
        TForm1& f = Show(kKz37Tool);
        f.Button1Click();
        f.FormClose();
        ASSERT_TRUE(f.AnswerWritten);
        if (withPath)
            EXPECT_EQ(ChainsBytes(), SettingsBytes(DrawingChainsLines(std::vector<DrawingChain>{
                                         {kPlan, ChainAt(0)}, {kSection, ChainAt(5000)}})));
        else
            EXPECT_EQ(ChainsBytes(), chainsBefore);
    }
}
