// Re-emission of read entities: the attribute overrides and their keep values, the text and
// solid colour rules, polyline blocks, and the Escape key during S_EntAll and S_EntAllp.
#include "exchange/JwwGaibu.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "tests/exchange/WriterTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using writertest::Lines;
using writertest::SentLines;

// Reads a host file given as UTF-8 lines, then starts writing as the tool does.
void Load(TJGdata& d, const std::string& hostLines) {
    d.OpenTempBytes("\xEF\xBB\xBF" + hostLines);
    d.S_Init();
}

// Runs `send` and returns the lines it appended.
template <class F> Lines Sent(TJGdata& d, F send) {
    const int32_t before = d.t_MemN;
    send();
    return SentLines(d, before);
}

TEST(ReemitLine, OwnAttributesOrImposedOnesWithTheirKeepValues) {
    TJGdata d;
    Load(d, "lg2\nly5\nlc3\nlt2\nz2\n0 0 10 0\n");
    ASSERT_EQ(d.EntLineN, 1);
    EXPECT_EQ(Sent(d, [&] { d.S_EntLine(0, 16, -1, -1, -1, -1); }),
              (Lines{"lg2", "ly5", "lc3", "lt2", "z2", "0 0 10 0"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntLine(0, 3, -1, -1, -1, -1); }),
              (Lines{"lg3", "ly5", "z2", "0 0 10 0"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntLine(0, -1, 7, 4, 6, 9); }),
              (Lines{"lg2", "ly7", "lc4", "lt6", "z2", "0 0 10 0"}));
    // Only exactly -1 keeps a colour; -2 is a colour number like any other.
    EXPECT_EQ(Sent(d, [&] { d.S_EntLine(0, 16, 16, -2, -1, -1); }),
              (Lines{"ly5", "lc-2", "lt2", "z2", "0 0 10 0"}));
}

TEST(ReemitLine, WidthOnlyWhenTheHostSentOne) {
    TJGdata d;
    Load(d, "lw4\n0 0 10 0\n");
    EXPECT_EQ(Sent(d, [&] { d.S_EntLine(0, 16, 16, -1, -1, -1); }),
              (Lines{"lg0", "ly0", "lc1", "lt1", "lw4", "0 0 10 0"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntLine(0, 16, 16, -1, -1, 30001); }), (Lines{"lw0", "0 0 10 0"}));
}

TEST(ReemitLine, ZeroLengthLineSendsItsAttributesOnly) {
    TJGdata d;
    Load(d, "lc4\n5 5 5 5\n");
    EXPECT_EQ(Sent(d, [&] { d.S_EntLine(0, 16, 16, -1, -1, -1); }),
              (Lines{"lg0", "ly0", "lc4", "lt1"}));
}

TEST(ReemitCircle, CircleAndArcKeepTheirOwnAttributesUnlessOnesAreImposed) {
    TJGdata d;
    Load(d, "lc2\nlt3\nz5\nci 1 2 3\nz4\nci 0 0 5 10 20 1 0\n");
    EXPECT_EQ(Sent(d, [&] { d.S_EntCircle(0, 16, 16, -1, -1, -1); }),
              (Lines{"lg0", "ly0", "lc2", "lt3", "z5", "ci 1 2 3"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntArc(0, 16, 16, 6, -1, -1); }),
              (Lines{"lc6", "z4", "ci 0 0 5 10 20 1 0"}));
}

TEST(ReemitPoint, PointColourAndMarkerNormalising) {
    TJGdata d;
    Load(d, "pn4\npt 1 2\npt 1 2 0 45 20\n");
    EXPECT_EQ(Sent(d, [&] { d.S_EntTen(0, 16, 16, -1, -1); }),
              (Lines{"lg0", "ly0", "pn4", "pt 1 2"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntMark(0, 16, 16, -1, -1); }), (Lines{"pt 1 2 1 45 -3"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntMark(0, 16, 16, 9, -1); }), (Lines{"pn9", "pt 1 2 1 45 -3"}));
}

TEST(ReemitText, OwnTextTypeOrFreeTypeWithImposedColour) {
    TJGdata d;
    Load(d, "cn3\ncc2\ncn$Arial\nch 0 0 1 0 \"abc\ncn0 2.5 2.5 0 4\ncv 5 5 0 1 \"def\n");
    ASSERT_EQ(d.EntTextN, 2);
    EXPECT_EQ(Sent(d, [&] { d.S_EntText(0, 16, 16, -1, -1); }),
              (Lines{"lg0", "ly0", "cn3", "cc2", "cn\"$Arial", "ch 0 0 1 0 \"abc"}));
    // An imposed colour goes with the free type: the text's sizes (type 3's) and that colour.
    EXPECT_EQ(Sent(d, [&] { d.S_EntText(0, 16, 16, 5, 7); }),
              (Lines{"cn0 3 3 0 5", "cc7", "ch 0 0 1 0 \"abc"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntText(1, 16, 16, -1, -1); }),
              (Lines{"cn0 2.5 2.5 0 4", "cc2", "cv 5 5 0 1 \"def"}));
}

TEST(ReemitDim, LineAttributesTextCommandsAndLength) {
    TJGdata d;
    Load(d, "msg\nlc5\nlt3\n0 0 3 4\nlc6\nz1\ncs 1 2 0 10 \"\n");
    ASSERT_EQ(d.EntDimN, 1);
    EXPECT_EQ(Sent(d, [&] { d.S_EntDim(0, 16, 16, -1, -1, -1, -1, -1); }),
              (Lines{"lg0", "ly0", "lc5", "lt3", "cn1", "cc0", "cn\"$<ＭＳ ゴシック>", "z1", "msg",
                     "0 0 3 4", "cs 1 2 0 10 \"5"}));
    EXPECT_EQ(
        Sent(d, [&] { d.S_EntDim(0, 16, 16, 2, 4, -1, 8, 3); }),
        (Lines{"lc2", "lt4", "cn0 3 3 0 8", "cc3", "z1", "msg", "0 0 3 4", "cs 1 2 0 10 \"5"}));
}

TEST(ReemitSolid, SolidsSendTheirSolidColourOrColourUnlessOneIsImposed) {
    TJGdata d;
    Load(d, "lc10 255\nsl 0 0 1 0 0 1\nlc4\nsl 0 0 2 0 0 2\nlw3\nsl 0 0 5 5\n");
    ASSERT_EQ(d.EntSld3N, 2);
    ASSERT_EQ(d.EntSld2N, 1);
    EXPECT_EQ(Sent(d, [&] { d.S_EntSolid3(0, 16, 16, -1, 0); }),
              (Lines{"lg0", "ly0", "lc10 255", "sl 0 0 1 0 0 1"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntSolid3(0, 16, 16, 10, 77); }),
              (Lines{"lc10 77", "sl 0 0 1 0 0 1"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntSolid3(1, 16, 16, -1, 77); }), (Lines{"lc4", "sl 0 0 2 0 0 2"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntSolid3(1, 16, 16, 6, 77); }), (Lines{"lc6", "sl 0 0 2 0 0 2"}));
    // The two-point solid also carries its width; its own colour is 4 after "lc4".
    EXPECT_EQ(Sent(d, [&] { d.S_EntSolid2(0, 16, 16, -1, 0, -1); }),
              (Lines{"lc4", "lw3", "sl 0 0 5 5"}));
}

TEST(ReemitSolid, CircularSolidsAndFourPointReduction) {
    TJGdata d;
    Load(d, "lc10 99\nsc 0 0 5 1 0 0 90 5\nse 0 0 5 1 0 0 90 5\nso 0 0 5 1 0 0 90 2\n"
            "sg 0 0 5 1 0 0 90 6\nsl 0 0 4 0 4 3 0 3\n");
    EXPECT_EQ(Sent(d, [&] { d.S_EntSolidC(0, 16, 16, -1, 0); }),
              (Lines{"lg0", "ly0", "lc10 99", "sc 0 0 5 1 0 0 90 5"}));
    // "se" does not take code 5, nor "sg" an inner radius beyond the radius.
    EXPECT_EQ(Sent(d, [&] { d.S_EntSolidD(0, 16, 16, -1, 0, -1); }), Lines{});
    EXPECT_EQ(Sent(d, [&] { d.S_EntSolidO(0, 16, 16, -1, 0); }), (Lines{"so 0 0 5 1 0 0 90 2"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntSolidG(0, 16, 16, -1, 0); }), Lines{});
    EXPECT_EQ(Sent(d, [&] { d.S_EntSolid4(0, 16, 16, -1, 0); }), (Lines{"sl 0 0 4 0 4 3 0 3"}));
}

TEST(ReemitAll, ZusunAndNoEntitiesSendsBzAndTheCurrentGroupAndLayer) {
    TJGdata d;
    Load(d, "bz\nlg3\nly4\n");
    EXPECT_EQ(Sent(d, [&] { d.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0); }),
              (Lines{"bz", "lg3", "ly4"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0); }), (Lines{"bz"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0); }), (Lines{"bz"}));
}

TEST(ReemitAll, BlocksAreNeverSent) {
    TJGdata d;
    Load(d, "BL 1 2 name\nci 0 0 1\n");
    ASSERT_EQ(d.EntBlkN, 1);
    EXPECT_EQ(Sent(d, [&] { d.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0); }),
              (Lines{"lg0", "ly0", "lc1", "lt1", "ci 0 0 1"}));
}

// Every imposed attribute reaches each kind that carries it, in S_EntAll (a1 … a8 = 2, 3, colour,
// 6, 7, 8, 4, 255) and in the kind's own operation with the same values in its own order: both
// send the same lines, S_EntAll then the current group and layer. Solids take colour 10 so that
// the solid colour value shows; the others colour 5.
TEST(ReemitAll, EachKindTakesTheImposedAttributesItCarriesAsItsOwnOperationDoes) {
    struct Case {
        const char* host;
        int32_t colour;
        void (*single)(TJGdata&);
        Lines sent;
    };
    const Case cases[] = {
        {"0 0 10 0",
         5,
         [](TJGdata& d) { d.S_EntLine(0, 2, 3, 5, 6, 7); },
         {"lg2", "ly3", "lc5", "lt6", "lw7", "0 0 10 0"}},
        {"ci 0 0 5",
         5,
         [](TJGdata& d) { d.S_EntCircle(0, 2, 3, 5, 6, 7); },
         {"lg2", "ly3", "lc5", "lt6", "lw7", "ci 0 0 5"}},
        {"ci 0 0 5 0 90 1 0",
         5,
         [](TJGdata& d) { d.S_EntArc(0, 2, 3, 5, 6, 7); },
         {"lg2", "ly3", "lc5", "lt6", "lw7", "ci 0 0 5 0 90 1 0"}},
        {"ch 0 0 1 0 \"abc",
         5,
         [](TJGdata& d) { d.S_EntText(0, 2, 3, 8, 4); },
         {"lg2", "ly3", "cn0 3 3 0 8", "cc4", "cn\"$<ＭＳ ゴシック>", "ch 0 0 1 0 \"abc"}},
        {"pt 1 2",
         5,
         [](TJGdata& d) { d.S_EntTen(0, 2, 3, 5, 7); },
         {"lg2", "ly3", "pn5", "lw7", "pt 1 2"}},
        {"pt 1 2 1 45 3",
         5,
         [](TJGdata& d) { d.S_EntMark(0, 2, 3, 5, 7); },
         {"lg2", "ly3", "pn5", "lw7", "pt 1 2 1 45 3"}},
        {"msg\n0 0 3 4\ncs 1 2 0 10 \"",
         5,
         [](TJGdata& d) { d.S_EntDim(0, 2, 3, 5, 6, 7, 8, 4); },
         {"lg2", "ly3", "lc5", "lt6", "lw7", "cn0 3 3 0 8", "cc4", "cn\"$<ＭＳ ゴシック>", "msg",
          "0 0 3 4", "cs 1 2 0 10 \"5"}},
        {"sl 0 0 5 5",
         10,
         [](TJGdata& d) { d.S_EntSolid2(0, 2, 3, 10, 255, 7); },
         {"lg2", "ly3", "lc10 255", "lw7", "sl 0 0 5 5"}},
        {"sl 0 0 1 0 0 1",
         10,
         [](TJGdata& d) { d.S_EntSolid3(0, 2, 3, 10, 255); },
         {"lg2", "ly3", "lc10 255", "sl 0 0 1 0 0 1"}},
        {"sl 0 0 4 0 4 3 0 3",
         10,
         [](TJGdata& d) { d.S_EntSolid4(0, 2, 3, 10, 255); },
         {"lg2", "ly3", "lc10 255", "sl 0 0 4 0 4 3 0 3"}},
        {"sc 0 0 5 1 0 0 90 5",
         10,
         [](TJGdata& d) { d.S_EntSolidC(0, 2, 3, 10, 255); },
         {"lg2", "ly3", "lc10 255", "sc 0 0 5 1 0 0 90 5"}},
        {"se 0 0 5 1 0 0 90 0",
         10,
         [](TJGdata& d) { d.S_EntSolidD(0, 2, 3, 10, 255, 7); },
         {"lg2", "ly3", "lc10 255", "lw7", "se 0 0 5 1 0 0 90 0"}},
        {"so 0 0 5 1 0 0 90 2",
         10,
         [](TJGdata& d) { d.S_EntSolidO(0, 2, 3, 10, 255); },
         {"lg2", "ly3", "lc10 255", "so 0 0 5 1 0 0 90 2"}},
        {"sg 0 0 5 1 0 0 90 2",
         10,
         [](TJGdata& d) { d.S_EntSolidG(0, 2, 3, 10, 255); },
         {"lg2", "ly3", "lc10 255", "sg 0 0 5 1 0 0 90 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // A host that sent a width, so that widths go out.
        const std::string host = std::string("lw1\n") + c.host + "\n";
        TJGdata all;
        Load(all, host);
        ASSERT_EQ(all.EntN, 1);
        Lines sent = Sent(all, [&] { all.S_EntAll(2, 3, c.colour, 6, 7, 8, 4, 255); });
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(Lines(sent.end() - 2, sent.end()), (Lines{"lg0", "ly0"}));
        sent.resize(sent.size() - 2);
        EXPECT_EQ(sent, c.sent);
        TJGdata single;
        Load(single, host);
        EXPECT_EQ(Sent(single, [&] { c.single(single); }), sent);
    }
}

// Two segments of polyline 1 with a circle between them in the file (the reader itself ends a
// polyline at any other entity, so the numbers are set here).
TEST(ReemitAll, SplitPolylineSingleInEntAllAndOneBlockInEntAllp) {
    TJGdata d;
    Load(d, "0 0 1 0\nci 5 5 1\n1 0 1 1\n2 2 3 3\n");
    d.EntLine[0].CrvNo = 1;
    d.EntLine[1].CrvNo = 1;
    EXPECT_EQ(Sent(d, [&] { d.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0); }),
              (Lines{"lg0", "ly0", "lc1", "lt1", "0 0 1 0", "ci 5 5 1", "1 0 1 1", "2 2 3 3"}));
    d.S_Init();
    EXPECT_EQ(Sent(d, [&] { d.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0); }),
              (Lines{"lg0", "ly0", "lc1", "lt1", "ci 5 5 1", "2 2 3 3", "pl", "0 0 1 0", "1 0 1 1",
                     "#"}));
}

TEST(ReemitAll, PolylineNumbersInOrderAttributesInsideTheBlock) {
    TJGdata d;
    Load(d, "0 0 1 0\n1 0 1 1\nlc3\n1 1 2 2\n5 5 6 6\n");
    d.EntLine[0].CrvNo = 3;
    d.EntLine[1].CrvNo = 3;
    d.EntLine[2].CrvNo = 3;
    d.EntLine[3].CrvNo = 2;
    // Number 1 has no segment and sends nothing; 2 is a block of one segment.
    EXPECT_EQ(Sent(d, [&] { d.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0); }),
              (Lines{"lg0", "ly0", "lc3", "lt1", "pl", "5 5 6 6", "#", "lc1", "pl", "0 0 1 0",
                     "1 0 1 1", "lc3", "1 1 2 2", "#"}));
}

TEST(ReemitLine, PolylineAwareOverloadKeepsTheBlockOpenForTheNextSegment) {
    TJGdata d;
    Load(d, "pl\n0 0 1 0\n1 0 1 1\n#\n5 5 6 6\n");
    ASSERT_EQ(d.EntLine[1].CrvNo, 1);
    int32_t cn = 0;
    EXPECT_EQ(Sent(d, [&] { d.S_EntLine(0, 0, cn, 16, 16, -1, -1, -1); }),
              (Lines{"lg0", "ly0", "lc1", "lt1", "pl", "0 0 1 0"}));
    EXPECT_EQ(cn, 1);
    EXPECT_EQ(Sent(d, [&] { d.S_EntLine(1, 1, cn, 16, 16, -1, -1, -1); }), (Lines{"1 0 1 1", "#"}));
    EXPECT_EQ(cn, 0);
    // Past the last entity the block closes.
    EXPECT_EQ(Sent(d, [&] { d.S_EntLine(0, d.EntN + 1, cn, 16, 16, -1, -1, -1); }),
              (Lines{"pl", "0 0 1 0", "#"}));
    EXPECT_EQ(Sent(d, [&] { d.S_EntLine(2, 2, cn, 16, 16, -1, -1, -1); }), (Lines{"5 5 6 6"}));
}

// ---- Escape -----------------------------------------------------------------------------------

int escapeCalls = 0;
int escapeFromCall = 0; // the key is down from this call on; 0 never

bool ScriptedEscape() {
    ++escapeCalls;
    return escapeFromCall != 0 && escapeCalls >= escapeFromCall;
}

class ReemitEscape : public ::testing::Test {
  protected:
    void SetUp() override {
        escapeCalls = 0;
        escapeFromCall = 0;
        platform::SetEscapeProbe(&ScriptedEscape);
        // 250 circles on layer group 1, then the current group 0 handed back at the end; with
        // polylines 1 and 3 split around them.
        std::string host = "lg1\n";
        for (int k = 0; k < 250; ++k) host += "ci " + std::to_string(k) + " 0 1\n";
        host += "0 0 1 0\n1 0 1 1\n";
        Load(d, "lg0\n" + host);
        d.EntLine[0].CrvNo = 1;
        d.EntLine[1].CrvNo = 3;
    }
    void TearDown() override { platform::SetEscapeProbe(nullptr); }
    TJGdata d;
};

TEST_F(ReemitEscape, SampledEveryHundredEntitiesAndOncePerPolylineNumber) {
    d.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(escapeCalls, 3); // positions 0, 100, 200 of 252
    EXPECT_EQ(d.t_MemN, 4 + 250 + 2 + 2);
    escapeCalls = 0;
    d.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(escapeCalls, 3 + 3); // and polyline numbers 1, 2, 3
}

TEST_F(ReemitEscape, HeldAtStartDropsEverything) {
    d.SendMem(u"h#sent before");
    escapeFromCall = 1;
    d.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(SentLines(d), (Lines{"lg0", "ly0"}));
    EXPECT_EQ(escapeCalls, 1);
}

TEST_F(ReemitEscape, PressedMidwayDropsWhatWasSentAndEndsOnTheCurrentGroup) {
    escapeFromCall = 2;
    d.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0);
    // The first hundred circles went out on group 1, then were dropped.
    EXPECT_EQ(SentLines(d), (Lines{"lg0", "ly0"}));
    d.StopJwwGaibu();
    d.S_Init();
    escapeCalls = 0;
    escapeFromCall = 4; // the first test of the second pass
    d.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(SentLines(d), (Lines{"lg0", "ly0"}));
    EXPECT_EQ(escapeCalls, 4);
}

TEST_F(ReemitEscape, PressedInTheFirstPassSkipsTheSecond) {
    escapeFromCall = 3;
    d.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(SentLines(d), (Lines{"lg0", "ly0"}));
    EXPECT_EQ(escapeCalls, 3);
}

} // namespace
