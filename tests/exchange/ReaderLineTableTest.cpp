// The line table of the host's file, row by row: which row takes a line, at which field count,
// and everything a line changes (compared as the whole difference from a fresh object).
#include "tests/exchange/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using readertest::Read;

struct LineCase {
    std::vector<std::u16string_view> lines;
    std::string expected;
};

std::string ReadAll(const std::vector<std::u16string_view>& lines) {
    TJGdata d;
    for (std::u16string_view line : lines) readertest::Access::ParseTempFile(d, line);
    return readertest::StateDiff(d);
}

void RunCases(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
        std::string shown;
        for (std::u16string_view line : c.lines) {
            shown += "[" + platform::Utf16ToUtf8(line) + "] ";
        }
        EXPECT_EQ(ReadAll(c.lines), c.expected) << "lines: " << shown;
    }
}

// "LGrpScale[k]=k+2" for the sixteen groups, as "hs 2 … 17" gives, and the scales given.
std::string ScalesTwoToSeventeen() {
    std::string s;
    for (int k = 0; k < 16; ++k)
        s += "LGrpScale[" + std::to_string(k) + "]=" + std::to_string(k + 2) + "\n";
    return s + "LGrpScaleGiven=1\n";
}

// Text types 1 to 10 with one of their values set to 11 … 20 and the rest at their defaults.
std::string TextTypesElevenToTwenty(char which) {
    std::string s;
    for (int k = 1; k <= 10; ++k) {
        const std::string v = std::to_string(k + 10);
        std::string mw = "3", mh = "3", md = "0", col = "2";
        if (which == 'w') mw = v;
        if (which == 'h') mh = v;
        if (which == 'd') md = v;
        if (which == 'c') col = v;
        s += "Mojisyu[" + std::to_string(k) + "]=" + mw + "/" + mh + "/" + md + " c" + col + "\n";
    }
    return s;
}

std::string RgbOneTo(int last) {
    std::string s;
    for (int k = 1; k <= last; ++k)
        s += "RGB[" + std::to_string(k) + "]=" + std::to_string(k) + "\n";
    return s;
}

const std::string kLine0123 = "Line={ip0 lg0 ly0 c1 t1 w0 a0} crv0 (0,1)-(2,3)\nEntNo=1:0\n";

TEST(ReaderLineTable, HeaderRowsAtTheirFieldCountBoundaries) {
    RunCases({
        {{u"file=C:\\jww\\my plan 1.jww"}, "ZumenFile='C:\\jww\\my plan 1.jww'\n"},
        {{u"  file= a  \"b\" "}, "ZumenFile=' a  \"b\" '\n"},
        {{u"hk"}, ""},
        {{u"hk 30"}, "Jikukaku=30\n"},
        {{u"hk 30 "}, "Jikukaku=30\n"},
        {{u"hk\t-12.5"}, "Jikukaku=-12.5\n"},
        {{u"hk x"}, ""},
        {{u"hs 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"}, ""},
        {{u"hs 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"}, ScalesTwoToSeventeen()},
        {{u"hs 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18"}, ScalesTwoToSeventeen()},
        {{u"hzs 420"}, ""},
        {{u"hzs 420 297"}, "ZumenXsize=420\nZumenYsize=297\n"},
        {{u"hzs 420 297 1"}, "ZumenXsize=420\nZumenYsize=297\n"},
        {{u"hcw 11 12 13 14 15 16 17 18 19"}, ""},
        {{u"hcw 11 12 13 14 15 16 17 18 19 20"}, TextTypesElevenToTwenty('w')},
        {{u"hcw 11 12 13 14 15 16 17 18 19 20 21"}, TextTypesElevenToTwenty('w')},
        {{u"hch 11 12 13 14 15 16 17 18 19"}, ""},
        {{u"hch 11 12 13 14 15 16 17 18 19 20"}, TextTypesElevenToTwenty('h')},
        {{u"hcd 11 12 13 14 15 16 17 18 19"}, ""},
        {{u"hcd 11 12 13 14 15 16 17 18 19 20"}, TextTypesElevenToTwenty('d')},
        {{u"hcc 11 12 13 14 15 16 17 18 19"}, ""},
        {{u"hcc 11 12 13 14 15 16 17 18 19 20"}, TextTypesElevenToTwenty('c')},
        {{u"bz"}, "Zusun=1\n"},
        {{u"bz 1 2 3"}, "Zusun=1\n"},
        {{u"hn 1 2 3"}, kLine0123},
        {{u"hn 5 6 7 8"}, "AreaX1=5\nAreaY1=6\nAreaX2=7\nAreaY2=8\n"},
        {{u"hn 5 6 7 8 9"}, "AreaX1=5\nAreaY1=6\nAreaX2=7\nAreaY2=8\n"},
        {{u"hrgb 1 2 3"}, kLine0123},
        {{u"hrgb 1 2 3 4 5 6 7"}, ""},
        {{u"hrgb 1 2 3 4 5 6 7 8"}, RgbOneTo(8)},
        {{u"hrgb 1 2 3 4 5 6 7 8 9"}, RgbOneTo(9)},
    });
}

TEST(ReaderLineTable, LayerGroupsLayersAndNames) {
    RunCases({
        {{u"lg3 1"}, "CurLGrp=3\nLGrpStat[3]=1\nw_FlgLGrp=0\nw_LGrp=3\n"},
        {{u"lg3", u"lg5"}, "CurLGrp=3\nw_FlgLGrp=0\nw_LGrp=5\n"},
        {{u"lgA"}, "CurLGrp=10\nw_FlgLGrp=0\nw_LGrp=10\n"},
        {{u"lgf 2"}, "CurLGrp=15\nLGrpStat[15]=2\nw_FlgLGrp=0\nw_LGrp=15\n"},
        {{u"lg12"}, "CurLGrp=1\nw_FlgLGrp=0\nw_LGrp=1\n"},
        {{u"lgz"}, "w_FlgLGrp=0\n"},
        {{u"lg"}, "w_FlgLGrp=0\n"},
        {{u"lg3", u"ly2 7"},
         "CurLGrp=3\nCurLay=2\nLayStat[50]=7\nw_FlgLGrp=0\nw_FlgLay=0\nw_LGrp=3\nw_Lay=2\n"},
        {{u"lyF 1", u"ly1"}, "CurLay=15\nLayStat[15]=1\nw_FlgLay=0\nw_Lay=1\n"},
        {{u"lgnPlan"}, "LGrpName[0]='Plan'\n"},
        {{u"lgn Plan"}, "LGrpName[0]=' Plan'\n"},
        {{u"lgnA  B "}, "LGrpName[0]='A B '\n"},
        {{u"lg3", u"lgnX"}, "CurLGrp=3\nLGrpName[3]='X'\nw_FlgLGrp=0\nw_LGrp=3\n"},
        {{u"lg2", u"ly4", u"lynWall"},
         "CurLGrp=2\nCurLay=4\nLayName[36]='Wall'\nw_FlgLGrp=0\nw_FlgLay=0\nw_LGrp=2\nw_Lay=4\n"},
        // A name line does not end a polyline.
        {{u"pl", u"lgnX", u"lynY"}, "LGrpName[0]='X'\nLayName[0]='Y'\nw_CrvNo=1\nw_CrvFl=1\n"},
    });
}

TEST(ReaderLineTable, AttributeLinesTakeTheFirstAsCurrentAndEndAPolyline) {
    RunCases({
        {{u"lc10 255"}, "CurCol=10\nw_FlgCol=0\nw_Col=10\nw_SlCol=255\n"},
        {{u"lc5 255"}, "CurCol=5\nw_FlgCol=0\nw_Col=5\n"},
        {{u"lc10"}, "CurCol=10\nw_FlgCol=0\nw_Col=10\n"},
        {{u"lc3", u"lc7"}, "CurCol=3\nw_FlgCol=0\nw_Col=7\n"},
        {{u"lt2", u"lt3"}, "CurLtp=2\nw_FlgLtp=0\nw_Ltp=3\n"},
        {{u"lw4"}, "CurWid=4\nWidF=1\nw_FlgWid=0\nw_Wid=4\n"},
        {{u"lw0"}, "WidF=1\nw_FlgWid=0\n"},
        {{u"cn$Mincho", u"cn$Gothic"}, "CurFont='Mincho'\nw_Font='Gothic'\n"},
        {{u"cn$", u"cn$Gothic"}, "CurFont='Gothic'\nw_Font='Gothic'\n"},
        {{u"cn\"$MS Gothic"}, "CurFont='MS Gothic'\nw_Font='MS Gothic'\n"},
        {{u"cn0 2.5 2.5 0.5 3"},
         "CurMjs=0\nCurMjsW=2.5\nCurMjsH=2.5\nCurMjsD=0.5\nCurMjsC=3\nw_FlgMjs=0\nw_Mjs=0\n"
         "w_MjsW=2.5\nw_MjsH=2.5\nw_MjsD=0.5\nw_MjsC=3\n"},
        {{u"cn0"}, "CurMjs=0\nw_FlgMjs=0\nw_Mjs=0\n"},
        {{u"cn0 1 2 3"}, "CurMjs=0\nw_FlgMjs=0\nw_Mjs=0\n"},
        {{u"cn0 1 5 3 "},
         "CurMjs=0\nCurMjsW=1\nCurMjsH=5\nCurMjsD=3\nCurMjsC=0\nw_FlgMjs=0\nw_Mjs=0\nw_MjsW=1\n"
         "w_MjsH=5\nw_MjsD=3\nw_MjsC=0\n"},
        {{u"cn4", u"cn0 1 5 3 4"},
         "CurMjs=4\nw_FlgMjs=0\nw_Mjs=0\nw_MjsW=1\nw_MjsH=5\nw_MjsD=3\nw_MjsC=4\n"},
        {{u"cn7 1 2 3 4"}, "CurMjs=7\nw_FlgMjs=0\nw_Mjs=7\n"},
        {{u"cc8"}, "w_Mbs=8\n"},
        {{u"cc4", u"cc9"}, ""},
        {{u"cc12"}, "w_Mbs=1\n"},
        {{u"z1", u"z1"}, "w_Attr=1\n"},
        {{u"z2", u"z5"}, "w_Attr=18\n"},
        {{u"z1 1 2 3"}, "w_Attr=1\n"},
        {{u"z6"}, ""},
        {{u"Z1"}, ""},
        {{u"pn3"}, "w_PtCol=3\n"},
        {{u"pl", u"pl"}, "w_CrvNo=2\nw_CrvFl=1\n"},
        {{u"msg"}, "w_DimFl=1\n"},
        {{u"pl", u"msg"}, "w_CrvNo=1\nw_DimFl=1\n"},
        {{u"msg", u"pl"}, "w_CrvNo=1\nw_CrvFl=1\n"},
        {{u"pl", u"msg", u"#"}, "w_CrvNo=1\n"},
    });
    // Every attribute line ends the polyline; z lines and names do not.
    const char16_t* enders[] = {u"lg1",  u"ly1", u"lc2", u"lt2", u"lw1",
                                u"cn$F", u"cn2", u"cc1", u"pn2", u"#"};
    for (const char16_t* ender : enders) {
        TJGdata d;
        readertest::Apply(d, {u"pl", ender});
        EXPECT_FALSE(readertest::Access::w_CrvFl(d)) << platform::Utf16ToUtf8(ender);
    }
    TJGdata d;
    readertest::Apply(d, {u"pl", u"z3"});
    EXPECT_TRUE(readertest::Access::w_CrvFl(d));
}

TEST(ReaderLineTable, PickedPointsAndTheirMarks) {
    RunCases({
        {{u"hp1 100 200"}, "IPoints[1]=1 (100,200) sta0\nIPointN=1\n"},
        {{u"hp2- 5 6"}, "IPoints[2]=1 (5,6) sta1\nIPointN=1\n"},
        {{u"hp12ln 5 6"}, "IPoints[12]=1 (5,6) sta2\nIPointN=1\n"},
        {{u"hp3ci 1 2"}, "IPoints[3]=1 (1,2) sta3\nIPointN=1\n"},
        {{u"hp4ch 1 2"}, "IPoints[4]=1 (1,2) sta4\nIPointN=1\n"},
        {{u"hp99 1 2"}, "IPoints[99]=1 (1,2) sta0\nIPointN=1\n"},
        {{u"hp0 1 2"}, ""},
        {{u"hp100 1 2"}, ""},
        {{u"hp1 5"}, ""},
        // Only two numbers make a point: one missing, one that is no number or a third
        // value leave the point as it was, not handed over.
        {{u"hp1 5 "}, ""},
        {{u"hp1 0 2500abc"}, ""},
        {{u"hp1 0 2500 7"}, ""},
        {{u"hp1 1e400 2"}, ""},
        {{u"hp1 1 2", u"hp1 nan 4"}, "IPoints[1]=1 (1,2) sta0\nIPointN=1\n"},
        {{u"hp1      0   2500"}, "IPoints[1]=1 (0,2500) sta0\nIPointN=1\n"},
        {{u"hp1 0 2500 "}, "IPoints[1]=1 (0,2500) sta0\nIPointN=1\n"},
        {{u"hp1 1 2", u"hp1 3 4"}, "IPoints[1]=1 (3,4) sta0\nIPointN=2\n"},
        {{u"hhp5"}, "w_IPNo=5\n"},
        {{u"hhp5ci"}, "w_IPNo=5\n"},
        {{u"hhp12ln"}, "w_IPNo=12\n"},
        {{u"hhp7ch 1 2 3"}, "w_IPNo=7\n"},
        {{u"hhp"}, ""},
    });
}

TEST(ReaderLineTable, FieldsEndAtBlanksAndAQuoteOrEqualsSignKeepsTheRestOfTheLine) {
    RunCases({
        // Blank lines, leading blanks and runs of blanks or tabs make no fields.
        {{u"", u"   ", u"\t"}, ""},
        {{u"  hk \t  30"}, "Jikukaku=30\n"},
        // Four fields only because of the trailing blank: read as a line.
        {{u"1 2 3 "}, "Line={ip0 lg0 ly0 c1 t1 w0 a0} crv0 (1,2)-(3,0)\nEntNo=1:0\n"},
        {{u"1 2 3"}, ""},
        {{u"1 2 3 4 5"}, ""},
        // After a quote blanks, quotes and equals signs are ordinary; the quote itself is dropped.
        {{u"ch 1 2 3 4 \"a  \"b\" = c "},
         "Text={ip0 lg0 ly0 c2 t1 w0 a0} no0 cc0 cn1 m3/3/0 (1,2) (3,4) fo'<ＭＳ ゴシック>' "
         "st'a  \"b\" = c '\nEntNo=4:0\n"},
        // Without a quote only the next word is the text.
        {{u"ch 1 2 3 4 a b"},
         "Text={ip0 lg0 ly0 c2 t1 w0 a0} no0 cc0 cn1 m3/3/0 (1,2) (3,4) fo'<ＭＳ ゴシック>' "
         "st'a'\nEntNo=4:0\n"},
        // An equals sign keeps itself and starts the verbatim part.
        {{u"BL 1 2 W=3 4"}, "Blk={ip0 lg0 ly0 c1 t1 w0 a0} (1,2) 'W=3 4'\nEntNo=8:0\n"},
    });
}

// Fields past the 400th are dropped and the line is read with the 400 it keeps.
TEST(ReaderLineTable, LongLinesKeepTheirFirstFourHundredFields) {
    std::u16string hrgb = u"hrgb";
    for (int k = 1; k <= 500; ++k)
        hrgb += u" " + std::u16string(1, u'0' + static_cast<char16_t>(k % 10));
    TJGdata d;
    readertest::Access::ParseTempFile(d, hrgb);
    for (int k = 1; k <= 356; ++k) ASSERT_EQ(d.RGB[static_cast<size_t>(k)], k % 10) << k;

    // 399 numbers after the code make 400 fields; a quoted text after them is dropped.
    std::u16string text = u"ch";
    for (int k = 1; k <= 399; ++k) text += u" 1";
    TJGdata t;
    readertest::Access::ParseTempFile(t, text + u" \"dropped");
    ASSERT_EQ(t.EntTextN, 1);
    EXPECT_EQ(t.EntText[0].st, u"1");
}

} // namespace
