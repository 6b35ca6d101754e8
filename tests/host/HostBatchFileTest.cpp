// The batch files as the host reads them: kz37.bat, kz38.bat and their quick twins kz37q.bat and
// kz38q.bat byte by byte (code page 932, CR LF, their directives), and kzhost's reader of batch
// files, which refuses what it cannot honour and counts the picked points against the prompts.
#include "HostTestSupport.h"

#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

using kzhost::Utf8;

// The directives that would break the shared frame or hand over paper millimetres.
const std::string kForbidden[] = {"#bz", "#hp", "#0"};

struct ShippedBatch {
    const char* file;
    std::vector<std::u16string> lines; // as they decode from code page 932
    std::vector<std::string> directives;
    std::vector<kzhost::PointPrompt> points;
    std::string program;
    std::vector<std::string> arguments;
    bool repeat;
};

const std::vector<kzhost::PointPrompt> kKz37Points = {{1, u"寸法を測る１点目を指示して下さい"},
                                                      {2, u"寸法を測る２点目を指示して下さい"},
                                                      {3, u"寸法線の位置を指示して下さい"}};
const std::vector<kzhost::PointPrompt> kKz38Points = {{1, u"寸法を継ぎ足す先の点を指示して下さい"}};

const ShippedBatch kShipped[] = {
    {"kz37.bat",
     {u"REM kz37 垂直寸法線の作図（直列寸法の最初の寸法）", u"REM #jww", u"REM #cd", u"REM #zw",
      u"REM #zz", u"REM #h0", u"REM #hf", u"REM #1 寸法を測る１点目を指示して下さい",
      u"REM #2 寸法を測る２点目を指示して下さい", u"REM #3 寸法線の位置を指示して下さい", u"REM #e",
      u"kz37.exe"},
     {"#jww", "#cd", "#zw", "#zz", "#h0", "#hf", "#1", "#2", "#3", "#e"},
     kKz37Points,
     "kz37.exe",
     {},
     false},
    {"kz38.bat",
     {u"REM kz38 垂直寸法線の作図＋（直列寸法を継ぎ足す）", u"REM #jww", u"REM #cd", u"REM #zw",
      u"REM #zz", u"REM #h0", u"REM #hf", u"REM #hr",
      u"REM #1 寸法を継ぎ足す先の点を指示して下さい", u"REM #e", u"kz38.exe"},
     {"#jww", "#cd", "#zw", "#zz", "#h0", "#hf", "#hr", "#1", "#e"},
     kKz38Points,
     "kz38.exe",
     {},
     true},
    {"kz37q.bat",
     {u"REM kz37q 垂直寸法線の作図（ダイアログなし・前回の設定で直列寸法を始める）", u"REM #jww",
      u"REM #cd", u"REM #zw", u"REM #zz", u"REM #h0", u"REM #hf",
      u"REM #1 寸法を測る１点目を指示して下さい", u"REM #2 寸法を測る２点目を指示して下さい",
      u"REM #3 寸法線の位置を指示して下さい", u"REM #e", u"kz37.exe /q"},
     {"#jww", "#cd", "#zw", "#zz", "#h0", "#hf", "#1", "#2", "#3", "#e"},
     kKz37Points,
     "kz37.exe",
     {"/q"},
     false},
    {"kz38q.bat",
     {u"REM kz38q 垂直寸法線の作図＋（ダイアログなし・前回の設定で継ぎ足す）", u"REM #jww",
      u"REM #cd", u"REM #zw", u"REM #zz", u"REM #h0", u"REM #hf", u"REM #hr",
      u"REM #1 寸法を継ぎ足す先の点を指示して下さい", u"REM #e", u"kz38.exe /q"},
     {"#jww", "#cd", "#zw", "#zz", "#h0", "#hf", "#hr", "#1", "#e"},
     kKz38Points,
     "kz38.exe",
     {"/q"},
     true},
};

std::string ShippedBytes(const char* file) {
    std::string bytes;
    EXPECT_TRUE(
        platform::ReadFileBytes(kzhost::FromUtf8(std::string(KZ38_BATCH_DIR "/") + file), bytes));
    return bytes;
}

// The lines of a file split at LF, each still with its CR.
std::vector<std::string> RawLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = bytes.find('\n'); end != std::string::npos; end = bytes.find('\n', start)) {
        lines.push_back(bytes.substr(start, end + 1 - start));
        start = end + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

TEST(HostBatchFile, ShippedFilesAreCodePage932WithCrLfAndTheirDirectivesInOrder) {
    for (const ShippedBatch& shipped : kShipped) {
        SCOPED_TRACE(shipped.file);
        const std::string bytes = ShippedBytes(shipped.file);
        ASSERT_FALSE(bytes.empty());

        // Valid code page 932: nothing decodes to the replacement character, and encoding the
        // text again gives the same bytes. No mark: the host reads the file as code page 932.
        const std::u16string text = platform::AnsiToUtf16(bytes);
        EXPECT_EQ(text.find(u'\uFFFD'), std::u16string::npos);
        EXPECT_EQ(platform::Utf16ToAnsi(text), bytes);
        EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF"));
        std::vector<std::u16string> lines;
        platform::SplitLines(text, lines);
        EXPECT_EQ(lines, shipped.lines);

        // Every line ends in CR LF, and no CR stands anywhere else.
        const std::vector<std::string> raw = RawLines(bytes);
        ASSERT_EQ(raw.size(), shipped.lines.size());
        for (const std::string& line : raw) {
            EXPECT_TRUE(line.ends_with("\r\n")) << line;
            EXPECT_EQ(line.find('\r'), line.size() - 2) << line;
        }

        // The directives in order, each whole within the first 10 bytes of its line, none
        // forbidden, and no "#" in the memo line.
        EXPECT_EQ(raw[0].find('#'), std::string::npos);
        std::vector<std::string> directives;
        for (const std::string& line : raw) {
            if (!line.starts_with("REM #")) continue;
            const std::string directive = line.substr(4, line.find_first_of(" \r", 4) - 4);
            EXPECT_LE(4 + directive.size(), 10u) << line;
            directives.push_back(directive);
        }
        EXPECT_EQ(directives, shipped.directives);
        for (const std::string& forbidden : kForbidden)
            EXPECT_EQ(std::count(directives.begin(), directives.end(), forbidden), 0);
        // The program line comes last and waits for the exe: no "start" without /w.
        std::string programLine = shipped.program;
        for (const std::string& argument : shipped.arguments) programLine += " " + argument;
        EXPECT_EQ(raw.back(), programLine + "\r\n");

        // kzhost reads them as the host does.
        kzhost::BatchFile batch;
        std::u16string error;
        ASSERT_TRUE(kzhost::ReadBatchFile(bytes, batch, error)) << Utf8(error);
        EXPECT_EQ(batch.memo, lines[0].substr(4));
        ASSERT_EQ(batch.points.size(), shipped.points.size());
        for (size_t i = 0; i < batch.points.size(); ++i) {
            EXPECT_EQ(batch.points[i].number, shipped.points[i].number);
            EXPECT_EQ(Utf8(batch.points[i].prompt), Utf8(shipped.points[i].prompt));
        }
        EXPECT_EQ(batch.program, shipped.program);
        EXPECT_EQ(batch.arguments, shipped.arguments);
        EXPECT_TRUE(batch.lineWidths);
        EXPECT_TRUE(batch.attributeBits);
        EXPECT_FALSE(batch.sheetSize);
        // The tools keep a chain per drawing: the host must say which drawing is open.
        EXPECT_TRUE(batch.drawingFile);
        EXPECT_EQ(batch.repeat, shipped.repeat);
    }
}

// A quick batch file is its sibling with another memo and the switch on the program line: the
// host asks the same points and writes the same file for both, so one chain can go on through
// either.
TEST(HostBatchFile, QuickFilesAreTheirSiblingsWithAnotherMemoAndTheSwitch) {
    for (const auto& [sibling, quick] :
         {std::pair{"kz37.bat", "kz37q.bat"}, std::pair{"kz38.bat", "kz38q.bat"}}) {
        SCOPED_TRACE(quick);
        const std::vector<std::string> siblingLines = RawLines(ShippedBytes(sibling));
        const std::vector<std::string> quickLines = RawLines(ShippedBytes(quick));
        ASSERT_EQ(quickLines.size(), siblingLines.size());
        ASSERT_GE(quickLines.size(), 2u);
        EXPECT_NE(quickLines.front(), siblingLines.front());
        for (size_t i = 1; i + 1 < quickLines.size(); ++i)
            EXPECT_EQ(quickLines[i], siblingLines[i]);
        EXPECT_EQ(quickLines.back(),
                  siblingLines.back().substr(0, siblingLines.back().size() - 2) + " /q\r\n");
    }
}

// A batch file with kz38.bat's directives, `middle` standing after #h0 and `tail` after #e.
std::string Batch(const std::string& middle, const std::string& tail = "kz38.exe\r\n") {
    return "REM memo\r\nREM #jww\r\nREM #cd\r\nREM #h0\r\n" + middle +
           "REM #1 point\r\nREM #e\r\n" + tail;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::string error; // empty: read
};

const ReadCase kReadCases[] = {
    {"kz38.bat's shape", Batch(""), ""},
    {"#bz", Batch("REM #bz\r\n"),
     "#bz is refused: it hands over paper millimetres, and the tools work in drawing units"},
    {"#hp", Batch("REM #hp\r\n"),
     "#hp is refused: it moves the origin, and kz37 and kz38 must share one frame"},
    {"#0", Batch("REM #0 origin\r\n"),
     "#0 is refused: it makes a point the origin, and kz37 and kz38 must share one frame"},
    {"lower-case rem is a directive too", Batch("rem #bz\r\n"),
     "#bz is refused: it hands over paper millimetres, and the tools work in drawing units"},
    {"a # at the 10th byte is seen", Batch("REM      #bz\r\n"),
     "#bz is refused: it hands over paper millimetres, and the tools work in drawing units"},
    {"a # past the 10th byte is not seen", Batch("REM       #bz\r\n"), ""},
    {"directives after #e are not read", Batch("", "REM #bz\r\nkz38.exe\r\n"), ""},
    {"the drawing's file is handed over", Batch("REM #hf\r\n"), ""},
    {"layer states and names", Batch("REM #gn\r\n"), "#gn is not honoured by kzhost"},
    {"a memo with an early #", "REM #memo\r\n" + Batch("").substr(10),
     "#memo is not honoured by kzhost"},
    {"the same point twice", Batch("REM #1 again\r\n"), "#1 asks for a point twice"},
    {"point 100", Batch("REM #100 far\r\n"), "#100 is no point"},
    {"no #jww", "REM memo\r\nREM #cd\r\nREM #h0\r\nREM #1 p\r\nREM #e\r\nkz38.exe\r\n",
     "no #jww: the host would hand over no fonts and no free text sizes"},
    {"no #cd", "REM memo\r\nREM #jww\r\nREM #h0\r\nREM #1 p\r\nREM #e\r\nkz38.exe\r\n",
     "no #cd: the host would write JWC_TEMP.TXT into its own folder"},
    {"no #h0", "REM memo\r\nREM #jww\r\nREM #cd\r\nREM #1 p\r\nREM #e\r\nkz38.exe\r\n",
     "no #h0: kzhost cannot select entities"},
    {"no #e", "REM memo\r\nREM #jww\r\nREM #cd\r\nREM #h0\r\nREM #1 p\r\nkz38.exe\r\n",
     "no #e ending the directives"},
    {"no program line", Batch("", "REM nothing to run\r\n"), "no program line"},
    {"start without /w", Batch("", "start kz38.exe\r\n"),
     "the program line \"start kz38.exe\" does not wait for the tool (start without /w)"},
    {"start /w waits", Batch("", "@echo off\r\nstart /w kz38.exe\r\n"), ""},
    {"a path", Batch("", "C:\\jww\\kz38.exe\r\n"),
     "the program line \"C:\\jww\\kz38.exe\" is not one program of the tool's folder, alone or "
     "with /q"},
    {"two program lines", Batch("", "kz38.exe\r\nkz37.exe\r\n"), "more than one program line"},
    // A quoted line is cut to 80 characters.
    {"a long program line", Batch("", "start " + std::string(200, 'x') + "\r\n"),
     "the program line \"start " + std::string(74, 'x') +
         "…\" does not wait for the tool (start without /w)"},
    {"a long directive", Batch("REM #" + std::string(100, 'z') + "\r\n"),
     "#" + std::string(79, 'z') + "… is not honoured by kzhost"},
    {"LF line ends", "REM memo\nREM #jww\nREM #cd\nREM #h0\nREM #1 p\nREM #e\nkz38.exe", ""},
};

TEST(HostBatchFile, ReadsDirectivesAsTheHostDoesAndRefusesWhatItCannotHonour) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        kzhost::BatchFile batch;
        std::u16string error;
        EXPECT_EQ(kzhost::ReadBatchFile(c.bytes, batch, error), c.error.empty());
        EXPECT_EQ(Utf8(error), c.error);
        if (!c.error.empty()) continue;
        EXPECT_EQ(batch.program, "kz38.exe");
        EXPECT_TRUE(batch.arguments.empty());
        ASSERT_EQ(batch.points.size(), 1u);
        EXPECT_EQ(batch.points[0].number, 1);
        EXPECT_EQ(std::count(batch.directives.begin(), batch.directives.end(), u"#bz"), 0);
    }
}

// The tools take one argument, the quick switch, in the spellings they accept; kzhost reads
// those as the arguments to hand over and refuses a program line with any other, which the
// tools would refuse too.
TEST(HostBatchFile, ProgramLineMayCarryTheQuickSwitchAndNothingElse) {
    const struct {
        const char* line;
        std::vector<std::string> arguments; // empty with refused
        bool refused;
    } cases[] = {
        {"kz38.exe /q", {"/q"}, false},
        {"kz38.exe /Q", {"/Q"}, false},
        {"start /w kz38.exe -q", {"-q"}, false},
        {"kz38.exe /q -Q", {"/q", "-Q"}, false},
        {"kz38.exe /w", {}, true},
        {"kz38.exe q", {}, true},
        {"kz38.exe /q /quick", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        kzhost::BatchFile batch;
        std::u16string error;
        const bool read =
            kzhost::ReadBatchFile(Batch("", std::string(c.line) + "\r\n"), batch, error);
        EXPECT_EQ(read, !c.refused);
        if (c.refused) {
            EXPECT_EQ(Utf8(error), "the program line \"" + std::string(c.line) +
                                       "\" is not one program of the tool's folder, alone or "
                                       "with /q");
            continue;
        }
        EXPECT_EQ(batch.program, "kz38.exe");
        EXPECT_EQ(batch.arguments, c.arguments);
    }
}

struct CountCase {
    const char* name;
    std::string middle;  // directives between #h0 and #1
    std::string prompts; // the point prompts
    size_t given;        // points on the command line
    size_t runs;         // groups, 0 for a refusal
    std::string error;
};

const CountCase kCounts[] = {
    {"one asked, one given", "", "REM #1 p\r\n", 1, 1, ""},
    {"one asked, none given", "", "REM #1 p\r\n", 0, 0,
     "the batch file asks for 1 point and 0 points were given"},
    {"three asked, two given", "", "REM #1 a\r\nREM #2 b\r\nREM #3 c\r\n", 2, 0,
     "the batch file asks for 3 points and 2 points were given"},
    {"three asked, four given", "", "REM #1 a\r\nREM #2 b\r\nREM #3 c\r\n", 4, 0,
     "the batch file asks for 3 points and 4 points were given"},
    {"repeated, three runs of one", "REM #hr\r\n", "REM #1 p\r\n", 3, 3, ""},
    {"repeated, two runs of two", "REM #hr\r\n", "REM #1 a\r\nREM #2 b\r\n", 4, 2, ""},
    {"repeated, not a whole number of runs", "REM #hr\r\n", "REM #1 a\r\nREM #2 b\r\n", 3, 0,
     "the batch file asks for 2 points, repeated (#hr), and 3 points were given"},
    {"repeated, none given", "REM #hr\r\n", "REM #1 p\r\n", 0, 0,
     "the batch file asks for 1 point, repeated (#hr), and 0 points were given"},
};

TEST(HostBatchFile, PickedPointsMustMatchThePromptsOrRunsOfThemWithRepeat) {
    for (const CountCase& c : kCounts) {
        SCOPED_TRACE(c.name);
        const std::string bytes = "REM memo\r\nREM #jww\r\nREM #cd\r\nREM #h0\r\n" + c.middle +
                                  c.prompts + "REM #e\r\nkz38.exe\r\n";
        kzhost::BatchFile batch;
        std::u16string error;
        ASSERT_TRUE(kzhost::ReadBatchFile(bytes, batch, error)) << Utf8(error);
        std::vector<PlanePoint> points;
        for (size_t i = 0; i < c.given; ++i) points.push_back({double(i), 10.0 * double(i)});
        std::vector<std::vector<PlanePoint>> groups;
        EXPECT_EQ(kzhost::PointGroups(batch, points, groups, error), c.error.empty());
        EXPECT_EQ(Utf8(error), c.error);
        ASSERT_EQ(groups.size(), c.runs);
        // The points keep their order: run r holds points r·n to r·n + n − 1.
        size_t next = 0;
        for (const auto& group : groups) {
            ASSERT_EQ(group.size(), batch.points.size());
            for (const PlanePoint& point : group) EXPECT_EQ(point.x, double(next++));
        }
    }
}

} // namespace
