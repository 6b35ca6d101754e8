// Entity lines of the host's file: polylines, dimensions, texts, points, blocks and solids, with
// the working state each consumes, compared as whole differences from a fresh object.
#include "tests/exchange/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One script of host lines with the complete change it must cause. An empty expected string claims
// that the lines change nothing at all, so any side effect on a field that StateDiff prints fails
// the case.
struct EntityCase {
    const char* what;
    std::vector<std::u16string_view> lines;
    std::string expected;
};

void RunCases(const std::vector<EntityCase>& cases) {
    for (const EntityCase& c : cases) {
        // A fresh object for each case keeps working state such as the curve counter or a pending
        // dimension line from leaking into the next one. The comparison is an EXPECT, so a failing
        // case does not hide those after it.
        TJGdata d;
        for (std::u16string_view line : c.lines) readertest::Access::ParseTempFile(d, line);
        EXPECT_EQ(readertest::StateDiff(d), c.expected) << c.what;
    }
}

// The attributes of an entity read from a fresh object with nothing set.
#define PLAIN "{ip0 lg0 ly0 c1 t1 w0 a0}"
// A macro and not a constant, because the expected strings rely on the compiler joining adjacent
// literals. It is the font a text gets when no font line came before it.
#define FONT "fo'<ＭＳ ゴシック>'"

// Two pieces of state are at work. w_CrvNo counts polylines and is not reset when one ends, so the
// next gets a new number; w_CrvFl says whether one is open, and only while it is set do lines take
// that number. Marks such as z1 do not end a polyline, which is why w_CrvFl=1 is still there in
// the last case.
TEST(ReaderEntities, PolylinesNumberTheirLinesUntilSomethingEndsThem) {
    RunCases({
        {"three lines of a polyline, then one after #",
         {u"pl", u"0 0 1 0", u"1 0 1 1", u"1 1 0 1", u"#", u"0 1 0 0"},
         "w_CrvNo=1\n"
         "Line=" PLAIN " crv1 (0,0)-(1,0)\nLine=" PLAIN " crv1 (1,0)-(1,1)\n"
         "Line=" PLAIN " crv1 (1,1)-(0,1)\nLine=" PLAIN " crv0 (0,1)-(0,0)\n"
         "EntNo=1:0 1:1 1:2 1:3\n"},
        {"an lc line ends the polyline",
         {u"pl", u"0 0 1 0", u"lc2", u"1 0 1 1"},
         "CurCol=2\nw_FlgCol=0\nw_Col=2\nw_CrvNo=1\n"
         "Line=" PLAIN " crv1 (0,0)-(1,0)\nLine={ip0 lg0 ly0 c2 t1 w0 a0} crv0 (1,0)-(1,1)\n"
         "EntNo=1:0 1:1\n"},
        {"another entity ends the polyline",
         {u"pl", u"0 0 1 0", u"ci 0 0 1", u"1 0 1 1"},
         "w_CrvNo=1\nLine=" PLAIN " crv1 (0,0)-(1,0)\nLine=" PLAIN " crv0 (1,0)-(1,1)\n"
         "Circ=" PLAIN " (0,0) r1\nEntNo=1:0 2:0 1:1\n"},
        {"the second polyline has number 2",
         {u"pl", u"0 0 1 0", u"pl", u"1 0 1 1", u"z1"},
         "w_Attr=1\nw_CrvNo=2\nw_CrvFl=1\n"
         "Line=" PLAIN " crv1 (0,0)-(1,0)\nLine=" PLAIN " crv2 (1,0)-(1,1)\nEntNo=1:0 1:1\n"},
    });
}

// After msg a line of four numbers is held in EntSunLine and not added as an entity, and the cs
// text that follows completes the dimension. Just one EntNo entry of kind 7 results, with line and
// text stored inside it. EntSunLine keeps its value afterwards, so it appears in the expected
// differences.
TEST(ReaderEntities, DimensionsJoinMsgLineAndCsText) {
    // Attributes are taken at two moments. In the first case the line is read at colour 1 and lc5
    // comes after it, so the line keeps c1, the dimension gets c5 and the text gets c2 from its
    // type. In the second, z2 and hhp3 go to the line, which clears them, and z1 goes to the
    // dimension and its text. Without a pending line the initial one from (0,0) to (1,0) is used.
    // A text other than cs, another entity or pl closes the dimension, and lines and cs then
    // regain their ordinary meaning.
    RunCases({
        {"the line keeps the colour in force when it was read",
         {u"msg", u"0 0 100 0", u"lc5", u"cs 50 1 10 0 \"100"},
         "CurCol=5\nw_FlgCol=0\nw_Col=5\nEntSunLine=" PLAIN " crv0 (0,0)-(100,0)\n"
         "Dim={ip0 lg0 ly0 c5 t1 w0 a0} lin " PLAIN " crv0 (0,0)-(100,0) txt "
         "{ip0 lg0 ly0 c2 t1 w0 a0} no2 cc0 cn1 m3/3/0 (50,1) (10,0) " FONT " st'100'\n"
         "EntNo=7:0\n"},
        {"the line consumes the marks before it; the value takes those after it",
         {u"msg", u"z2", u"hhp3", u"0 0 5 0", u"z1", u"cs 1 2 3 4 v"},
         "EntSunLine={ip3 lg0 ly0 c1 t1 w0 a2} crv0 (0,0)-(5,0)\n"
         "Dim={ip0 lg0 ly0 c1 t1 w0 a1} lin {ip3 lg0 ly0 c1 t1 w0 a2} crv0 (0,0)-(5,0) txt "
         "{ip0 lg0 ly0 c2 t1 w0 a1} no2 cc0 cn1 m3/3/0 (1,2) (3,4) " FONT " st'v'\n"
         "EntNo=7:0\n"},
        {"a second line replaces the pending one",
         {u"msg", u"0 0 5 0", u"0 0 7 0", u"cs 1 2 3 4 v"},
         "EntSunLine=" PLAIN " crv0 (0,0)-(7,0)\n"
         "Dim=" PLAIN " lin " PLAIN " crv0 (0,0)-(7,0) txt {ip0 lg0 ly0 c2 t1 w0 a0} no2 cc0 cn1 "
         "m3/3/0 (1,2) (3,4) " FONT " st'v'\nEntNo=7:0\n"},
        {"without a line the dimension takes the initial one",
         {u"msg", u"cs 1 2 3 4 v"},
         "Dim=" PLAIN " lin " PLAIN " crv0 (0,0)-(1,0) txt {ip0 lg0 ly0 c2 t1 w0 a0} no2 cc0 cn1 "
         "m3/3/0 (1,2) (3,4) " FONT " st'v'\nEntNo=7:0\n"},
        {"another text closes the dimension; a later cs is a text",
         {u"msg", u"ch 1 2 3 4 x", u"cs 5 6 7 8 y"},
         "Text={ip0 lg0 ly0 c2 t1 w0 a0} no0 cc0 cn1 m3/3/0 (1,2) (3,4) " FONT " st'x'\n"
         "Text={ip0 lg0 ly0 c2 t1 w0 a0} no2 cc0 cn1 m3/3/0 (5,6) (7,8) " FONT " st'y'\n"
         "EntNo=4:0 4:1\n"},
        {"another entity closes the dimension; the next line is a line",
         {u"msg", u"ci 0 0 1", u"0 0 1 1"},
         "Line=" PLAIN " crv0 (0,0)-(1,1)\nCirc=" PLAIN " (0,0) r1\nEntNo=2:0 1:0\n"},
        {"pl closes the dimension",
         {u"msg", u"pl", u"0 0 1 1"},
         "w_CrvNo=1\nw_CrvFl=1\nLine=" PLAIN " crv1 (0,0)-(1,1)\nEntNo=1:0\n"},
    });
}

// A text's colour comes from its type and not from lc. Types 1 to 10 take size and colour from
// their Mojisyu entry as it stands when the text is read; type 0 and types above 10 take the free
// size and colour.
TEST(ReaderEntities, TextsTakeTheirTypeSizeAndColour) {
    // Trace for type 4: hcw and hcc list ten values each, and the fourth ones set width 4 and
    // colour 6 while the height keeps its initial 3. The text is therefore m4/3/0 with c6, and the
    // later lc7 changes only the line colour. The number 11 is kept as it is in both CurMjs and
    // the text, although the size used is the free one. In the short text line the code itself
    // counts as a field and reads as 0, which gives a line from (0,1) to (2,3).
    RunCases({
        {"text type 0: the free size and colour of the last cn0",
         {u"cn0 2.5 2.5 0.5 3", u"lc7", u"cc3", u"cn$Mincho", u"ch 1 2 10 0 \"寸法 100"},
         "CurCol=7\nCurMjs=0\nCurMjsW=2.5\nCurMjsH=2.5\nCurMjsD=0.5\nCurMjsC=3\n"
         "CurFont='Mincho'\nw_FlgCol=0\nw_FlgMjs=0\nw_Col=7\nw_Mjs=0\nw_MjsW=2.5\nw_MjsH=2.5\n"
         "w_MjsD=0.5\nw_MjsC=3\nw_Mbs=3\nw_Font='Mincho'\n"
         "Text={ip0 lg0 ly0 c3 t1 w0 a0} no0 cc3 cn0 m2.5/2.5/0.5 (1,2) (10,0) fo'Mincho' "
         "st'寸法 100'\nEntNo=4:0\n"},
        {"text type 4: its entry's size and colour, whatever the lc line said",
         {u"hcw 1 1 1 4 1 1 1 1 1 1", u"hcc 1 1 1 6 1 1 1 1 1 1", u"cn4", u"lc7", u"cz 1 2 3 4 t"},
         "Mojisyu[1]=1/3/0 c1\nMojisyu[2]=1/3/0 c1\nMojisyu[3]=1/3/0 c1\nMojisyu[4]=4/3/0 c6\n"
         "Mojisyu[5]=1/3/0 c1\nMojisyu[6]=1/3/0 c1\nMojisyu[7]=1/3/0 c1\nMojisyu[8]=1/3/0 c1\n"
         "Mojisyu[9]=1/3/0 c1\nMojisyu[10]=1/3/0 c1\nCurCol=7\nCurMjs=4\nw_FlgCol=0\n"
         "w_FlgMjs=0\nw_Col=7\nw_Mjs=4\n"
         "Text={ip0 lg0 ly0 c6 t1 w0 a0} no8 cc0 cn4 m4/3/0 (1,2) (3,4) " FONT " st't'\n"
         "EntNo=4:0\n"},
        {"text type beyond 10 takes the free size",
         {u"cn11", u"c2 1 2 3 4 t"},
         "CurMjs=11\nw_FlgMjs=0\nw_Mjs=11\n"
         "Text={ip0 lg0 ly0 c1 t1 w0 a0} no9 cc0 cn11 m2/2/0 (1,2) (3,4) " FONT " st't'\n"
         "EntNo=4:0\n"},
        {"a text line one field short is a line of four numbers",
         {u"ch 1 2 3"},
         "Line=" PLAIN " crv0 (0,1)-(2,3)\nEntNo=1:0\n"},
        {"a text line two fields short is ignored", {u"ch 1 2 3 4"}, ""},
    });
    // The order matters: the position of a code in this array is the kind number expected in the
    // text's no field, from ch = 0 to c2 = 9.
    const char16_t* codes[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                               u"cp", u"ct", u"ck", u"cz", u"c2"};
    for (int32_t kind = 0; kind < 10; ++kind) {
        TJGdata d;
        readertest::Access::ParseTempFile(d, std::u16string(codes[kind]) + u" 0 0 1 0 t");
        // Stops the test here if the code was not taken as a text, since EntText[0] below would
        // then be read without an element.
        ASSERT_EQ(d.EntTextN, 1);
        EXPECT_EQ(d.EntText[0].no, kind);
    }
}

// The number of fields decides what a line means, and the code counts as one of them. Any four
// fields that match no entity of their own are read as a line, with unreadable fields as 0; other
// counts that do not match are ignored.
TEST(ReaderEntities, CirclesArcsPointsMarkersAndBlocksByFieldCount) {
    // A trailing blank opens one more, empty field. "ci 1 2 3 " therefore no longer counts as a
    // circle, and "pt 1 2 " has four fields and becomes a line from (0,1) to (2,0). For ci, seven
    // numbers are needed for an arc and an eighth is ignored, while four or six give nothing. A
    // block also ends an open polyline: the line after it has crv0 although the counter stays at
    // 1.
    RunCases({
        {"ci with two numbers", {u"ci 1 2"}, ""},
        {"ci with three numbers", {u"ci 1 2 3"}, "Circ=" PLAIN " (1,2) r3\nEntNo=2:0\n"},
        {"ci with three numbers and a blank", {u"ci 1 2 3 "}, ""},
        {"ci with four numbers", {u"ci 1 2 3 4"}, ""},
        {"ci with six numbers", {u"ci 1 2 3 4 5 6"}, ""},
        {"ci with seven numbers",
         {u"ci 1 2 3 4 5 6 7"},
         "Arc=" PLAIN " (1,2) r3 4 5 6 7\nEntNo=3:0\n"},
        {"ci with eight numbers",
         {u"ci 1 2 3 4 5 6 7 8"},
         "Arc=" PLAIN " (1,2) r3 4 5 6 7\nEntNo=3:0\n"},
        {"pt with two numbers takes the point colour",
         {u"pn3", u"lc5", u"pt 1 2"},
         "CurCol=5\nw_FlgCol=0\nw_Col=5\nw_PtCol=3\nPnt={ip0 lg0 ly0 c3 t1 w0 a0} (1,2)\n"
         "EntNo=5:0\n"},
        {"pt with three numbers is a line",
         {u"pt 1 2 3"},
         "Line=" PLAIN " crv0 (0,1)-(2,3)\nEntNo=1:0\n"},
        {"pt with two numbers and a blank is a line",
         {u"pt 1 2 "},
         "Line=" PLAIN " crv0 (0,1)-(2,0)\nEntNo=1:0\n"},
        {"pt with four numbers", {u"pt 1 2 3 4"}, ""},
        {"pt with five numbers",
         {u"pn4", u"pt 1 2 1.5 45 3"},
         "w_PtCol=4\nMark={ip0 lg0 ly0 c4 t1 w0 a0} (1,2) 1.5 45 3\nEntNo=6:0\n"},
        {"BL with two numbers", {u"BL 1 2"}, ""},
        {"BL with a name",
         {u"pl", u"BL 1 2 door", u"0 0 1 1"},
         "w_CrvNo=1\nLine=" PLAIN " crv0 (0,0)-(1,1)\nBlk=" PLAIN " (1,2) 'door'\nEntNo=8:0 1:0\n"},
    });
}

// The picked point number and the z marks last for one entity and then return to 0, whereas group,
// layer, colour, line type and width stay in force until changed. That is why the last expected
// string lists the latter in the working state but neither w_IPNo nor w_Attr.
TEST(ReaderEntities, MarksAndPickedPointOfTheNextEntityAreConsumedByIt) {
    // Each mark sets its own bit: z1 adds 1, z2 adds 2 and z4 adds 8. In the last case z1 and z4
    // make a9, while ip9 comes from hhp9; that the two numbers are equal is a coincidence.
    RunCases({
        {"hhp before a circle",
         {u"hhp3", u"ci 1 2 3", u"ci 4 5 6"},
         "Circ={ip3 lg0 ly0 c1 t1 w0 a0} (1,2) r3\nCirc=" PLAIN " (4,5) r6\nEntNo=2:0 2:1\n"},
        {"z2 before a line",
         {u"z2", u"0 0 1 1", u"ci 0 0 1"},
         "Line={ip0 lg0 ly0 c1 t1 w0 a2} crv0 (0,0)-(1,1)\nCirc=" PLAIN " (0,0) r1\n"
         "EntNo=1:0 2:0\n"},
        {"every attribute in force",
         {u"lg2", u"ly3", u"lc4", u"lt5", u"lw6", u"z1", u"z4", u"hhp9", u"1 2 3 4"},
         "CurLGrp=2\nCurLay=3\nCurCol=4\nCurLtp=5\nCurWid=6\nWidF=1\nw_FlgLGrp=0\nw_FlgLay=0\n"
         "w_FlgCol=0\nw_FlgLtp=0\nw_FlgWid=0\nw_LGrp=2\nw_Lay=3\nw_Col=4\nw_Ltp=5\nw_Wid=6\n"
         "Line={ip9 lg2 ly3 c4 t5 w6 a9} crv0 (1,2)-(3,4)\nEntNo=1:0\n"},
    });
}

// A corner that repeats an earlier one is dropped and the rest keep their order, so four corners
// can shrink to a triangle or to a two-point solid. What is left decides the kind: 9 for two
// points, 10 for three, 11 for four.
TEST(ReaderEntities, SolidsReduceRepeatedCorners) {
    // Two traces: (0,0) (5,0) (0,0) (5,5) loses its third corner and becomes the triangle (0,0)
    // (5,0) (5,5); (1,1) (1,1) (5,5) (5,5) loses its second and fourth and leaves two points. The
    // last three cases fix the tolerance: corners 1e-12 apart still merge, corners 1e-11 apart do
    // not. Odd counts of five or seven numbers give nothing, but a ninth number is ignored.
    RunCases({
        {"two points, solid colour from lc10",
         {u"lc10 255", u"sl 0 0 1 1"},
         "CurCol=10\nw_FlgCol=0\nw_Col=10\nw_SlCol=255\n"
         "Sld2={ip0 lg0 ly0 c10 t1 w0 a0} c255 (0,0)(1,1)\nEntNo=9:0\n"},
        {"sl with three numbers is a line",
         {u"sl 1 2 3"},
         "Line=" PLAIN " crv0 (0,1)-(2,3)\nEntNo=1:0\n"},
        {"sl with five numbers", {u"sl 1 2 3 4 5"}, ""},
        {"sl with seven numbers", {u"sl 1 2 3 4 5 6 7"}, ""},
        {"three: P1 = P2", {u"sl 0 0 0 0 5 5"}, "Sld2=" PLAIN " c0 (0,0)(5,5)\nEntNo=9:0\n"},
        {"three: P2 = P3", {u"sl 0 0 5 5 5 5"}, "Sld2=" PLAIN " c0 (0,0)(5,5)\nEntNo=9:0\n"},
        {"three distinct", {u"sl 0 0 5 0 5 5"}, "Sld3=" PLAIN " c0 (0,0)(5,0)(5,5)\nEntNo=10:0\n"},
        {"four: P1 = P2 = P3",
         {u"sl 0 0 0 0 0 0 5 5"},
         "Sld2=" PLAIN " c0 (0,0)(5,5)\nEntNo=9:0\n"},
        {"four: P2 = P3 = P4",
         {u"sl 0 0 5 5 5 5 5 5"},
         "Sld2=" PLAIN " c0 (0,0)(5,5)\nEntNo=9:0\n"},
        {"four: P1 = P2, P3 = P4",
         {u"sl 1 1 1 1 5 5 5 5"},
         "Sld2=" PLAIN " c0 (1,1)(5,5)\nEntNo=9:0\n"},
        {"four: P4 = P2",
         {u"sl 0 0 5 0 5 5 5 0"},
         "Sld3=" PLAIN " c0 (0,0)(5,0)(5,5)\nEntNo=10:0\n"},
        {"four: P4 = P1",
         {u"sl 0 0 5 0 5 5 0 0"},
         "Sld3=" PLAIN " c0 (0,0)(5,0)(5,5)\nEntNo=10:0\n"},
        {"four: P3 = P1",
         {u"sl 0 0 5 0 0 0 5 5"},
         "Sld3=" PLAIN " c0 (0,0)(5,0)(5,5)\nEntNo=10:0\n"},
        {"four: P3 = P2",
         {u"sl 0 0 5 0 5 0 6 6"},
         "Sld3=" PLAIN " c0 (0,0)(5,0)(6,6)\nEntNo=10:0\n"},
        {"four: P2 = P1 alone",
         {u"sl 0 0 0 0 5 0 5 5"},
         "Sld3=" PLAIN " c0 (0,0)(5,0)(5,5)\nEntNo=10:0\n"},
        {"four distinct",
         {u"sl 0 0 5 0 5 5 0 5"},
         "Sld4=" PLAIN " c0 (0,0)(5,0)(5,5)(0,5)\nEntNo=11:0\n"},
        {"four distinct and a ninth number",
         {u"sl 0 0 5 0 5 5 0 5 9"},
         "Sld4=" PLAIN " c0 (0,0)(5,0)(5,5)(0,5)\nEntNo=11:0\n"},
        {"1e-13 apart is the same corner",
         {u"sl 0 0 0.0000000000001 -0.0000000000001 5 5"},
         "Sld2=" PLAIN " c0 (0,0)(5,5)\nEntNo=9:0\n"},
        {"1e-12 apart is the same corner",
         {u"sl 0 0 0.000000000001 0 5 5"},
         "Sld2=" PLAIN " c0 (0,0)(5,5)\nEntNo=9:0\n"},
        {"1e-11 apart are two corners",
         {u"sl 0 0 0.00000000001 0 5 5"},
         "Sld3=" PLAIN " c0 (0,0)(1e-11,0)(5,5)\nEntNo=10:0\n"},
    });
}

// The code and eight numbers make the nine fields; with seven numbers nothing is added, and a
// ninth number, as in the sg case, is ignored. The kinds continue from the cornered solids: sc,
// se, so and sg are 12 to 15.
TEST(ReaderEntities, CircularSolidsNeedNineFieldsAndTakeTheSolidColour) {
    // The second number on an lc10 line becomes the solid colour. An entity then carries both: c10
    // among its attributes and c9 as its own colour. The so and sg cases use 8.5 to show that
    // their last value keeps its fraction.
    RunCases({
        {"sc with seven numbers", {u"sc 1 2 3 4 5 6 7"}, ""},
        {"sc",
         {u"lc10 9", u"sc 1 2 3 4 5 6 7 8"},
         "CurCol=10\nw_FlgCol=0\nw_Col=10\nw_SlCol=9\n"
         "SldC={ip0 lg0 ly0 c10 t1 w0 a0} c9 (1,2) r3 4 5 6 7 8\nEntNo=12:0\n"},
        {"se", {u"se 1 2 3 4 5 6 7 8"}, "SldE=" PLAIN " c0 (1,2) r3 4 5 6 7 8\nEntNo=13:0\n"},
        {"so", {u"so 1 2 3 4 5 6 7 8.5"}, "SldO=" PLAIN " c0 (1,2) r3 4 5 6 7 8.5\nEntNo=14:0\n"},
        {"sg", {u"sg 1 2 3 4 5 6 7 8.5 9"}, "SldG=" PLAIN " c0 (1,2) r3 4 5 6 7 8.5\nEntNo=15:0\n"},
    });
}

TEST(ReaderEntities, ArraysGrowByAThousand) {
    TJGdata d;
    // Fills the first step exactly, so the sizes below must still be 1000. The circle after the
    // loop is the one that makes both arrays grow, and its entry at index 1000 must point to
    // circle 1000.
    for (int i = 0; i < 1000; ++i) readertest::Access::ParseTempFile(d, u"ci 1 2 3");
    EXPECT_EQ(d.EntCircN, 1000);
    EXPECT_EQ(d.EntCirc.size(), 1000u);
    EXPECT_EQ(d.EntNo.size(), 1000u);
    readertest::Access::ParseTempFile(d, u"ci 1 2 3");
    EXPECT_EQ(d.EntCircN, 1001);
    EXPECT_EQ(d.EntCirc.size(), 2000u);
    EXPECT_EQ(d.EntN, 1001);
    EXPECT_EQ(d.EntNo.size(), 2000u);
    EXPECT_EQ(d.EntNo[1000].yn, 2);
    EXPECT_EQ(d.EntNo[1000].no, 1000);
    // EntNo counts every kind; a line then starts its own array.
    readertest::Access::ParseTempFile(d, u"0 0 1 1");
    // The first line brings its array from empty to a whole step of 1000, while its EntNo entry
    // lands at 1001, behind the circles, with index 0 in the line array.
    EXPECT_EQ(d.EntLine.size(), 1000u);
    EXPECT_EQ(d.EntNo[1001].yn, 1);
    EXPECT_EQ(d.EntNo[1001].no, 0);
}

} // namespace
