// The headless kz38 on real tool folders: what it leaves in JWC_TEMP.TXT and kz37.dat, what it
// prints, and its exit status, for OK, Cancel, refusals, usage errors and failing writes.
#include "tests/support/CommandLines.h"
#include "tests/support/Example.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"
#include "tests/support/ToolTexts.h"

#include "util/MyFunc.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

using namespace testsupport;

namespace {

class Console : public ::testing::Test {
  public:
    void SetUp() override {
        for (const char* name : {"JWC_TEMP.TXT", "kz37.dat"})
            std::filesystem::copy_file(ExampleFolder() / name, folder.File(name),
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // Runs kz38 on the folder with the arguments (already quoted where needed).
    Outcome Kz38(const std::string& args) {
        return RunProgram(KZ38_BINARY, "--dir '" + folder.path.string() + "' " + args, outputs);
    }

    std::string Host() const { return ReadBytes(folder.File("JWC_TEMP.TXT")); }
    std::string Settings() const { return ReadBytes(folder.File("kz37.dat")); }
    std::vector<std::u16string> AnswerLines() const {
        return FileLines(folder.File("JWC_TEMP.TXT"));
    }
    std::vector<std::u16string> SettingsLinesNow() const {
        return FileLines(folder.File("kz37.dat"));
    }
    void WriteSettingsLines(const std::vector<std::u16string>& lines) {
        WriteBytes(folder.File("kz37.dat"), SettingsBytes(lines));
    }
    void ReplaceHostLine(const std::u16string& prefix, const std::u16string& line) {
        auto lines = FileLines(folder.File("JWC_TEMP.TXT"));
        for (auto& l : lines)
            if (l.rfind(prefix, 0) == 0) l = line;
        WriteBytes(folder.File("JWC_TEMP.TXT"), HostBytes(lines));
    }

    ToolFolder folder;
    ToolFolder outputs;
};

const char* const kNoChain =
    "kz37_垂直寸法線が一度も実行されていません。先にそちらを実行して下さい。\n";
const char* const kBrokenChain =
    "kz37.dat に直前の垂直寸法線が正しく記録されていません。kz37 から作図し直して下さい。\n";
const char* const kBadScale = "現在のレイヤグループの縮尺が正しくありませんので作図出来ません\n";

} // namespace

// The bundled example's answer and settings, byte for byte as pinned in examples/example1/expected
// (KZ38_UPDATE_GOLDEN=1 rewrites them after a deliberate change).
TEST_F(Console, OkOnTheExampleLeavesTheGoldenFiles) {
    const Outcome o = Kz38("--ok");
    ASSERT_EQ(o.status, 0) << o.err;
    for (const char* name : {"JWC_TEMP.TXT", "kz37.dat"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path golden = ExampleExpectedFolder() / name;
        if (std::getenv("KZ38_UPDATE_GOLDEN")) WriteBytes(golden, ReadBytes(folder.File(name)));
        EXPECT_EQ(ReadBytes(folder.File(name)), ReadBytes(golden));
    }
}

// The bundled example: a point above the chain; the answer in code page 932 (the host's file
// had no mark) and the chain extended to it.
TEST_F(Console, OkExtendsTheExampleChain) {
    const Outcome o = Kz38("--ok");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "処理中です\nファイル生成中です\n");
    const std::string answer = Host();
    EXPECT_NE(answer.substr(0, 3), "\xEF\xBB\xBF");
    ExpectCommandLines(AnswerLines(), {u"lg0",
                                       u"ly1",
                                       u"lc2",
                                       u"pn2",
                                       u"lt1",
                                       u"lw1",
                                       u"cn\"$ＭＳ ゴシック",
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
                                       u"1500 2500 1422.3542864692438 2210.2222521132794"});
    // The console keeps the form where the settings put it, so only the chain's end moves.
    EXPECT_EQ(Settings(), SettingsBytes(ExampleExtendedSettingsLines()));
}

// Every input can be set by its control's name or its meaning; the options are saved.
TEST_F(Console, OptionsSetTheInputsBeforeOk) {
    const Outcome o = Kz38("--ok --precision=1 --zeros=有 --Edit2='L= ' --suffix=mm "
                           "--end-marker=● --RadioGroup2=1 --grouping=1 --text-type=5 "
                           "--arrow-length=1000 --Edit8=179.5 --magnification=2");
    ASSERT_EQ(o.status, 0) << o.err;
    const auto answer = AnswerLines();
    EXPECT_NE(std::find(answer.begin(), answer.end(), u"cn5"), answer.end());
    bool textFound = false;
    for (const auto& line : answer)
        if (line.rfind(u"cs ", 0) == 0) textFound = line.substr(line.find(u'"')) == u"\"L= 1.5mm";
    EXPECT_TRUE(textFound);
    ASSERT_GE(answer.size(), 2u);
    EXPECT_TRUE(SameCommandLine(answer[answer.size() - 2], u"pt 1500 2500 2 90 7"));
    EXPECT_EQ(answer.back(), u"cn3"); // the current text type again
    const auto saved = SettingsLinesNow();
    ASSERT_EQ(saved.size(), 31u);
    EXPECT_EQ(std::vector<std::u16string>(saved.begin() + 2, saved.begin() + 22),
              (std::vector<std::u16string>{u"0",  u"7",   u"5", u"1", u"2",    u"2",     u"L= ",
                                           u"mm", u"0.5", u"2", u"2", u"1000", u"179.5", u"2",
                                           u"1",  u"1",   u"1", u"0", u"0",    u"0"}));
}

TEST_F(Console, CancelWritesNothing) {
    const std::string host = Host(), settings = Settings();
    const Outcome o = Kz38("--cancel --Edit7=5");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(Host(), host);
    EXPECT_EQ(Settings(), settings);
}

// Without --ok or --cancel and without a terminal: the dialog as text, then Cancel.
TEST_F(Console, WithoutATerminalShowsTheDialogAndCancels) {
    const std::string host = Host(), settings = Settings();
    const Outcome o = Kz38("");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out.rfind("kz38－垂直寸法線の作図＋\n", 0), 0u) << o.out;
    EXPECT_NE(o.out.find("  長さ 図寸mm [--Edit7, --arrow-length]: \"3\"\n"), std::string::npos);
    EXPECT_NE(o.out.find("  寸法値の文字種 [--ComboBox3, --text-type]: 0 現在の文字種(No3)\n"),
              std::string::npos);
    EXPECT_NE(o.out.find("  | 　場合があります。\n"), std::string::npos);
    EXPECT_TRUE(o.out.ends_with("  → 上側に追加：寸法値「1500」\n")) << o.out;
    EXPECT_EQ(Host(), host);
    EXPECT_EQ(Settings(), settings);
}

// The printed dialog ends with the line left of OK as it stands after the options given.
TEST_F(Console, TheLineLeftOfOkFollowsTheOptionsGiven) {
    const struct {
        const char* options;
        const char* line;
    } cases[] = {
        {"--prefix=H= --full-width=1", "上側に追加：寸法値「H=１５００」"},
        {"--precision=1 --zeros=1 --unit-text=1", "上側に追加：寸法値「1500.0mm」"},
        {"--arrow-angle=180", "矢印の角度を入力して下さい"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const Outcome o = Kz38(c.options);
        EXPECT_EQ(o.status, 0);
        EXPECT_TRUE(o.out.ends_with(std::string("  → ") + c.line + "\n")) << o.out;
    }
}

// A failed check, a point within the chain, a missing or scale-less settings file, a layer group's
// scale of 0: exit 1, the message on standard error, no answer. The messages are written out: what
// the program prints is pinned byte for byte.
struct Refusal {
    const char* name; // letters and digits only: it names the test
    void (*prepare)(Console&);
    const char* args;
    const char* message;
    enum { SettingsKept, SettingsAbsent, SettingsSaved } settings;
};

void PrintTo(const Refusal& r, std::ostream* out) {
    *out << r.name;
}

const Refusal kRefusals[] = {
    {"ArrowLength0", nullptr, "--ok --arrow-length=0", "矢印の長さを入力して下さい\n",
     Refusal::SettingsKept},
    {"ArrowAngle180", nullptr, "--ok --Edit8=180", "矢印の角度を入力して下さい\n",
     Refusal::SettingsKept},
    {"NoSettingsFile", [](Console& c) { std::filesystem::remove(c.folder.File("kz37.dat")); },
     "--ok", kNoChain, Refusal::SettingsAbsent},
    {"SettingsEndBeforeTheScale",
     [](Console& c) {
         auto lines = ExampleSettingsLines();
         lines.resize(23);
         c.WriteSettingsLines(lines);
     },
     "--ok", kBrokenChain, Refusal::SettingsKept},
    {"SettingsCoordinateNoNumber",
     [](Console& c) {
         auto lines = ExampleSettingsLines();
         lines[28] = u"2500mm";
         c.WriteSettingsLines(lines);
     },
     "--ok", kBrokenChain, Refusal::SettingsKept},
    {"SettingsScaleOutOfBounds",
     [](Console& c) {
         auto lines = ExampleSettingsLines();
         lines[23] = u"1e20";
         c.WriteSettingsLines(lines);
     },
     "--ok", kBrokenChain, Refusal::SettingsKept},
    {"HostScaleTooSmallToReadBack",
     [](Console& c) {
         std::string host = c.Host();
         host.replace(host.find("hs 100 "), 7, "hs 1e-11 ");
         WriteBytes(c.folder.File("JWC_TEMP.TXT"), host);
     },
     "--ok", kBadScale, Refusal::SettingsKept},
    {"NoScalesHandedOver",
     [](Console& c) {
         std::string host = c.Host();
         const size_t at = host.find("hs 100 ");
         host.erase(at, host.find('\n', at) + 1 - at);
         WriteBytes(c.folder.File("JWC_TEMP.TXT"), host);
     },
     "--ok", kBadScale, Refusal::SettingsKept},
    // A scale the host never sends: refused before the dialog opens, nothing saved.
    {"LayerGroupScale0",
     [](Console& c) {
         c.ReplaceHostLine(u"hs ",
                           u"hs 0 50 100 100 100 100 100 100 100 100 100 100 100 100 100 100");
     },
     "--ok", "現在のレイヤグループの縮尺が正しくありませんので作図出来ません\n",
     Refusal::SettingsKept},
    // The options and the position are saved; the chain as it was.
    {"PointWithinTheChain", [](Console& c) { c.ReplaceHostLine(u"hp1 ", u"hp1 0 1000"); }, "--ok",
     "直前作図した垂直寸法線の内側を指定する事は出来ません。\n", Refusal::SettingsSaved},
};

class ConsoleRefusal : public Console, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ConsoleRefusal, ExitsOneWithTheMessageAndAnswersNothing) {
    const Refusal& r = GetParam();
    if (r.prepare) r.prepare(*this);
    const std::string host = Host(), settings = Settings();
    const Outcome o = Kz38(r.args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, r.message);
    EXPECT_EQ(Host(), host);
    switch (r.settings) {
    case Refusal::SettingsKept:
        EXPECT_EQ(Settings(), settings);
        break;
    case Refusal::SettingsAbsent:
        EXPECT_FALSE(std::filesystem::exists(folder.File("kz37.dat")));
        break;
    case Refusal::SettingsSaved:
        EXPECT_EQ(SettingsLinesNow(), ExampleSettingsLines());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.name);
                         });

// Refused inside a chain stored at scale 50 while the drawing is at 100: the chain is written
// back as loaded, in its own scale; the options and the position are saved.
TEST_F(Console, RefusedRunKeepsTheChainInItsFrame) {
    auto lines = ExampleSettingsLines();
    lines[23] = u"50";
    WriteSettingsLines(lines);
    ReplaceHostLine(u"hp1 ", u"hp1 0 1500");
    const Outcome o = Kz38("--ok --unit-text=1");
    EXPECT_EQ(o.status, 1);
    lines[19] = u"1";
    EXPECT_EQ(Settings(), SettingsBytes(lines));
}

// A drawing whose coordinates overflow: the refusal's message on standard error after the status,
// no answer, and the settings saved as after any refused run, the options as given and the chain
// as loaded.
struct OverflowCase {
    const char* name; // letters and digits only: it names the test
    const char* hostFrom;
    const char* hostTo;
    const char16_t* scale; // the settings' scale line, as kz38 writes it back
    const char* args;
    int savedLine; // the option's line in kz37.dat, and its text there
    const char16_t* savedText;
};

void PrintTo(const OverflowCase& c, std::ostream* out) {
    *out << c.name;
}

const OverflowCase kOverflows[] = {
    {"PointGapOf1e308", "hp1 ", "hp1 ", u"100", "--ok --point-gap=1e308", 11, u"1e308"},
    // A dimension of 1 is too short for its markers, which then turn outward.
    {"ReverseOvershootOf1e308", "hp1 0 2500", "hp1 0 1001", u"100", "--ok --Edit9=1e308", 15,
     u"1e308"},
    {"PointGapOf1e300AtTheLargestScale", "hs 100 ", "hs 1e10 ", u"10000000000",
     "--ok --point-gap=1e300", 11, u"1e300"},
};

class ConsoleOverflow : public Console, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(ConsoleOverflow, ExitsOneWithItsMessageAndKeepsTheChain) {
    const OverflowCase& c = GetParam();
    std::string host = Host();
    host.replace(host.find(c.hostFrom), std::string(c.hostFrom).size(), c.hostTo);
    WriteBytes(folder.File("JWC_TEMP.TXT"), host);
    auto lines = ExampleSettingsLines();
    lines[23] = c.scale;
    WriteSettingsLines(lines);
    const Outcome o = Kz38(c.args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "処理中です\n寸法が大きすぎて作図出来ません\n");
    EXPECT_EQ(Host(), host);
    lines[static_cast<size_t>(c.savedLine)] = c.savedText;
    EXPECT_EQ(Settings(), SettingsBytes(lines));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleOverflow, ::testing::ValuesIn(kOverflows),
                         [](const ::testing::TestParamInfo<OverflowCase>& info) {
                             return std::string(info.param.name);
                         });

// An input holds one line: a value with a line break would split its line of kz37.dat, shifting
// every later setting, and the answer's text line. The option is named; neither file is touched.
TEST_F(Console, LineBreakInAnInputIsAUsageErrorNamingTheOption) {
    const std::string host = Host(), settings = Settings();
    const struct {
        const char* args;
        const char* option;
    } cases[] = {{"--ok --Edit2='a\rb'", "--Edit2"},
                 {"--ok --suffix='mm\n'", "--suffix"},
                 {"--ok --Edit1='1\r\n'", "--Edit1"},
                 {"--cancel --prefix='\n'", "--prefix"},
                 {"--ok --precision='1\n'", "--precision"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = Kz38(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, std::string("kz38: ") + c.option +
                             " holds a line break or NUL; an input is one line (kz38 --help lists "
                             "the options)\n");
        EXPECT_EQ(Host(), host);
        EXPECT_EQ(Settings(), settings);
    }
}

TEST_F(Console, UsageErrorsExitTwoAndTouchNothing) {
    const std::string host = Host(), settings = Settings();
    for (const char* args :
         {"--ok --bogus=1", "--ok --Edit7", "--ok --ComboBox1=12", "--ok --start-marker=x",
          "--ok --CheckBox1=yes", "--ok --Edit7=123456789", "--ok --zeros=2", "--ok --cancel",
          "--ok extra", "--dir", "--ok --dir ''", "--ok --dir="}) {
        SCOPED_TRACE(args);
        const Outcome o = Kz38(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err.rfind("kz38: ", 0), 0u) << o.err;
        EXPECT_EQ(Host(), host);
        EXPECT_EQ(Settings(), settings);
    }
}

TEST_F(Console, HelpListsEveryInputWithTheDialogsLabel) {
    const Outcome o = Kz38("--help");
    EXPECT_EQ(o.status, 0);
    for (const char* text : {"逆矢印の寸法はみだし距離 図寸mm: text, at most 16 characters",
                             "寸法図形化: 0 or 1", "寸法値の単位: entry number or text: 0 mm 1 ｍ"})
        EXPECT_NE(o.out.find(text), std::string::npos) << text;
    // Every input under both its names, in the order the dialog's Tab key visits them.
    size_t at = 0;
    for (const char* names : {"--ComboBox1, --start-marker",
                              "--ComboBox2, --end-marker",
                              "--ComboBox3, --text-type",
                              "--Edit1, --magnification",
                              "--Edit2, --prefix",
                              "--Edit3, --suffix",
                              "--Edit4, --text-gap",
                              "--ComboBox4, --precision",
                              "--Edit7, --arrow-length",
                              "--Edit8, --arrow-angle",
                              "--CheckBox1, --grouping",
                              "--CheckBox2, --unit-text",
                              "--ComboBox5, --rounding",
                              "--RadioGroup1, --zeros",
                              "--RadioGroup2, --unit",
                              "--CheckBox3, --full-width",
                              "--CheckBox4, --dimension-entity",
                              "--Edit5, --point-gap",
                              "--Edit6, --extension-overshoot",
                              "--Edit9, --reverse-overshoot"}) {
        at = o.out.find(std::string("\n  ") + names + "\n", at);
        EXPECT_NE(at, std::string::npos) << names << " missing or out of order";
    }
}

// A file that cannot be replaced (the folder refuses new entries, or the file itself is
// immutable): no answer reaches the host, the exit status is 1, standard error names the file and
// the system's reason, and both files stay as they were. A folder that refuses new entries has
// no room for the lock file either: the run refuses before it reads anything.
TEST_F(Console, UnwritableFileExitsOneNamingItAndLeavesBothFilesAsTheyWere) {
    const std::string reason = std::strerror(EPERM);
    const std::string working = "処理中です\nファイル生成中です\n";
    const std::string unwritten =
        " を書き込めませんでした（" + reason + "）。作図は行われていません。\n";
    const struct {
        const char* what;
        const char* immutable; // in the tool's folder; "" for the folder itself
        std::string err;
    } cases[] = {
        {"the folder", "",
         ErrorLine(LockUnusableMessage(kToolLockFileName, platform::Utf8ToUtf16(reason)))},
        {"the settings file", "kz37.dat", working + "kz37.dat" + unwritten},
        {"the host's file", "JWC_TEMP.TXT", working + "JWC_TEMP.TXT" + unwritten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string settings = Settings(), host = Host();
        const std::string target = (folder.path / c.immutable).string();
        if (std::system(("chattr +i '" + target + "' 2>/dev/null").c_str()) != 0)
            GTEST_SKIP() << "the file system cannot make files immutable";
        const Outcome o = Kz38("--ok --Edit7=4");
        std::system(("chattr -i '" + target + "'").c_str());
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(Host(), host);
        EXPECT_EQ(Settings(), settings);
    }
}

// A run killed while it wrote left its temporary file: the next run removes it, and only it (the
// test's own process still runs).
TEST_F(Console, NextRunRemovesWhatAKilledRunLeft) {
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    int status = 0;
    waitpid(ended, &status, 0);
    const std::string leftover = ".kz38-" + std::to_string(ended) + "-1.tmp";
    const std::string running = ".kz38-" + std::to_string(getpid()) + "-1.tmp";
    WriteBytes(folder.File(leftover.c_str()), "half an answer");
    WriteBytes(folder.File(running.c_str()), "a write under way");
    const Outcome o = Kz38("--ok");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_FALSE(std::filesystem::exists(folder.File(leftover.c_str())));
    EXPECT_TRUE(std::filesystem::exists(folder.File(running.c_str())));
    EXPECT_EQ(Settings(), SettingsBytes(ExampleExtendedSettingsLines()));
}

// Without --dir the tool works in its own folder, as when the host starts it.
TEST_F(Console, WithoutDirUsesTheExecutablesFolder) {
    const auto binary = folder.File("kz38");
    std::filesystem::copy_file(KZ38_BINARY, binary);
    const std::string command = "'" + binary.string() + "' --ok </dev/null >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    const auto saved = SettingsLinesNow();
    ASSERT_EQ(saved.size(), 31u);
    EXPECT_EQ(saved[28], u"2500");
}
