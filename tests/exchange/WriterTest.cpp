// The output buffer, the attribute commands with their suppression of repeated lines, and the
// bytes and the failure handling of SaveTempFile.
#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"
#include "tests/exchange/WriterTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/TestAccess.h"
#include "util/MyFunc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Access = TJGdataTestAccess;

using writertest::SentLines;

// One command and the lines it must append.
struct Step {
    const char* what;
    std::function<void(TJGdata&)> send;
    // Empty when the command must send nothing, which is how the tables below pin a suppressed
    // repeat.
    std::vector<std::string> lines;
};

// Runs the steps on a writer fresh after S_Init; `prepare` sets public fields first.
void RunSteps(const std::vector<Step>& steps,
              const std::function<void(TJGdata&)>& prepare = nullptr) {
    // One writer serves the whole table, so a step's expected lines depend on what the steps
    // before it left in force. Inserting, removing or reordering a step can change what the later
    // ones must send.
    TJGdata d;
    if (prepare) prepare(d);
    d.S_Init();
    for (const Step& step : steps) {
        // Counting from here leaves only this step's lines in the comparison.
        const int32_t before = d.t_MemN;
        step.send(d);
        EXPECT_EQ(SentLines(d, before), step.lines) << step.what;
    }
}

// Numbers go out in upper-case hexadecimal, a negative one as its 32-bit two's complement: -16
// becomes FFFFFFF0. A real change of group makes the next S_Lay send its line even for an
// unchanged number. Repeating the group does not, so "ly0" stays suppressed after the second
// S_LGrp(-1) and returns after "lg3".
TEST(WriterSuppression, LayerGroupInHexadecimalAndLayerForcedAfterGroupChange) {
    RunSteps({
        {"first group after S_Init", [](TJGdata& d) { d.S_LGrp(0); }, {"lg0"}},
        {"same group again", [](TJGdata& d) { d.S_LGrp(0); }, {}},
        {"group 10", [](TJGdata& d) { d.S_LGrp(10); }, {"lgA"}},
        {"group 16", [](TJGdata& d) { d.S_LGrp(16); }, {"lg10"}},
        {"negative group", [](TJGdata& d) { d.S_LGrp(-1); }, {"lgFFFFFFFF"}},
        {"layer after group", [](TJGdata& d) { d.S_Lay(0); }, {"ly0"}},
        {"same layer", [](TJGdata& d) { d.S_Lay(0); }, {}},
        {"same group leaves layer alone", [](TJGdata& d) { d.S_LGrp(-1); }, {}},
        {"same layer still", [](TJGdata& d) { d.S_Lay(0); }, {}},
        {"group change", [](TJGdata& d) { d.S_LGrp(3); }, {"lg3"}},
        {"unchanged layer forced", [](TJGdata& d) { d.S_Lay(0); }, {"ly0"}},
        {"layer 15", [](TJGdata& d) { d.S_Lay(15); }, {"lyF"}},
        {"negative layer", [](TJGdata& d) { d.S_Lay(-16); }, {"lyFFFFFFF0"}},
    });
}

TEST(WriterSuppression, ColourAndSolidColourInterplay) {
    // The second argument of S_Col chooses how the first is read: with 1 it is a list position,
    // where 0 gives CurCol (7 here) and 10 gives 101; with 0 it is the colour number itself.
    // S_SCol puts colour 10 in force, so S_Col(10, 0) then sends nothing, while a line colour in
    // between makes the same solid colour go out again. The upper limit is 16777215; one more, or
    // a negative, becomes 0 before the comparison with the last value sent.
    RunSteps(
        {
            {"list position 0 is the current colour", [](TJGdata& d) { d.S_Col(0, 1); }, {"lc7"}},
            {"list position 10", [](TJGdata& d) { d.S_Col(10, 1); }, {"lc101"}},
            {"mode 0 keeps 0", [](TJGdata& d) { d.S_Col(0, 0); }, {"lc0"}},
            {"colour 5", [](TJGdata& d) { d.S_Col(5, 0); }, {"lc5"}},
            {"solid colour", [](TJGdata& d) { d.S_SCol(255); }, {"lc10 255"}},
            {"same solid colour", [](TJGdata& d) { d.S_SCol(255); }, {}},
            {"colour 10 is in force", [](TJGdata& d) { d.S_Col(10, 0); }, {}},
            {"colour 5 again", [](TJGdata& d) { d.S_Col(5, 0); }, {"lc5"}},
            {"solid colour after a line colour", [](TJGdata& d) { d.S_SCol(255); }, {"lc10 255"}},
            {"above FFFFFF becomes 0", [](TJGdata& d) { d.S_SCol(16777216); }, {"lc10 0"}},
            {"negative becomes 0 too", [](TJGdata& d) { d.S_SCol(-5); }, {}},
            {"FFFFFF kept", [](TJGdata& d) { d.S_SCol(16777215); }, {"lc10 16777215"}},
        },
        [](TJGdata& d) { d.CurCol = 7; });
}

TEST(WriterSuppression, SolidColourFirstAfterInitIsSentEvenForZero) {
    // Nothing has been sent yet, so a remembered 0 must not pass for a colour the host already
    // has.
    RunSteps({{"zero solid colour", [](TJGdata& d) { d.S_SCol(0); }, {"lc10 0"}},
              {"then colour 10 needs no line", [](TJGdata& d) { d.S_Col(10, 0); }, {}}});
}

// "lc10 v" sets the host's line colour to 10 as well, so the writer must not believe the
// colour sent before is still in force, nor that the solid colour is when a line colour came.
TEST(WriterSuppression, RgbSolidColourRecordsColourTenLikeSCol) {
    // The first component sits in the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121. A component
    // outside its range becomes 0 by itself, without spoiling the others, so (300, -1, 3) packs to
    // 3 * 65536 = 196608. Repeats are judged on the packed value, which is why (0, 0, 3) and
    // S_SCol(196608) send nothing afterwards.
    RunSteps({
        {"packed components", [](TJGdata& d) { d.S_SColRGB(1, 2, 3); }, {"lc10 197121"}},
        {"out-of-range components become 0",
         [](TJGdata& d) { d.S_SColRGB(300, -1, 3); },
         {"lc10 196608"}},
        {"same value", [](TJGdata& d) { d.S_SColRGB(0, 0, 3); }, {}},
        {"same value by S_SCol", [](TJGdata& d) { d.S_SCol(196608); }, {}},
        {"colour 5 after it goes out", [](TJGdata& d) { d.S_Col(5, 0); }, {"lc5"}},
        {"the same RGB after a line colour",
         [](TJGdata& d) { d.S_SColRGB(0, 0, 3); },
         {"lc10 196608"}},
        {"colour 5 again goes out", [](TJGdata& d) { d.S_Col(5, 0); }, {"lc5"}},
    });
}

TEST(WriterSuppression, LineTypeWithListPositions) {
    // Repeats are judged on the resulting type, not on the argument: list position 10 sends type
    // 11, so type 11 given by number is then left out.
    RunSteps(
        {
            {"position 0 is the current type", [](TJGdata& d) { d.S_Ltp(0, 1); }, {"lt4"}},
            {"position 10", [](TJGdata& d) { d.S_Ltp(10, 1); }, {"lt11"}},
            {"type 11 by number", [](TJGdata& d) { d.S_Ltp(11, 0); }, {}},
            {"position 19", [](TJGdata& d) { d.S_Ltp(19, 1); }, {"lt31"}},
        },
        [](TJGdata& d) { d.CurLtp = 4; });
}

TEST(WriterSuppression, WidthOnlyWhenTheHostSentWidths) {
    TJGdata d;
    d.S_Init();
    // 9 differs from the 3 passed below, so the checks show that an unsent width is not recorded
    // either. Recording it would make the writer's memory disagree with what the host was told.
    Access::w_Wid(d) = 9;
    d.S_Wid(3);
    d.S_Wid(-1);
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_EQ(Access::w_Wid(d), 9);
    EXPECT_TRUE(Access::w_FlgWid(d));

    // 0 to 30000 is the range kept. Only exactly -1 means the current width; -2 falls to 0 like
    // 30001 does. The steps alternate values so that neither "lw0" is hidden by the one before it.
    RunSteps(
        {
            {"width 3", [](TJGdata& d) { d.S_Wid(3); }, {"lw3"}},
            {"same width", [](TJGdata& d) { d.S_Wid(3); }, {}},
            {"above 30000 becomes 0", [](TJGdata& d) { d.S_Wid(30001); }, {"lw0"}},
            {"30000 kept", [](TJGdata& d) { d.S_Wid(30000); }, {"lw30000"}},
            {"-1 is the current width", [](TJGdata& d) { d.S_Wid(-1); }, {"lw7"}},
            {"-2 becomes 0", [](TJGdata& d) { d.S_Wid(-2); }, {"lw0"}},
        },
        [](TJGdata& d) {
            // Widths go out only with this set; here it is set directly instead of by reading a
            // host file with a width line.
            d.WidF = true;
            d.CurWid = 7;
        });
}

TEST(WriterSuppression, TextTypeNumberedAndFreeSizesComparedExactly) {
    // For a numbered type only the number counts and the sizes passed are ignored. For type 0 the
    // sizes, spacing and colour are compared as exact values, so 0.5000000000000001 after 0.5
    // sends a line with the same text again. A numbered type in between leaves the remembered free
    // sizes alone, yet returning to type 0 is itself a change and sends "cn0" once more. Numbers
    // outside the range, 11 and -1 here, are replaced by the current type before the comparison,
    // so the second of them sends nothing.
    RunSteps(
        {
            {"numbered type", [](TJGdata& d) { d.S_Mjs(3, 9, 9, 9, 9, 0); }, {"cn3"}},
            {"same type, other sizes", [](TJGdata& d) { d.S_Mjs(3, 1, 1, 1, 1, 0); }, {}},
            {"free type with the defaults",
             [](TJGdata& d) { d.S_Mjs(0, 2, 2, 0, 1, 0); },
             {"cn0 2 2 0 1"}},
            {"free type", [](TJGdata& d) { d.S_Mjs(0, 2.5, 2.5, 0, 2, 0); }, {"cn0 2.5 2.5 0 2"}},
            {"same free type", [](TJGdata& d) { d.S_Mjs(0, 2.5, 2.5, 0, 2, 0); }, {}},
            {"spacing changed",
             [](TJGdata& d) { d.S_Mjs(0, 2.5, 2.5, 0.5, 2, 0); },
             {"cn0 2.5 2.5 0.5 2"}},
            {"a change below the written digits still counts",
             [](TJGdata& d) { d.S_Mjs(0, 2.5, 2.5, 0.5000000000000001, 2, 0); },
             {"cn0 2.5 2.5 0.5 2"}},
            {"colour from a list position",
             [](TJGdata& d) { d.S_Mjs(0, 2.5, 2.5, 0.5, 10, 1); },
             {"cn0 2.5 2.5 0.5 101"}},
            {"numbered type keeps the free sizes",
             [](TJGdata& d) { d.S_Mjs(4, 0, 0, 0, 0, 0); },
             {"cn4"}},
            {"free sizes unchanged since",
             [](TJGdata& d) { d.S_Mjs(0, 2.5, 2.5, 0.5, 101, 0); },
             {"cn0 2.5 2.5 0.5 101"}},
            {"out of range takes the current free type",
             [](TJGdata& d) { d.S_Mjs(11, 1, 1, 1, 1, 0); },
             {"cn0 4 5 0.25 7"}},
            {"negative likewise, unchanged", [](TJGdata& d) { d.S_Mjs(-1, 1, 1, 1, 1, 0); }, {}},
        },
        [](TJGdata& d) {
            // 0 makes the current type the free one, so the four fields after it supply the line.
            // Their values all differ, so that a mix-up between them would show.
            d.CurMjs = 0;
            d.CurMjsW = 4;
            d.CurMjsH = 5;
            d.CurMjsD = 0.25;
            d.CurMjsC = 7;
        });
    // What is remembered is the type that went out, 6, and not the 11 that was asked for; asking
    // for 6 outright is therefore a repeat.
    RunSteps(
        {{"out of range takes the current numbered type",
          [](TJGdata& d) { d.S_Mjs(11, 1, 1, 1, 1, 0); },
          {"cn6"}},
         {"first numbered type after S_Init", [](TJGdata& d) { d.S_Mjs(6, 1, 1, 1, 1, 0); }, {}}},
        [](TJGdata& d) { d.CurMjs = 6; });
    // The first type after S_Init must be sent whatever its number, or the host would stay on
    // whichever type it had.
    RunSteps({{"type 1 is sent first after S_Init",
               [](TJGdata& d) { d.S_Mjs(1, 0, 0, 0, 0, 0); },
               {"cn1"}}});
}

TEST(WriterSuppression, CcValueFontAndPointColour) {
    // S_Mbs brings 9 and -1 to 0 before comparing, so the second of them is a repeat. Point colour
    // and line colour are remembered apart: with "pn1" just sent, S_Col(1, 0) must still send
    // "lc1".
    RunSteps({
        {"cc 9 becomes 0", [](TJGdata& d) { d.S_Mbs(9); }, {"cc0"}},
        {"cc -1 becomes 0 too", [](TJGdata& d) { d.S_Mbs(-1); }, {}},
        {"cc 8", [](TJGdata& d) { d.S_Mbs(8); }, {"cc8"}},
        {"empty font is the current one, empty", [](TJGdata& d) { d.S_Font(u""); }, {"cn\"$"}},
        {"<> likewise", [](TJGdata& d) { d.S_Font(u"<>"); }, {}},
        {"font with blanks", [](TJGdata& d) { d.S_Font(u"ＭＳ 明朝"); }, {"cn\"$ＭＳ 明朝"}},
        {"same font", [](TJGdata& d) { d.S_Font(u"ＭＳ 明朝"); }, {}},
        {"point colour", [](TJGdata& d) { d.S_PCol(3, 0); }, {"pn3"}},
        {"same point colour", [](TJGdata& d) { d.S_PCol(3, 0); }, {}},
        {"point colour from list position 0", [](TJGdata& d) { d.S_PCol(0, 1); }, {"pn1"}},
        {"point colour does not touch the line colour", [](TJGdata& d) { d.S_Col(1, 0); }, {"lc1"}},
    });
    // Only the exact name "<>" is replaced by CurFont. A longer name in angle brackets is sent as
    // it stands, brackets included.
    RunSteps({{"<> is the current font", [](TJGdata& d) { d.S_Font(u"<>"); }, {"cn\"$Arial"}},
              {"the default font after S_Init is still sent once",
               [](TJGdata& d) { d.S_Font(u"<ＭＳ ゴシック>"); },
               {"cn\"$<ＭＳ ゴシック>"}},
              {"and then left out", [](TJGdata& d) { d.S_Font(u"<ＭＳ ゴシック>"); }, {}}},
             [](TJGdata& d) { d.CurFont = u"Arial"; });
}

TEST(WriterSuppression, InitForcesEveryAttributeAgainAndKeepsTheRest) {
    TJGdata d;
    d.S_Init();
    d.S_LGrp(0);
    d.S_Lay(0);
    d.S_Col(1, 0);
    d.S_Ltp(1, 0);
    d.S_Mjs(1, 0, 0, 0, 0, 0);
    d.S_Mbs(0);
    d.S_PCol(1, 0);
    d.S_PLineSet(0, 0, 1, 1);
    // These are set by hand to values a reset would be likely to disturb, to prove that S_Init
    // touches only the memory behind the suppression of repeats.
    Access::w_IPNo(d) = 4;
    Access::w_Attr(d) = 2;
    Access::w_CrvNo(d) = 3;
    Access::w_CrvFl(d) = true;
    Access::w_DimFl(d) = true;
    const int32_t sent = d.t_MemN;

    d.S_Init();
    // S_Init neither empties the buffer nor adds to it; the polyline segment queued above must
    // survive as well.
    EXPECT_EQ(d.t_MemN, sent);
    EXPECT_EQ(d.t_PLineN, 1);
    EXPECT_EQ(Access::w_IPNo(d), 4);
    EXPECT_EQ(Access::w_Attr(d), 2);
    EXPECT_EQ(Access::w_CrvNo(d), 3);
    EXPECT_TRUE(Access::w_CrvFl(d));
    EXPECT_TRUE(Access::w_DimFl(d));
    // The same commands with the same values as before: without the S_Init in between, none of
    // them would send a line.
    d.S_LGrp(0);
    d.S_Lay(0);
    d.S_Col(1, 0);
    d.S_Ltp(1, 0);
    d.S_Mjs(1, 0, 0, 0, 0, 0);
    d.S_Mbs(0);
    d.S_PCol(1, 0);
    EXPECT_EQ(SentLines(d, sent),
              (std::vector<std::string>{"lg0", "ly0", "lc1", "lt1", "cn1", "cc0", "pn1"}));
}

// Bits 1, 2, 4, 8 and 16 stand for z1 to z5 and give one line apiece in that order, except that 16
// displaces 8: 24 sends "z5" alone. Higher bits are ignored, so 34 sends just "z2", and -1, with
// all bits set, acts like 31.
TEST(WriterAttr, BitTableForAllThreeOverloads) {
    struct Case {
        int32_t att;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, {}},
        {1, {"z1"}},
        {4, {"z3"}},
        {8, {"z4"}},
        {16, {"z5"}},
        {24, {"z5"}},
        {31, {"z1", "z2", "z3", "z5"}},
        {15, {"z1", "z2", "z3", "z4"}},
        {32 + 2, {"z2"}},
        {-1, {"z1", "z2", "z3", "z5"}},
    };
    for (const Case& c : cases) {
        // A new writer for each overload keeps the lines of one out of the comparison for the
        // next.
        TJGdata d;
        d.S_Attr(c.att);
        EXPECT_EQ(SentLines(d), c.lines) << "S_Attr(" << c.att << ")";
        TJGdata b;
        b.S_Attr((c.att & 1) != 0, (c.att & 2) != 0, (c.att & 4) != 0, (c.att & 8) != 0,
                 (c.att & 16) != 0);
        EXPECT_EQ(SentLines(b), c.lines) << "Boolean overload for " << c.att;
        TJGdata n;
        // Any non-zero integer counts as set.
        n.S_Attr((c.att & 1) * 7, (c.att & 2) * -3, c.att & 4, c.att & 8, c.att & 16);
        EXPECT_EQ(SentLines(n), c.lines) << "Integer overload for " << c.att;
    }
    // Attribute lines are not remembered, unlike colour or layer: the same bits send their line
    // every time.
    TJGdata twice;
    twice.S_Attr(4);
    twice.S_Attr(4);
    EXPECT_EQ(SentLines(twice), (std::vector<std::string>{"z3", "z3"}));
}

TEST(WriterCommands, CommentAreaAndSendMemAreUnconditional) {
    // The odd numbers pin the text form of reals: 1e20 goes out as "1E20" and 0.00005 as "5E-5",
    // without a plus sign or padding. Quotes and outer blanks in the texts must arrive unchanged,
    // neither escaped nor trimmed.
    TJGdata d;
    d.AreaX1 = 1.5;
    d.AreaY1 = -2;
    d.AreaX2 = 1e20;
    d.AreaY2 = 0.00005;
    d.S_Comment(u"a \"b\" c");
    d.S_Area();
    d.S_Area();
    d.SendMem(u"  free \"text\"  ");
    d.SendMem(u"");
    EXPECT_EQ(SentLines(d),
              (std::vector<std::string>{"h#a \"b\" c", "hn 1.5 -2 1E20 5E-5", "hn 1.5 -2 1E20 5E-5",
                                        "  free \"text\"  ", ""}));
}

TEST(WriterBuffer, GrowsByThousandLinesAtCounts1And1001) {
    TJGdata d;
    d.SendMem(u"first");
    // t_Mem is enlarged ahead of need, so its size is not the number of lines. t_MemN is, and
    // readers of the buffer must stop there.
    EXPECT_EQ(d.t_Mem.size(), 1000u);
    for (int k = 1; k < 1000; ++k) d.SendMem(u"x");
    EXPECT_EQ(d.t_MemN, 1000);
    EXPECT_EQ(d.t_Mem.size(), 1000u);
    // The block is full at exactly 1000 lines; this one forces the next enlargement, which has to
    // keep the lines already stored.
    d.SendMem(u"1001st");
    EXPECT_EQ(d.t_MemN, 1001);
    EXPECT_EQ(d.t_Mem.size(), 2000u);
    EXPECT_EQ(d.t_Mem[0], u"first");
    EXPECT_EQ(d.t_Mem[1000], u"1001st");
}

// ---- SaveTempFile ------------------------------------------------------------------------------

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

class WriterSaveTempFile : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder =
            std::filesystem::temp_directory_path() / (std::string("kz38-writer-") + info->name());
        // A run that was cut short may have left its folder behind, and the tests below compare
        // the complete listing.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        answer = folder / "JWC_TEMP.TXT";
    }
    void TearDown() override {
        // The switch outlives the test object. Left on by a test that stopped early, it would make
        // saves in later tests fail.
        platform::SetWriteFailureForTest(false);
        std::filesystem::remove_all(folder);
    }
    void WriteHostFile(const std::string& bytes) {
        // Binary mode keeps the CR LF in the bytes as given on every platform.
        std::ofstream out(answer, std::ios::binary);
        out << bytes;
    }
    std::filesystem::path folder;
    std::filesystem::path answer;
};

TEST_F(WriterSaveTempFile, EmptyBufferAnswersHqInEitherEncoding) {
    TJGdata d;
    EXPECT_EQ(d.BuildTempBytes(), "hq\r\n");
    EXPECT_TRUE(d.SaveTempFile(answer.u16string()));
    EXPECT_EQ(testsupport::ReadBytes(answer), "hq\r\n");
    // The encoding is chosen when the answer is built, so the flag can change between two saves of
    // one writer. With it set, even the bare "hq" answer carries the mark.
    d.MojiCode = true;
    EXPECT_EQ(d.BuildTempBytes(), "\xEF\xBB\xBFhq\r\n");
    EXPECT_TRUE(d.SaveTempFile(answer.u16string()));
    EXPECT_EQ(testsupport::ReadBytes(answer), "\xEF\xBB\xBFhq\r\n");
}

TEST_F(WriterSaveTempFile, LinesWithCrLfInCodePage932OrUtf8WithMark) {
    // The answer goes to the path the host's input came from, so saving must replace these lines
    // completely rather than append to them.
    WriteHostFile("hk 0\r\nhp1 1 2\r\n");
    TJGdata d;
    d.S_Init();
    d.S_Font(u"ＭＳ 明朝");
    d.S_Text(0, 1, 2, 10, 0, u"寸法 1");
    EXPECT_TRUE(d.SaveTempFile(answer.u16string()));
    EXPECT_EQ(testsupport::ReadBytes(answer), "cn\"$\x82\x6C\x82\x72 \x96\xBE\x92\xA9\r\n"
                                              "ch 1 2 10 0 \"\x90\xA1\x96\x40 1\r\n");
    // The same buffered lines are saved again in the other encoding; nothing has to be sent anew.
    d.MojiCode = true;
    EXPECT_TRUE(d.SaveTempFile(answer.u16string()));
    EXPECT_EQ(testsupport::ReadBytes(answer),
              "\xEF\xBB\xBF"
              "cn\"$\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D\r\n"
              "ch 1 2 10 0 \"\xE5\xAF\xB8\xE6\xB3\x95 1\r\n");
    EXPECT_EQ(d.t_MemN, 2); // saving leaves the buffer as it was
    // After StopJwwGaibu the buffer is empty again and the answer is "hq".
    d.StopJwwGaibu();
    EXPECT_TRUE(d.SaveTempFile(answer.u16string()));
    // The mark is still there, so StopJwwGaibu empties the buffer without resetting MojiCode.
    EXPECT_EQ(testsupport::ReadBytes(answer), "\xEF\xBB\xBFhq\r\n");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"JWC_TEMP.TXT"});
}

// The answer is built straight from the buffer; it must be exactly the platform's encoding of
// the lines sent, in both encodings, whatever the texts hold.
TEST(WriterBytes, SameAsThePlatformEncodingOfTheLinesSent) {
    // Among these are characters code page 932 may not hold, one outside the basic plane, and
    // halves of surrogate pairs at the start, alone and at the end of a line, where an encoder
    // looking for the partner could run past the text.
    const std::vector<std::u16string> lines = {u"lg0",
                                               u"",
                                               u"ch 0 0 1 0 \"寸法 \"x\" ",
                                               u"cn\"$ＭＳ ゴシック",
                                               u"\uFFFD\u00E9\U0001F600",
                                               u"1E-5 0 -12.25 0.333333333333333",
                                               u"\xD800",
                                               u"\xDC00 lone halves",
                                               u"x\xD83D"};
    std::u16string ascii;
    // Starts at 1 and so leaves out NUL, but includes CR and LF inside a line, which must be
    // treated the same way by both encoders.
    for (char16_t c = 1; c < 0x80; ++c) ascii += c;
    for (bool utf8 : {false, true}) {
        TJGdata d;
        d.MojiCode = utf8;
        for (const auto& line : lines) d.SendMem(line);
        d.SendMem(ascii);
        d.SendMem(u"after");
        auto all = lines;
        all.push_back(ascii);
        all.push_back(u"after");
        // This proves only that the two encoders agree; the actual bytes are pinned in the save
        // test above.
        EXPECT_EQ(d.BuildTempBytes(), platform::EncodeTextLines(all, utf8)) << utf8;
    }
}

// After a failed write no file of that name remains, so the host cannot take its own input for
// the answer, and no temporary file is left behind.
TEST_F(WriterSaveTempFile, InjectedWriteFailureRemovesTheHostsFile) {
    WriteHostFile("hp1 100 200\r\n");
    TJGdata d;
    d.S_Init();
    d.S_Line(0, 0, 1, 1);
    platform::SetWriteFailureForTest(true);
    EXPECT_FALSE(d.SaveTempFile(answer.u16string()));
    EXPECT_FALSE(std::filesystem::exists(answer));
    EXPECT_TRUE(FolderEntries(folder).empty());
    platform::SetWriteFailureForTest(false);
    // The failed save must leave the buffer intact, so that a second try on the same writer still
    // delivers the line.
    EXPECT_TRUE(d.SaveTempFile(answer.u16string()));
    EXPECT_EQ(testsupport::ReadBytes(answer), "0 0 1 1\r\n");
}

TEST_F(WriterSaveTempFile, FolderInTheWayIsLeftAloneAndNothingIsWritten) {
    // This turns the answer's own path into a folder, and one with contents, so that clearing the
    // path before or after the failed write would show as a loss.
    std::filesystem::create_directories(answer / "inside");
    TJGdata d;
    d.S_Line(0, 0, 1, 1);
    EXPECT_FALSE(d.SaveTempFile(answer.u16string()));
    EXPECT_TRUE(std::filesystem::is_directory(answer / "inside"));
    // The listing covers the top level only, so a temporary file left beside the folder would
    // appear here.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST_F(WriterSaveTempFile, MissingFolderFailsWithoutCreatingAnything) {
    TJGdata d;
    // The parent folder does not exist. Saving must report failure rather than create it, even
    // though the empty buffer still has an "hq" answer to write.
    const auto missing = folder / "missing" / "JWC_TEMP.TXT";
    EXPECT_FALSE(d.SaveTempFile(missing.u16string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_TRUE(FolderEntries(folder).empty());
}

} // namespace
