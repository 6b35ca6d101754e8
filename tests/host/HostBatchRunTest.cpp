// Running tools through their batch files: the answer read back as the directives say, and the
// kzhost command starting a chain with kz37.bat and extending it with kz38.bat natively exactly
// as `kzhost pick` does, and through the quick kz37q.bat and kz38q.bat as through their siblings,
// refusing a batch file it cannot run as the host would before it writes anything.
#include "HostTestSupport.h"

#include "app/SettingsFile.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <tuple>

namespace {

using hosttest::Describe;
using kzhost::Utf8;
using testsupport::ToolFolder;

std::string Shipped(const char* file) {
    const std::string bytes = hosttest::ShippedBatch(file);
    EXPECT_FALSE(bytes.empty()) << file;
    return bytes;
}

struct ReadBackCase {
    const char* directives;
    int32_t width; // of the line drawn
    int32_t bits;  // its attribute bits
};

// The answer sets width 3 and bit z3; the host's own width is 0.
const ReadBackCase kReadBack[] = {
    {"REM #zw\r\nREM #zz\r\n", 3, 4},
    {"REM #zw\r\n", 3, 0},
    {"REM #zz\r\n", 0, 4},
    {"", 0, 0},
};

TEST(HostBatchRun, AnswerIsReadBackWithWidthsAndBitsOnlyWhereTheBatchFileAskedForThem) {
    for (const ReadBackCase& c : kReadBack) {
        SCOPED_TRACE(c.directives);
        ToolFolder dir;
        const kzhost::WorkFolder work(dir.path.u16string());
        kzhost::BatchFile batch;
        std::u16string error;
        ASSERT_TRUE(
            kzhost::ReadBatchFile(std::string("REM m\r\nREM #jww\r\nREM #cd\r\nREM #h0\r\n") +
                                      c.directives + "REM #1 p\r\nREM #e\r\nkz38.exe\r\n",
                                  batch, error));
        const kzhost::PickResult result = kzhost::RunBatch(
            work, dir.path.u16string(), batch, {{100, 200}},
            {{"/bin/sh", "-c",
              "cp JWC_TEMP.TXT seen.txt; printf 'lw3\\r\\nz3\\r\\n0 0 10 0\\r\\n' > JWC_TEMP.TXT"},
             30});
        EXPECT_EQ(Utf8(result.last.outcome), "drawn");
        EXPECT_DOUBLE_EQ(result.last.paperX, 1.0); // 100 at the default 1:100
        EXPECT_DOUBLE_EQ(result.last.paperY, 2.0);
        const kzhost::HostDrawing drawing =
            kzhost::ReadDrawing(work.LoadDrawingLines(kzhost::HostState{}));
        ASSERT_EQ(drawing.runs.size(), 1u);
        ASSERT_EQ(drawing.runs[0]->EntLineN, 1);
        EXPECT_EQ(drawing.runs[0]->EntLine[0].att.Wid, c.width);
        EXPECT_EQ(drawing.runs[0]->EntLine[0].att.Attr, c.bits);

        // What the tool saw: the host's form, code page 932, the point in drawing units.
        std::string seen;
        ASSERT_TRUE(platform::ReadFileBytes(dir.path.u16string() + u"/seen.txt", seen));
        EXPECT_EQ(seen,
                  platform::EncodeTextLines(
                      kzhost::HostExchangeLines(kzhost::HostState{}, batch, {{100, 200}}), false));
    }
}

// A chain as the settings file stores it: group 0, `scale`, axis angle 0, then p1, p2, p3.
struct Chain {
    double scale;
    PlanePoint p1, p2, p3;
};

bool WriteChain(const std::u16string& path, const Chain& chain) {
    std::vector<std::u16string> lines = DefaultSettingsLines();
    auto set = [&](int32_t line, double value) {
        lines[static_cast<size_t>(line)] = RealToText(value);
    };
    set(SettingsLine::Scale, chain.scale);
    set(SettingsLine::P1x, chain.p1.x);
    set(SettingsLine::P1y, chain.p1.y);
    set(SettingsLine::P2x, chain.p2.x);
    set(SettingsLine::P2y, chain.p2.y);
    set(SettingsLine::P3x, chain.p3.x);
    set(SettingsLine::P3y, chain.p3.y);
    return platform::WriteTextLines(path, lines, true);
}

struct OutcomeCase {
    const char* name;
    std::optional<Chain> before; // none: no kz37.dat yet
    Chain after;
    PlanePoint picked; // point 1, drawing units at the host's 1:100
    const char* outcome;
    // The chain the drawing's last drawn run left, kept in the work folder, and whether the
    // drawing has a file the tools tell its chain by.
    std::optional<Chain> recorded = std::nullopt;
    bool named = false;
};

const Chain kChain{100, {0, 0}, {0, 1000}, {1500, 500}};
// Another drawing's chain, drawn in last.
const Chain kOtherChain{100, {0, 0}, {0, 3000}, {-1500, 500}};

const OutcomeCase kOutcomes[] = {
    {"the first chain", std::nullopt, kChain, {0, 0}, "chain started"},
    {"the upper end moved to the point",
     kChain,
     {100, {0, 0}, {0, 2500}, {1500, 500}},
     {0, 2500},
     "extended above"},
    {"the lower end moved to the point",
     kChain,
     {100, {0, -400}, {0, 1000}, {1500, 500}},
     {0, -400},
     "extended below"},
    {"the same on paper at another scale",
     kChain,
     {50, {0, 0}, {0, 5000}, {750, 250}},
     {0, 10000},
     "extended above"},
    {"a new dimension line, though point 1 is the lower end",
     kChain,
     {100, {0, 0}, {0, 1000}, {3000, 500}},
     {0, 0},
     "chain started"},
    {"both ends new", kChain, {100, {0, 2000}, {0, 3000}, {1500, 500}}, {0, 2000}, "chain started"},
    {"the chain as it was", kChain, kChain, {0, 0}, "drawn"},
    {"a named drawing's own chain, kz37.dat showing another's",
     kOtherChain,
     {100, {0, 0}, {0, 2500}, {1500, 500}},
     {0, 2500},
     "extended above",
     kChain,
     true},
    {"an unnamed drawing: the tool folder's one chain",
     kOtherChain,
     {100, {0, 0}, {0, 2500}, {1500, 500}},
     {0, 2500},
     "chain started",
     kChain,
     false},
    {"a named drawing with no run yet",
     kChain,
     {100, {0, 0}, {0, 2500}, {1500, 500}},
     {0, 2500},
     "extended above",
     std::nullopt,
     true},
};

TEST(HostBatchRun, OutcomeSaysWhatTheRunDidToTheStoredChain) {
    for (const OutcomeCase& c : kOutcomes) {
        SCOPED_TRACE(c.name);
        ToolFolder dir;
        const kzhost::WorkFolder work(dir.path.u16string());
        if (c.before) {
            ASSERT_TRUE(WriteChain(dir.path.u16string() + u"/kz37.dat", *c.before));
        }
        if (c.recorded) {
            ASSERT_TRUE(WriteChain(dir.path.u16string() + u"/chain.dat", *c.recorded));
        }
        if (c.named) {
            kzhost::HostState host;
            host.drawingFile = u"/d/plan.jww";
            ASSERT_TRUE(work.SaveState(host));
        }
        ASSERT_TRUE(WriteChain(dir.path.u16string() + u"/next.dat", c.after));
        kzhost::BatchFile batch;
        std::u16string error;
        ASSERT_TRUE(kzhost::ReadBatchFile(Shipped("kz37.bat"), batch, error));
        const kzhost::PickResult result = kzhost::RunBatch(
            work, dir.path.u16string(), batch, {c.picked, {0, 1000}, {1500, 500}},
            {{"/bin/sh", "-c", "cp next.dat kz37.dat; printf '0 0 1 1\\r\\n' > JWC_TEMP.TXT"}, 30});
        EXPECT_EQ(Utf8(result.last.outcome), c.outcome);
        EXPECT_EQ(result.last.run, 0);
        // The drawing's chain is now the one the run left.
        EXPECT_EQ(testsupport::ReadBytes(dir.File("chain.dat")),
                  testsupport::ReadBytes(dir.File("kz37.dat")));
    }
}

// A program runs in a process group of its own, so that a timeout ends it and whatever it started
// (a batch program that starts another, Wine's processes) together.
TEST(HostRunProgram, RunsTheProgramInAProcessGroupOfItsOwn) {
    ToolFolder dir;
    const std::string log = dir.path.string() + "/group.log";
    bool finished = false;
    ASSERT_EQ(kzhost::RunProgram({"sh", "-c", "cut -d' ' -f5 /proc/$$/stat; echo $$"},
                                 dir.path.string(), log, 60, finished),
              0);
    EXPECT_TRUE(finished);
    std::string output;
    platform::ReadFileBytes(kzhost::FromUtf8(log), output);
    const size_t end = output.find('\n');
    ASSERT_NE(end, std::string::npos) << output;
    EXPECT_EQ(output.substr(0, end + 1), output.substr(end + 1)) << "group and process differ";
    EXPECT_NE(output.substr(0, end), std::to_string(getpgrp()));
}

// ---- The kzhost command ---------------------------------------------------------------------

struct CommandResult {
    int exitCode = -1;
    std::string output; // standard output and error together
};

CommandResult Kzhost(const ToolFolder& dir, std::vector<std::string> args) {
    args.insert(args.begin(), KZHOST_TOOL);
    CommandResult result;
    bool finished = false;
    const std::string log = dir.path.string() + "/kzhost.log";
    result.exitCode = kzhost::RunProgram(args, dir.path.string(), log, 60, finished);
    EXPECT_TRUE(finished);
    platform::ReadFileBytes(kzhost::FromUtf8(log), result.output);
    return result;
}

std::string FileOf(const ToolFolder& dir, const char* name) {
    std::string bytes;
    platform::ReadFileBytes(kzhost::FromUtf8(dir.path.string() + "/" + name), bytes);
    return bytes;
}

// The drawing's entities, the texts' fonts without the brackets the host's form puts round them.
std::vector<std::string> DrawnEntities(const ToolFolder& dir) {
    const kzhost::WorkFolder work(dir.path.u16string());
    const kzhost::HostDrawing drawing =
        kzhost::ReadDrawing(work.LoadDrawingLines(work.LoadState()));
    std::vector<std::string> entities;
    for (const auto& run : drawing.runs) {
        for (const std::string& entity : Describe(*run)) entities.push_back(entity);
        for (int32_t i = 0; i < run->EntTextN; ++i) {
            std::u16string font = run->EntText[static_cast<size_t>(i)].fo;
            if (font.starts_with(u"<") && font.ends_with(u">"))
                font = font.substr(1, font.size() - 2);
            entities.push_back("font " + Utf8(font));
        }
    }
    return entities;
}

// The chain every run here starts from: kz37.bat with its three points, as the host runs it.
void StartChain(const ToolFolder& dir) {
    ASSERT_TRUE(hosttest::CopyShippedBatch(dir.path, "kz37.bat"));
    const CommandResult started =
        Kzhost(dir, {"batch", "--work", dir.path.string(), "--bat", "kz37.bat", "--point", "0,0",
                     "--point", "0,1000", "--point", "1500,500"});
    ASSERT_EQ(started.exitCode, 0) << started.output;
    ASSERT_EQ(started.output, "chain started\n");
}

TEST(HostBatchRun, Kz38BatExtendsAChainKz37BatStartedAboveAndBelowAsPickDoes) {
    // Two tool folders with the same chain: one runs kz38.bat, the other picks the same points.
    ToolFolder byBatch, byPick;
    for (const ToolFolder* dir : {&byBatch, &byPick}) {
        SCOPED_TRACE(dir->path.string());
        StartChain(*dir);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(hosttest::CopyShippedBatch(byBatch.path, "kz38.bat"));

    // kz38.bat repeats (#hr): two points are two runs, above and then below.
    const CommandResult batch =
        Kzhost(byBatch, {"batch", "--work", byBatch.path.string(), "--bat", "kz38.bat", "--point",
                         "0,2500", "--point", "0,-400"});
    EXPECT_EQ(batch.exitCode, 0) << batch.output;
    EXPECT_EQ(batch.output, "extended above\nextended below\n");
    std::string picks;
    for (const char* point : {"0,2500", "0,-400"}) {
        const CommandResult pick =
            Kzhost(byPick, {"pick", "--work", byPick.path.string(), "--point", point});
        EXPECT_EQ(pick.exitCode, 0) << pick.output;
        picks += pick.output;
    }
    EXPECT_EQ(picks, batch.output);

    EXPECT_EQ(FileOf(byBatch, "kz37.dat"), FileOf(byPick, "kz37.dat"));
    const std::vector<std::string> drawn = DrawnEntities(byBatch);
    EXPECT_EQ(drawn, DrawnEntities(byPick));
    // kz37's seven lines, the extension above with six, the short one below with eight (its
    // arrows turned outward, each with its overshoot line), each with its value and font.
    EXPECT_EQ(drawn.size(), (7u + 2u) + (6u + 2u) + (8u + 2u));
    std::vector<std::string> values;
    for (const std::string& entity : drawn)
        if (entity.starts_with("text ")) values.push_back(entity.substr(entity.find('\'')));
    EXPECT_EQ(values, (std::vector<std::string>{"'1000'", "'1500'", "'400'"}));
    // The font came back as the host's form gave it.
    EXPECT_NE(FileOf(byBatch, "JWC_TEMP.TXT").find("cn\"$<\x82\x6C\x82\x72 "), std::string::npos);
}

// The quick batch files ask the same points and, natively, run the same console tools pressing
// OK: a chain started through kz37q.bat and extended through kz38q.bat leaves the same files and
// the same drawing as one through kz37.bat and kz38.bat, the first run without kz37.dat included.
TEST(HostBatchRun, QuickBatchFilesPlayAChainAsTheirSiblingsDo) {
    ToolFolder plain, quick;
    std::string outputs[2];
    for (const auto& [dir, kz37, kz38, output] :
         {std::tuple{&plain, "kz37.bat", "kz38.bat", &outputs[0]},
          std::tuple{&quick, "kz37q.bat", "kz38q.bat", &outputs[1]}}) {
        SCOPED_TRACE(kz37);
        ASSERT_TRUE(hosttest::CopyShippedBatch(dir->path, kz37));
        ASSERT_TRUE(hosttest::CopyShippedBatch(dir->path, kz38));
        for (const std::vector<std::string>& run :
             {std::vector<std::string>{"--bat", kz37, "--point", "0,0", "--point", "0,1000",
                                       "--point", "1500,500"},
              std::vector<std::string>{"--bat", kz38, "--point", "0,2500", "--point", "0,-400",
                                       "--point", "0,500"}}) {
            std::vector<std::string> args = {"batch", "--work", dir->path.string()};
            args.insert(args.end(), run.begin(), run.end());
            const CommandResult result = Kzhost(*dir, args);
            EXPECT_EQ(result.exitCode, 0) << result.output;
            *output += result.output;
        }
    }
    EXPECT_EQ(outputs[0], "chain started\nextended above\nextended below\n"
                          "refused: inside the chain "
                          "(直前作図した垂直寸法線の内側を指定する事は出来ません。)\n");
    EXPECT_EQ(outputs[1], outputs[0]);
    EXPECT_EQ(FileOf(quick, "kz37.dat"), FileOf(plain, "kz37.dat"));
    EXPECT_EQ(FileOf(quick, "JWC_TEMP.TXT"), FileOf(plain, "JWC_TEMP.TXT"));
    EXPECT_EQ(DrawnEntities(quick), DrawnEntities(plain));
    EXPECT_EQ(DrawnEntities(quick).size(), (7u + 2u) + (6u + 2u) + (8u + 2u));
}

// A quick run shows no dialog: there is nothing to cancel, and kzhost says so before it writes
// anything.
TEST(HostBatchRun, CancelIsRefusedForAQuickBatchFile) {
    ToolFolder dir;
    ASSERT_TRUE(hosttest::CopyShippedBatch(dir.path, "kz38q.bat"));
    const CommandResult result = Kzhost(dir, {"batch", "--work", dir.path.string(), "--bat",
                                              "kz38q.bat", "--point", "0,2500", "--cancel"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.output.starts_with("kzhost: --cancel: " + dir.path.string() +
                                          "/kz38q.bat runs kz38.exe /q, without a dialog to "
                                          "cancel\n"))
        << result.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path.string() + "/JWC_TEMP.TXT"));
}

// Under Wine the exe gets its program line's arguments as cmd.exe would hand them over: the quick
// switch as written for kz38q.bat, none for kz38.bat. A stand-in for wine records them.
TEST(HostBatchRun, UnderWineTheProgramLinesSwitchReachesTheExe) {
    ToolFolder dir, bin;
    testsupport::WriteBytes(bin.File("wine"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > wine-args.txt\n");
    std::filesystem::permissions(bin.File("wine"), std::filesystem::perms::owner_all);
    testsupport::WriteBytes(bin.File("kz38.exe"), "MZ");
    const std::string path = bin.path.string() + ":" + std::getenv("PATH");
    for (const auto& [file, programLine, seen] :
         {std::tuple{"kz38.bat", "kz38.exe", "kz38.exe\n"},
          std::tuple{"kz38q.bat", "kz38.exe /q", "kz38.exe\n/q\n"},
          std::tuple{"other.bat", "start /w kz38.exe -Q", "kz38.exe\n-Q\n"}}) {
        SCOPED_TRACE(file);
        testsupport::WriteBytes(dir.File(file), "REM m\r\nREM #jww\r\nREM #cd\r\nREM #h0\r\n"
                                                "REM #1 p\r\nREM #e\r\n" +
                                                    std::string(programLine) + "\r\n");
        bool finished = false;
        const int exitCode = kzhost::RunProgram(
            {"/usr/bin/env", "PATH=" + path, KZHOST_TOOL, "batch", "--work", dir.path.string(),
             "--bat", file, "--point", "0,2500", "--wine", bin.File("kz38.exe").string()},
            dir.path.string(), dir.path.string() + "/kzhost.log", 60, finished);
        EXPECT_TRUE(finished);
        EXPECT_EQ(exitCode, 0) << FileOf(dir, "kzhost.log");
        EXPECT_EQ(FileOf(dir, "wine-args.txt"), seen);
        std::filesystem::remove(dir.File("wine-args.txt"));
    }
}

TEST(HostBatchRun, CancelAndARefusalLeaveTheDrawingAsItWas) {
    ToolFolder dir;
    StartChain(dir);
    ASSERT_TRUE(hosttest::CopyShippedBatch(dir.path, "kz38.bat"));
    const std::vector<std::string> before = DrawnEntities(dir);
    const std::string chain = FileOf(dir, "kz37.dat");

    const CommandResult cancelled = Kzhost(dir, {"batch", "--work", dir.path.string(), "--bat",
                                                 "kz38.bat", "--point", "0,2500", "--cancel"});
    EXPECT_EQ(cancelled.output, "cancelled\n");
    const CommandResult inside = Kzhost(
        dir, {"batch", "--work", dir.path.string(), "--bat", "kz38.bat", "--point", "0,500"});
    EXPECT_EQ(
        inside.output,
        "refused: inside the chain (直前作図した垂直寸法線の内側を指定する事は出来ません。)\n");
    EXPECT_EQ(DrawnEntities(dir), before);
    EXPECT_EQ(FileOf(dir, "kz37.dat"), chain);
    // The file the tool left untouched still begins with the host's check mark.
    EXPECT_TRUE(FileOf(dir, "JWC_TEMP.TXT").starts_with("hq\r\nhk 0\r\n"));
}

struct RefusedRun {
    const char* name;
    std::string batchFile;
    std::vector<std::string> points;
    int exitCode;
    std::string message; // after "kzhost: FOLDER/tool.bat: "
};

TEST(HostBatchRun, RefusedBatchFilesAndWrongPointCountsWriteNothing) {
    const RefusedRun refusedRuns[] = {
        {"a refused directive",
         "REM m\r\nREM #jww\r\nREM #cd\r\nREM #hp\r\nREM #h0\r\nREM #1 p\r\nREM #e\r\nkz38.exe\r\n",
         {"--point", "0,2500"},
         1,
         "#hp is refused: it moves the origin, and kz37 and kz38 must share one frame\n"},
        {"too few points for kz37.bat",
         Shipped("kz37.bat"),
         {"--point", "0,0", "--point", "0,1000"},
         2,
         "the batch file asks for 3 points and 2 points were given\n"},
        {"no point for kz38.bat",
         Shipped("kz38.bat"),
         {},
         2,
         "the batch file asks for 1 point, repeated (#hr), and 0 points were given\n"},
    };
    for (const RefusedRun& c : refusedRuns) {
        SCOPED_TRACE(c.name);
        ToolFolder dir;
        ASSERT_TRUE(platform::WriteFileReplacing(dir.path.u16string() + u"/tool.bat", c.batchFile));
        std::vector<std::string> args = {"batch", "--work", dir.path.string(), "--bat", "tool.bat"};
        args.insert(args.end(), c.points.begin(), c.points.end());
        const CommandResult result = Kzhost(dir, args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.output, "kzhost: " + dir.path.string() + "/tool.bat: " + c.message);
        EXPECT_FALSE(std::filesystem::exists(dir.path.string() + "/JWC_TEMP.TXT"));
        EXPECT_FALSE(std::filesystem::exists(dir.path.string() + "/drawing.txt"));
    }
}

TEST(HostBatchRun, AProgramNeitherBesideKzhostNorOnThePathIsNamed) {
    ToolFolder dir;
    ASSERT_TRUE(platform::WriteFileReplacing(
        dir.path.u16string() + u"/tool.bat",
        "REM m\r\nREM #jww\r\nREM #cd\r\nREM #h0\r\nREM #1 p\r\nREM #e\r\nno-such-kz.exe\r\n"));
    const CommandResult result = Kzhost(dir, {"batch", "--work", dir.path.string(), "--bat",
                                              dir.path.string() + "/tool.bat", "--point", "1,2"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "kzhost: no no-such-kz beside kzhost or on the PATH\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path.string() + "/JWC_TEMP.TXT"));
}

// ---- The drawing's file --------------------------------------------------------------------

// A batch file whose program keeps a copy of the file the host handed it: natively a script on the
// PATH, under Wine a stand-in for wine doing the same in the tool's folder.
class SeeingTool {
  public:
    SeeingTool() {
        for (const char* program : {"kzseen", "wine"}) {
            testsupport::WriteBytes(bin.File(program), "#!/bin/sh\ncp JWC_TEMP.TXT seen.txt\n");
            std::filesystem::permissions(bin.File(program), std::filesystem::perms::owner_all);
        }
        testsupport::WriteBytes(bin.File("kzseen.exe"), "MZ");
    }
    // The batch file, with #hf or without it, written into `dir`.
    static void WriteBatch(const ToolFolder& dir, bool drawingFile) {
        testsupport::WriteBytes(dir.File("seen.bat"),
                                std::string("REM m\r\nREM #jww\r\nREM #cd\r\nREM #h0\r\n") +
                                    (drawingFile ? "REM #hf\r\n" : "") +
                                    "REM #1 p\r\nREM #e\r\nkzseen.exe\r\n");
    }
    // kzhost with `args`, the stand-ins first on the PATH.
    CommandResult Run(const ToolFolder& dir, const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {
            "/usr/bin/env", "PATH=" + bin.path.string() + ":" + std::getenv("PATH"), KZHOST_TOOL};
        argv.insert(argv.end(), args.begin(), args.end());
        CommandResult result;
        bool finished = false;
        result.exitCode = kzhost::RunProgram(argv, dir.path.string(),
                                             dir.path.string() + "/kzhost.log", 60, finished);
        EXPECT_TRUE(finished);
        platform::ReadFileBytes(kzhost::FromUtf8(dir.path.string() + "/kzhost.log"), result.output);
        return result;
    }
    std::string WineExe() const { return bin.File("kzseen.exe").string(); }

  private:
    ToolFolder bin;
};

// "図面 表/平面図 1.jww" in code page 932; "表" ends in the byte of "\" (95 5C).
const std::string kPlanCp932 = "\x90\x7D\x96\xCA \x95\x5C/\x95\xBD\x96\xCA\x90\x7D 1.jww";

struct DrawingFileRun {
    const char* name;
    bool asked;                       // the batch file says #hf
    std::vector<std::string> drawing; // the --drawing option, if any
    std::string line;                 // the file= line the tool sees after "hq", "" for none
    bool relative;                    // the line names the path from the current folder
};

const DrawingFileRun kDrawingFileRuns[] = {
    {"#hf, a saved drawing",
     true,
     {"--drawing", "/d/図面 表/平面図 1.jww"},
     "file=/d/" + kPlanCp932,
     false},
    {"#hf, a drawing never saved", true, {}, "", false},
    {"no #hf, a saved drawing", false, {"--drawing", "/d/図面 表/平面図 1.jww"}, "", false},
    {"a relative path, from the current folder",
     true,
     {"--drawing", "図面 表/平面図 1.jww"},
     "file=" + kPlanCp932,
     true},
    {"a Windows path, as written",
     true,
     {"--drawing", "C:\\jww\\図面 表\\x.jww"},
     "file=C:\\jww\\\x90\x7D\x96\xCA \x95\x5C\\x.jww",
     false},
};

TEST(HostBatchRun, TheDrawingsFileFollowsHqWhereTheBatchFileAsksAndTheDrawingIsSaved) {
    const SeeingTool tool;
    for (const bool underWine : {false, true}) {
        for (const DrawingFileRun& c : kDrawingFileRuns) {
            SCOPED_TRACE(std::string(c.name) + (underWine ? ", under Wine" : ", natively"));
            ToolFolder dir;
            SeeingTool::WriteBatch(dir, c.asked);
            std::vector<std::string> args = {"batch",    "--work",  dir.path.string(), "--bat",
                                             "seen.bat", "--point", "0,2500"};
            args.insert(args.end(), c.drawing.begin(), c.drawing.end());
            if (underWine) args.insert(args.end(), {"--wine", tool.WineExe()});
            const CommandResult result = tool.Run(dir, args);
            EXPECT_EQ(result.exitCode, 0) << result.output;
            EXPECT_EQ(result.output, "cancelled\n");
            std::string line = c.line;
            if (c.relative) line.insert(5, dir.path.string() + "/");
            const std::string seen = FileOf(dir, "seen.txt");
            EXPECT_TRUE(
                seen.starts_with("hq\r\n" + (line.empty() ? "" : line + "\r\n") + "hk 0\r\n"))
                << seen.substr(0, 120);
            EXPECT_EQ(seen.find("file="), line.empty() ? std::string::npos : 4);
        }
    }
}

// A work folder is one open drawing: its file, once named, stays the drawing's for every later
// run, batch and pick alike, until another is named.
TEST(HostBatchRun, TheDrawingsFileIsTheWorkFoldersUntilAnotherIsNamed) {
    const SeeingTool tool;
    ToolFolder dir;
    SeeingTool::WriteBatch(dir, true);
    const std::string work = dir.path.string();
    const std::vector<std::string> batch = {"batch",    "--work",  work,    "--bat",
                                            "seen.bat", "--point", "0,2500"};
    const std::vector<std::string> pick = {"pick",   "--work", work,    "--point",
                                           "0,2500", "--kz38", "kzseen"};
    struct Run {
        std::vector<std::string> args;
        const char* first; // the first lines the tool sees
    };
    const Run runs[] = {
        {{"set", "--work", work, "--drawing", "/d/a b.jww"}, nullptr},
        {batch, "hq\r\nfile=/d/a b.jww\r\nhk 0\r\n"},
        {pick, "file=/d/a b.jww\r\nhk 0\r\n"},
        {{"set", "--work", work, "--drawing", "/d/c.jww"}, nullptr},
        {batch, "hq\r\nfile=/d/c.jww\r\nhk 0\r\n"},
        {pick, "file=/d/c.jww\r\nhk 0\r\n"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.args.front() + " " + run.args.back());
        std::filesystem::remove(dir.File("seen.txt"));
        const CommandResult result = tool.Run(dir, run.args);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        if (run.first) {
            EXPECT_TRUE(FileOf(dir, "seen.txt").starts_with(run.first)) << FileOf(dir, "seen.txt");
        }
    }
}

// A path the host's one line in code page 932 cannot carry whole is refused before anything is
// written: kzhost would otherwise hand the tools another drawing's name.
TEST(HostBatchRun, ADrawingsFileTheHostsLineCannotCarryIsRefused) {
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {
        {"empty", "", "a drawing's file needs a path"},
        {"a line break", "/d/a\nb.jww", "a line break would end the host's file= line"},
        {"a character beyond code page 932", "/d/plan \xF0\x9F\x98\x80.jww",
         "code page 932, in which the host writes it, cannot hold every character"},
        {"hangul", "/d/\xED\x95\x9C.jww",
         "code page 932, in which the host writes it, cannot hold every character"},
    };
    const SeeingTool tool;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolFolder dir;
        SeeingTool::WriteBatch(dir, true);
        const CommandResult result =
            tool.Run(dir, {"batch", "--work", dir.path.string(), "--bat", "seen.bat", "--point",
                           "0,2500", "--drawing", c.path});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.output.starts_with("kzhost: bad value for --drawing: " + c.path + " (" +
                                              c.reason + ")\nusage: kzhost"))
            << result.output;
        EXPECT_FALSE(std::filesystem::exists(dir.File("host.txt")));
        EXPECT_FALSE(std::filesystem::exists(dir.File("JWC_TEMP.TXT")));
    }
}

} // namespace

// A tool that never ends is killed when kzhost's time is up; kzhost then says which program it
// ended and after how long, and fails, for pick and batch alike. A stand-in for wine that waits
// for ever plays the tool.
TEST(HostBatchRun, AToolKilledAtTheTimeoutFailsNamingItAndTheTime) {
    ToolFolder dir, bin;
    testsupport::WriteBytes(bin.File("wine"), "#!/bin/sh\nexec sleep 600\n");
    std::filesystem::permissions(bin.File("wine"), std::filesystem::perms::owner_all);
    testsupport::WriteBytes(bin.File("kz38.exe"), "MZ");
    ASSERT_TRUE(hosttest::CopyShippedBatch(dir.path, "kz38.bat"));
    const std::string path = bin.path.string() + ":" + std::getenv("PATH");
    for (const auto& command : {std::vector<std::string>{"batch", "--bat", "kz38.bat"},
                                std::vector<std::string>{"pick"}}) {
        SCOPED_TRACE(command.front());
        std::vector<std::string> args = {"/usr/bin/env", "PATH=" + path, KZHOST_TOOL};
        args.insert(args.end(), command.begin(), command.end());
        args.insert(args.end(), {"--work", dir.path.string(), "--point", "0,2500", "--timeout", "1",
                                 "--wine", bin.File("kz38.exe").string()});
        bool finished = false;
        const int exitCode = kzhost::RunProgram(args, dir.path.string(),
                                                dir.path.string() + "/kzhost.log", 60, finished);
        EXPECT_TRUE(finished);
        EXPECT_EQ(exitCode, 1);
        const std::string said = FileOf(dir, "kzhost.log");
        EXPECT_NE(said.find("kzhost: kz38.exe did not end within 1 s and was killed\n"),
                  std::string::npos)
            << said;
    }
}
