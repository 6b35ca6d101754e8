// The headless kz37 on real tool folders: the bundled first-run example pinned byte for byte,
// kz38 run next on the chain it stored, its refusals and usage, and kzhost running both tools
// through their batch files as the host would.
#include "tests/support/CommandLines.h"
#include "tests/support/Example.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

using namespace testsupport;

namespace {

const char* const kMissingPoints =
    "寸法を測る１点目・２点目と寸法線の位置の３点を指示して下さい。\n";

// A tool folder as the host leaves it for kz37's first run: the example's host file alone.
class Kz37Console : public ::testing::Test {
  public:
    void SetUp() override {
        std::filesystem::copy_file(Kz37ExampleFolder() / "JWC_TEMP.TXT",
                                   folder.File("JWC_TEMP.TXT"));
    }

    Outcome Kz37(const std::string& args) {
        return RunProgram(KZ37_BINARY, "--dir '" + folder.path.string() + "' " + args, outputs);
    }
    Outcome Kz38(const std::string& args) {
        return RunProgram(KZ38_BINARY, "--dir '" + folder.path.string() + "' " + args, outputs);
    }

    std::string Host() const { return ReadBytes(folder.File("JWC_TEMP.TXT")); }
    std::string Settings() const { return ReadBytes(folder.File("kz37.dat")); }
    bool SettingsExist() const { return std::filesystem::exists(folder.File("kz37.dat")); }
    // Keeps the host's lines but those beginning with `prefix`, which give way to `lines`.
    void ReplaceHostLines(const std::u16string& prefix, const std::vector<std::u16string>& lines) {
        std::vector<std::u16string> kept;
        for (const auto& line : FileLines(folder.File("JWC_TEMP.TXT")))
            if (!line.starts_with(prefix)) kept.push_back(line);
        kept.insert(kept.end(), lines.begin(), lines.end());
        WriteBytes(folder.File("JWC_TEMP.TXT"), HostBytes(kept));
    }

    ToolFolder folder;
    ToolFolder outputs;
};

} // namespace

// The bundled example's answer and the settings file it creates, byte for byte as pinned in
// examples/example-kz37/expected (KZ38_UPDATE_GOLDEN=1 rewrites them after a deliberate change).
TEST_F(Kz37Console, OkOnTheExampleLeavesTheGoldenFiles) {
    const Outcome o = Kz37("--ok");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "処理中です\nファイル生成中です\n");
    for (const char* name : {"JWC_TEMP.TXT", "kz37.dat"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path golden = Kz37ExampleFolder() / "expected" / name;
        if (std::getenv("KZ38_UPDATE_GOLDEN")) WriteBytes(golden, ReadBytes(folder.File(name)));
        EXPECT_EQ(ReadBytes(folder.File(name)), ReadBytes(golden));
    }
}

// kz37 stores the chain of kz38's example: kz38 run next on kz38's example host file answers
// exactly kz38's pinned answer, and the chain ends at the picked point; only the dialog's
// position, where kz37 first opened, differs from kz38's example.
TEST_F(Kz37Console, Kz38RunNextExtendsTheChainAsOnItsOwnExample) {
    ASSERT_EQ(Kz37("--ok").status, 0);
    std::filesystem::copy_file(ExampleFolder() / "JWC_TEMP.TXT", folder.File("JWC_TEMP.TXT"),
                               std::filesystem::copy_options::overwrite_existing);
    const Outcome o = Kz38("--ok");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Host(), ReadBytes(ExampleExpectedFolder() / "JWC_TEMP.TXT"));
    auto expected = ExampleExtendedSettingsLines();
    expected[0] = u"50";
    expected[1] = u"50";
    EXPECT_EQ(Settings(), SettingsBytes(expected));
}

// Refused at show or after OK: exit 1, the message on standard error, the host's file as it was
// and kz37.dat as it was or still absent.
struct Kz37Refusal {
    const char* name; // letters and digits only: it names the test
    void (*prepare)(Kz37Console&);
    const char* args;
    const char* err;
};

void PrintTo(const Kz37Refusal& r, std::ostream* out) {
    *out << r.name;
}

const Kz37Refusal kKz37Refusals[] = {
    {"OnlyPointsOneAndTwo",
     [](Kz37Console& c) {
         c.ReplaceHostLines(u"hp", {u"hp1 0 0", u"hp2 0 1000"});
     },
     "--ok", kMissingPoints},
    {"PointsOneAndThree",
     [](Kz37Console& c) {
         c.ReplaceHostLines(u"hp", {u"hp1 0 0", u"hp3 1500 500"});
     },
     "--ok", kMissingPoints},
    {"MeasuredPointsLevel",
     [](Kz37Console& c) {
         c.ReplaceHostLines(u"hp", {u"hp1 0 0", u"hp2 300 0", u"hp3 1500 500"});
     },
     "--ok", "寸法が「0」になりますので作図出来ません\n"},
    {"Overflow", nullptr, "--ok --point-gap=1e308", "処理中です\n寸法が大きすぎて作図出来ません\n"},
    {"FailedCheck", nullptr, "--ok --arrow-length=0", "矢印の長さを入力して下さい\n"},
};

class Kz37ConsoleRefusal : public Kz37Console, public ::testing::WithParamInterface<Kz37Refusal> {};

TEST_P(Kz37ConsoleRefusal, ExitsOneWithTheMessageAndLeavesBothFiles) {
    const Kz37Refusal& r = GetParam();
    if (r.prepare) r.prepare(*this);
    for (const bool settingsExist : {false, true}) {
        SCOPED_TRACE(settingsExist ? "with kz37.dat" : "without kz37.dat");
        if (settingsExist)
            WriteBytes(folder.File("kz37.dat"), SettingsBytes(ExampleSettingsLines()));
        const std::string host = Host(), settings = Settings();
        const Outcome o = Kz37(r.args);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, r.err);
        EXPECT_EQ(Host(), host);
        EXPECT_EQ(SettingsExist(), settingsExist);
        EXPECT_EQ(Settings(), settings);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Kz37ConsoleRefusal, ::testing::ValuesIn(kKz37Refusals),
                         [](const ::testing::TestParamInfo<Kz37Refusal>& info) {
                             return std::string(info.param.name);
                         });

// A folder where kz37.dat belongs cannot be replaced by the settings: before, kz37 drew while no
// chain was stored. Now nothing is drawn, and standard error says why.
TEST_F(Kz37Console, SettingsThatCannotBeWrittenDrawNothing) {
    std::filesystem::create_directory(folder.File("kz37.dat"));
    const std::string host = Host();
    const Outcome o = Kz37("--ok");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err,
              std::string("処理中です\nファイル生成中です\nkz37.dat を書き込めませんでした（") +
                  std::strerror(EISDIR) + "）。作図は行われていません。\n");
    EXPECT_EQ(Host(), host);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("kz37.dat")));
}

TEST_F(Kz37Console, CancelWritesNothing) {
    const std::string host = Host();
    const Outcome o = Kz37("--cancel");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(Host(), host);
    EXPECT_FALSE(SettingsExist());
}

// The dialog as text on the first run: kz37's caption and memo, the current text type chosen.
TEST_F(Kz37Console, WithoutATerminalShowsKz37sDialogAndCancels) {
    const Outcome o = Kz37("");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out.rfind("kz37－垂直寸法線の作図\n", 0), 0u) << o.out;
    EXPECT_NE(o.out.find("  寸法値の文字種 [--ComboBox3, --text-type]: 0 現在の文字種(No3)\n"),
              std::string::npos);
    EXPECT_NE(o.out.find("  | 　３点目：寸法線の位置\n"), std::string::npos);
    EXPECT_FALSE(SettingsExist());
}

TEST_F(Kz37Console, HelpAndUsageErrorsNameKz37) {
    const Outcome help = Kz37("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: kz37 [--dir DIR]", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("Runs the kz37 dialog"), std::string::npos);
    EXPECT_EQ(help.out.find("--continue-chain"), std::string::npos) << "kz37 continues no chain";
    const Outcome usage = Kz37("--ok --bogus=1");
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, "kz37: unknown option --bogus (kz37 --help lists the options)\n");
    // kz37 starts a chain: the answer to kz38's question about another drawing's is a slip here.
    const Outcome continued = Kz37("--ok --continue-chain");
    EXPECT_EQ(continued.status, 2);
    EXPECT_EQ(continued.err,
              "kz37: unknown argument --continue-chain (kz37 --help lists the options)\n");
    // An empty folder name is a slip, not the program's own folder.
    for (const char* emptyDir : {"--ok --dir ''", "--ok --dir="}) {
        SCOPED_TRACE(emptyDir);
        const Outcome o = Kz37(emptyDir);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, "kz37: --dir needs a folder (kz37 --help lists the options)\n");
    }
    EXPECT_FALSE(SettingsExist());
}

// kzhost reads kz37.bat and kz38.bat as the host does and runs the Linux programs beside it with
// --dir FOLDER --ok: kz37 starts the chain from the three points, kz38 extends it.
TEST(Kzhost, RunsKz37ThenKz38ThroughTheirBatchFiles) {
    ToolFolder work, outputs;
    const std::filesystem::path tool = work.path / "tool";
    std::filesystem::create_directories(tool);
    for (const char* name : {"kz37.bat", "kz38.bat"})
        std::filesystem::copy_file(std::filesystem::path(KZ38_BATCH_FILES) / name, tool / name);
    const std::string dirs =
        "--work '" + work.path.string() + "' --tool-dir '" + tool.string() + "'";
    ASSERT_EQ(RunProgram(KZHOST_BINARY, "set " + dirs + " --scale 100 --angle 0", outputs).status,
              0);
    const struct {
        const char* bat;
        const char* points;
        const char16_t* outcome;
        const char16_t* upperEnd; // line 28 of kz37.dat afterwards
    } runs[] = {
        {"kz37.bat", "--point 0,0 --point 0,1000 --point 1500,500", u"chain started", u"1000"},
        {"kz38.bat", "--point 0,2500", u"extended above", u"2500"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.bat);
        const Outcome o = RunProgram(
            KZHOST_BINARY,
            "batch " + dirs + " --bat '" + (tool / run.bat).string() + "' " + run.points, outputs);
        ASSERT_EQ(o.status, 0) << o.err;
        const auto last = FileLines(work.path / "lastrun.txt");
        ASSERT_FALSE(last.empty());
        EXPECT_EQ(last[0], run.outcome);
        const auto settings = FileLines(tool / "kz37.dat");
        ASSERT_EQ(settings.size(), 31u);
        EXPECT_EQ(settings[28], run.upperEnd);
    }
}
