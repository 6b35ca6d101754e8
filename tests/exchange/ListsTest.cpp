// Entity lists: the A_ setters and their normalising, and the appenders with the rules in which
// they differ from the entity commands (arc shape value, dimension text colour, aSCol).
#include "exchange/JwwGaibu.h"
#include "tests/support/TestAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Access = TJGdataTestAccess;

// Compares the seven attributes in the order the aggregate initialisers below use: IPNo, LGrp,
// Lay, Col, Ltp, Wid, Attr. A field added to TJwwEntAttr stays unchecked by these tests until it
// is compared here as well.
bool SameAttr(const TJwwEntAttr& a, const TJwwEntAttr& b) {
    return a.IPNo == b.IPNo && a.LGrp == b.LGrp && a.Lay == b.Lay && a.Col == b.Col &&
           a.Ltp == b.Ltp && a.Wid == b.Wid && a.Attr == b.Attr;
}

// The attributes of the entity behind one EntNo entry.
TJwwEntAttr AttrOf(const TJGdata& d, const TJwwEntNo& e) {
    // The generic lambda reads att from whichever entity type the visit passes. An exact TJwwEntNo
    // argument prefers the second, non-template overload and gives default attributes. Both must
    // return the same type for the visit to have one result type.
    return VisitEnt(d, e,
                    Overloaded{[](const auto& x) { return x.att; },
                               [](const TJwwEntNo&) { return TJwwEntAttr{}; }});
}

// A writer with distinct working attributes, so that a test sees where each value came from.
void SetWorkingAttributes(TJGdata& d) {
    d.S_Init();
    // IPNo and, further down, the width are stored straight into the working state, so the values
    // 4 and 7 do not depend on any setter's normalising.
    Access::w_IPNo(d) = 4;
    d.A_LGrp(2);
    d.A_Lay(3);
    d.A_Col(5, 0);
    d.A_Ltp(6, 0);
    Access::w_Wid(d) = 7;
    d.A_Attr(4);
    // The point colour 8 and solid colour 255 differ from the line colour 5, so an appender that
    // picks the wrong one of the three shows up in the comparison.
    d.A_PCol(8, 0);
    d.A_SCol(255);
}

// The Cur values are distinct (3, 4, 9, Arial), so each fallback can be told from a plain 0.
// Display colours are packed as red + green * 256 + blue * 65536, which makes colour 1 here 0,
// 192, 192.
TEST(ListsSetters, NormalisingAndDisplayColours) {
    TJGdata d;
    d.CurCol = 3;
    d.CurLtp = 4;
    d.CurWid = 9;
    d.CurFont = u"Arial";
    d.A_Col(10, 1);
    EXPECT_EQ(Access::w_Col(d), 101);
    EXPECT_EQ(d.aCol, 0);
    d.A_Col(1, 0);
    EXPECT_EQ(Access::w_Col(d), 1);
    EXPECT_EQ(d.aCol, 192 * 256 + 192 * 65536);
    // Number 0 falls back to the current value: CurCol 3 here and CurLtp 4 below. With the second
    // argument 1, colour 10 is stored as 101 and line type 19 as 31.
    d.A_Col(0, 1);
    EXPECT_EQ(Access::w_Col(d), 3);
    d.A_Ltp(19, 1);
    EXPECT_EQ(Access::w_Ltp(d), 31);
    d.A_Ltp(0, 1);
    EXPECT_EQ(Access::w_Ltp(d), 4);
    d.A_LGrp(40);
    d.A_Lay(-3);
    EXPECT_EQ(Access::w_LGrp(d), 40); // no range test
    EXPECT_EQ(Access::w_Lay(d), -3);
    // Only -1 asks for the current width. Other values outside the range, 40000 and -2 here,
    // become 0 and not CurWid.
    d.A_Wid(40000);
    EXPECT_EQ(Access::w_Wid(d), 0); // even though WidF is false
    d.A_Wid(-1);
    EXPECT_EQ(Access::w_Wid(d), 9);
    d.A_Wid(-2);
    EXPECT_EQ(Access::w_Wid(d), 0);
    d.A_Mbs(9);
    EXPECT_EQ(Access::w_Mbs(d), 0);
    d.A_Mbs(8);
    EXPECT_EQ(Access::w_Mbs(d), 8);
    d.A_Font(u"<>");
    EXPECT_EQ(Access::w_Font(d), u"Arial");
    d.A_Font(u"ＭＳ 明朝");
    EXPECT_EQ(Access::w_Font(d), u"ＭＳ 明朝");
    // The point colour has its own working field but shares aCol with the line colour, so the
    // display value belongs to whichever of A_Col and A_PCol was called last.
    d.A_PCol(6, 0);
    EXPECT_EQ(Access::w_PtCol(d), 6);
    EXPECT_EQ(d.aCol, 255 * 65536);
}

// A_SCol keeps the number it is given but derives aSCol by treating it as a host colour number,
// while A_SColRGB puts the packed colour in both fields. The same stored 255 therefore displays as
// 0 after the first and as 255 after the second.
TEST(ListsSetters, SolidColourDisplayDiffersBetweenSColAndSColRgb) {
    TJGdata d;
    d.A_SCol(255);
    EXPECT_EQ(Access::w_SlCol(d), 255);
    EXPECT_EQ(d.aSCol, 0); // 255 is no host colour number
    d.A_SCol(2);
    EXPECT_EQ(d.aSCol, 0);
    d.A_SCol(1);
    EXPECT_EQ(d.aSCol, 192 * 256 + 192 * 65536);
    // 16777216 is 256 * 65536, one more than the largest packed colour, and is stored as 0.
    d.A_SCol(16777216);
    EXPECT_EQ(Access::w_SlCol(d), 0);
    d.A_SColRGB(255, 0, 0);
    EXPECT_EQ(Access::w_SlCol(d), 255);
    EXPECT_EQ(d.aSCol, 255);
    // Components outside 0 to 255 count as 0 and are not clamped: 256 and -1 drop out, and green 1
    // alone gives 1 * 256 = 256. Clamping would have given 255 + 256 = 511.
    d.A_SColRGB(256, 1, -1);
    EXPECT_EQ(Access::w_SlCol(d), 256);
    EXPECT_EQ(d.aSCol, 256);
}

TEST(ListsSetters, TextTypeSetsAllFiveWhateverTheNumber) {
    TJGdata d;
    d.CurMjs = 0;
    d.CurMjsW = 4;
    d.CurMjsH = 5;
    d.CurMjsD = 0.5;
    d.CurMjsC = 6;
    // Size, spacing and colour are stored as passed even for a numbered type. The setter does not
    // look into Mojisyu; that happens when a text is appended.
    d.A_Mjs(3, 1, 2, 3, 1, 0);
    EXPECT_EQ(Access::w_Mjs(d), 3);
    EXPECT_EQ(Access::w_MjsW(d), 1);
    EXPECT_EQ(Access::w_MjsH(d), 2);
    EXPECT_EQ(Access::w_MjsD(d), 3);
    EXPECT_EQ(Access::w_MjsC(d), 1);
    EXPECT_EQ(d.aCol, 192 * 256 + 192 * 65536);
    // Type 11 is out of range, so the passed sizes and colour are dropped together and the four
    // CurMjs values take their place.
    d.A_Mjs(11, 1, 2, 3, 1, 0);
    EXPECT_EQ(Access::w_Mjs(d), 0);
    EXPECT_EQ(Access::w_MjsW(d), 4);
    EXPECT_EQ(Access::w_MjsH(d), 5);
    EXPECT_EQ(Access::w_MjsD(d), 0.5);
    EXPECT_EQ(Access::w_MjsC(d), 6);
    d.A_Mjs(0, 1, 2, 3, 10, 1);
    EXPECT_EQ(Access::w_MjsC(d), 101);
}

TEST(ListsSetters, AttributeBitsLikeSAttr) {
    struct Case {
        int32_t att, bits;
    };
    // Bits 1, 2 and 4 pass through, and 16 displaces 8 when both are set: 24 = 16 + 8 gives 16,
    // and 31 gives 31 - 8 = 23. Without 16 the 8 stays, as in 15. Bits from 32 up are cut off, so
    // -1, with every bit set, ends as 23 too.
    const Case cases[] = {{0, 0}, {4, 4}, {8, 8}, {24, 16}, {31, 23}, {15, 15}, {32, 0}, {-1, 23}};
    for (const Case& c : cases) {
        TJGdata d;
        d.A_Attr(c.att);
        EXPECT_EQ(Access::w_Attr(d), c.bits) << c.att;
    }
}

// The setters change what the writer takes as last sent, but never its flags.
TEST(ListsSetters, ShareTheLastSentValuesButNotTheFlags) {
    TJGdata d;
    d.S_Init();
    d.A_Col(5, 0);
    d.S_Col(5, 0);
    EXPECT_EQ(d.t_MemN, 1); // the flag was still set
    // By now S_Col has cleared the colour flag. A_Col makes 7 the last sent value, so S_Col(7)
    // sees no change and adds no line. The group flag is still set because no group command was
    // given.
    d.A_Col(7, 0);
    d.S_Col(7, 0);
    EXPECT_EQ(d.t_MemN, 1);
    EXPECT_FALSE(Access::w_FlgCol(d));
    EXPECT_TRUE(Access::w_FlgLGrp(d));
}

TEST(ListsAppend, LineWithWorkingAttributesOrNothingWhenDegenerate) {
    TJGdata d;
    SetWorkingAttributes(d);
    // A line with no length, or one as short as 5e-11, adds neither an EntLine element nor an
    // EntNo entry. Both counters must stay at 0, since they have to move together.
    d.A_Line(0, 0, 0, 0);
    d.A_Line(1, 1, 1 + 5e-11, 1);
    EXPECT_EQ(d.EntN, 0);
    EXPECT_EQ(d.EntLineN, 0);
    d.A_Line(0, 0, 10, 0);
    ASSERT_EQ(d.EntLineN, 1);
    ASSERT_EQ(d.EntN, 1);
    EXPECT_EQ(d.EntNo[0].yn, 1);
    EXPECT_EQ(d.EntNo[0].no, 0);
    const TJwwEntLine& e = d.EntLine[0];
    EXPECT_TRUE(SameAttr(e.att, TJwwEntAttr{4, 2, 3, 5, 6, 7, 4}));
    EXPECT_EQ(e.CrvNo, 0);
    EXPECT_EQ(e.x2, 10);
    // Adding does not consume the working attributes the way reading does.
    d.A_Line(0, 0, 0, 10);
    EXPECT_TRUE(SameAttr(d.EntLine[1].att, TJwwEntAttr{4, 2, 3, 5, 6, 7, 4}));
}

TEST(ListsAppend, GivenAttributesOverwriteOnlyWhatWasAdded) {
    TJGdata d;
    SetWorkingAttributes(d);
    // Each value differs from its counterpart in SetWorkingAttributes, so a single field left at
    // the working value makes SameAttr fail.
    const TJwwEntAttr at{1, 9, 10, 7, 11, 12, 16};
    d.A_Line(0, 0, 10, 0);
    // Start and end coincide, so nothing is added. The overload that takes attributes must then
    // leave the last entity alone; overwriting it regardless would change the line added just
    // before.
    d.A_Line(at, 5, 5, 5, 5);
    EXPECT_EQ(d.EntN, 1);
    EXPECT_TRUE(SameAttr(d.EntLine[0].att, TJwwEntAttr{4, 2, 3, 5, 6, 7, 4}));

    // One call per entity kind, each with geometry that is not degenerate, so exactly one entity
    // results. The given colour 7 must also win over the point colour for points and markers and
    // over the type's colour for texts.
    const std::vector<std::pair<const char*, std::function<void(TJGdata&)>>> appenders = {
        {"line", [&](TJGdata& t) { t.A_Line(at, 0, 0, 1, 0); }},
        {"point", [&](TJGdata& t) { t.A_Ten(at, 1, 2); }},
        {"marker", [&](TJGdata& t) { t.A_Mark(at, 1, 2, 1, 0, 3); }},
        {"circle", [&](TJGdata& t) { t.A_Circle(at, 0, 0, 1); }},
        {"arc", [&](TJGdata& t) { t.A_Arc(at, 0, 0, 1, 0, 90, 1, 0); }},
        {"text", [&](TJGdata& t) { t.A_Text(at, 0, 0, 0, 1, 0, u"A"); }},
        {"solid 2", [&](TJGdata& t) { t.A_Solid2(at, 0, 0, 1, 1); }},
        {"solid 3", [&](TJGdata& t) { t.A_Solid3(at, 0, 0, 1, 0, 0, 1); }},
        {"solid 4", [&](TJGdata& t) { t.A_Solid4(at, 0, 0, 1, 0, 1, 1, 0, 1); }},
        // Reduced to a triangle: the given attributes go to the triangle that was added.
        {"solid 4 as a triangle", [&](TJGdata& t) { t.A_Solid4(at, 0, 0, 1, 0, 1, 1, 1, 1); }},
        {"sc", [&](TJGdata& t) { t.A_SolidC(at, 0, 0, 1, 1, 0, 0, 90, 0); }},
        {"se", [&](TJGdata& t) { t.A_SolidD(at, 0, 0, 1, 1, 0, 0, 90, 100); }},
        {"so", [&](TJGdata& t) { t.A_SolidO(at, 0, 0, 2, 1, 0, 0, 90, 1); }},
        {"sg", [&](TJGdata& t) { t.A_SolidG(at, 0, 0, 2, 1, 0, 0, 90, 1); }},
    };
    for (const auto& [what, append] : appenders) {
        TJGdata t;
        SetWorkingAttributes(t);
        append(t);
        ASSERT_EQ(t.EntN, 1) << what;
        EXPECT_TRUE(SameAttr(AttrOf(t, t.EntNo[0]), at)) << what;
    }
}

TEST(ListsAppend, PointsAndMarkersTakeThePointColour) {
    TJGdata d;
    SetWorkingAttributes(d);
    d.A_Ten(1, 2);
    // Factor 0 with code 20 is kept as factor 1 with code -3. The next call shows that a factor as
    // small as 2e-10 and the code -7 pass unchanged.
    d.A_Mark(1, 2, 0, 45, 20);
    d.A_Mark(1, 2, 2e-10, 45, -7);
    ASSERT_EQ(d.EntMarkN, 2);
    EXPECT_EQ(d.EntPnt[0].att.Col, 8);
    EXPECT_EQ(d.EntMark[0].att.Col, 8);
    EXPECT_EQ(d.EntMark[0].cod, -3);
    EXPECT_EQ(d.EntMark[0].bai, 1);
    EXPECT_EQ(d.EntMark[1].cod, -7);
    EXPECT_EQ(d.EntMark[1].bai, 2e-10);
}

TEST(ListsAppend, ArcWithoutShapeValueIsKeptWithOne) {
    TJGdata d;
    d.A_Arc(0, 0, 0, 0, 90, 1, 0);
    d.A_Circle(0, 0, 1e-10);
    EXPECT_EQ(d.EntN, 0);
    // A shape value of 0, or one as close to it as -1e-10, is stored as 1, while -2 keeps its sign
    // and size. A radius of 0 or 1e-10, as above, drops the entity instead.
    d.A_Arc(1, 2, 3, 10, 20, 0, 5);
    d.A_Arc(1, 2, 3, 10, 20, -1e-10, 5);
    d.A_Arc(1, 2, 3, 10, 20, -2, 5);
    ASSERT_EQ(d.EntArcN, 3);
    EXPECT_EQ(d.EntArc[0].he, 1);
    EXPECT_EQ(d.EntArc[1].he, 1);
    EXPECT_EQ(d.EntArc[2].he, -2);
    EXPECT_EQ(d.EntArc[2].ka, 5);
    EXPECT_EQ(d.EntArc[2].ea, 20);
}

TEST(ListsAppend, TextTakesItsTypeFromTheWorkingState) {
    TJGdata d;
    d.S_Init();
    d.Mojisyu[3] = TJwwMojisyu{4, 5, 0.5, 6};
    // The zeros passed here must not reach the text: for type 3 A_Text reads 4, 5, 0.5 and colour
    // 6 from Mojisyu[3].
    d.A_Mjs(3, 0, 0, 0, 0, 0);
    d.A_Mbs(2);
    d.A_Font(u"Arial");
    d.A_Col(9, 0);
    // Kind 12 is out of range and becomes 0, and the leading blank of the string is kept. The two
    // calls after it add nothing: one has a direction of length 1e-10, the other a string of just
    // an ideographic space.
    d.A_Text(12, 1, 2, 0, 1, u" A");
    d.A_Text(0, 1, 2, 1e-10, 0, u"A");
    d.A_Text(0, 1, 2, 1, 0, u"　");
    ASSERT_EQ(d.EntTextN, 1);
    const TJwwEntText& t = d.EntText[0];
    EXPECT_EQ(t.no, 0);
    EXPECT_EQ(t.cn, 3);
    EXPECT_EQ(t.cc, 2);
    EXPECT_EQ(t.mw, 4);
    EXPECT_EQ(t.mh, 5);
    EXPECT_EQ(t.md, 0.5);
    EXPECT_EQ(t.att.Col, 6); // the text type's colour, not the line colour
    EXPECT_EQ(t.fo, u"Arial");
    EXPECT_EQ(t.st, u" A");

    // Type 0 has no Mojisyu entry to consult, so size, spacing and colour come from this call.
    d.A_Mjs(0, 2.5, 3.5, 0.25, 7, 0);
    d.A_Text(9, 1, 2, 1, 0, u"B");
    const TJwwEntText& f = d.EntText[1];
    EXPECT_EQ(f.no, 9);
    EXPECT_EQ(f.cn, 0);
    EXPECT_EQ(f.mw, 2.5);
    EXPECT_EQ(f.mh, 3.5);
    EXPECT_EQ(f.md, 0.25);
    EXPECT_EQ(f.att.Col, 7);
}

TEST(ListsAppend, DimensionLengthTextAndTextColourWithGivenAttributes) {
    TJGdata d;
    d.S_Init();
    d.Mojisyu[3].col = 6;
    d.A_Mjs(3, 0, 0, 0, 0, 0);
    // The measured line runs from (0,0) to (3,4), so its length is sqrt(9 + 16) = 5, the expected
    // text. The next two calls add nothing: one line is only 5e-11 long, the other text direction
    // is (0,0).
    d.A_Dim(0, 0, 3, 4, 1, 2, 0, 10, u"");
    d.A_Dim(0, 0, 5e-11, 0, 1, 2, 0, 10, u"A");
    d.A_Dim(0, 0, 3, 4, 1, 2, 0, 0, u"A");
    ASSERT_EQ(d.EntDimN, 1);
    EXPECT_EQ(d.EntN, 1);
    const TJwwEntDim& e = d.EntDim[0];
    EXPECT_EQ(e.txt.st, u"5");
    EXPECT_EQ(e.txt.no, 2);
    EXPECT_EQ(e.lin.CrvNo, 0);
    EXPECT_EQ(e.lin.y2, 4);
    EXPECT_EQ(e.txt.y2, 10);
    EXPECT_EQ(e.txt.att.Col, 6);

    const TJwwEntAttr at{0, 1, 2, 7, 3, 0, 0};
    // The given attributes reach the dimension, its line and its text, except that the text of a
    // numbered type keeps colour 6. With type 0, further down, the given 7 replaces the free
    // colour 4.
    d.A_Dim(at, 0, 0, 3, 4, 1, 2, 0, 10, u"x");
    d.A_Text(at, 0, 0, 0, 1, 0, u"x");
    const TJwwEntDim& g = d.EntDim[1];
    EXPECT_EQ(g.att.Col, 7);
    EXPECT_EQ(g.lin.att.Col, 7);
    EXPECT_EQ(g.txt.att.Col, 6); // a numbered type keeps its own colour in a dimension
    EXPECT_EQ(g.txt.att.LGrp, 1);
    EXPECT_EQ(d.EntText[0].att.Col, 7); // but not in a text

    d.A_Mjs(0, 2, 2, 0, 4, 0);
    d.A_Dim(at, 0, 0, 3, 4, 1, 2, 0, 10, u"x");
    EXPECT_EQ(d.EntDim[2].txt.att.Col, 7);
}

TEST(ListsAppend, SolidsAreReducedAsTheCommandsReduceThemAndTakeTheSolidColour) {
    TJGdata d;
    // Packs to 1 + 2 * 256 + 3 * 65536 = 197121, the Color expected of the solids below.
    d.A_SColRGB(1, 2, 3);
    d.A_Solid4(0, 0, 4, 0, 4, 3, 4, 3);
    EXPECT_EQ(d.EntSld4N, 0);
    ASSERT_EQ(d.EntSld3N, 1);
    EXPECT_EQ(d.EntNo[0].yn, 10);
    EXPECT_EQ(d.EntSld3[0].Color, 197121);
    EXPECT_EQ(d.EntSld3[0].x3, 4);
    EXPECT_EQ(d.EntSld3[0].y3, 3);
    // The third corner repeats the first and nothing is added, whereas the reader turns such an sl
    // line into a triangle. The appenders also merge corners 5e-11 apart, which the reader would
    // keep as two.
    d.A_Solid4(0, 0, 4, 0, 0, 0, 0, 3); // opposite corners
    d.A_Solid3(0, 0, 4, 0, 0, 5e-11);
    d.A_Solid2(1, 1, 1, 1);
    EXPECT_EQ(d.EntN, 1);
    d.A_Solid4(0, 0, 4, 0, 4, 3, 0, 3);
    ASSERT_EQ(d.EntSld4N, 1);
    EXPECT_EQ(d.EntSld4[0].y4, 3);

    // Four calls that must add nothing, each close to one that is accepted elsewhere in this file:
    // last argument 1 for sc (0 and -1 pass), 5 for se (100 passes), an inner radius equal to the
    // outer for so, and a shape value of 0 for sg.
    d.A_SolidC(0, 0, 1, 1, 0, 0, 90, 1);
    d.A_SolidD(0, 0, 1, 1, 0, 0, 90, 5);
    d.A_SolidO(0, 0, 1, 1, 0, 0, 90, 1);
    d.A_SolidG(0, 0, 1, 0, 0, 0, 90, 0.5);
    EXPECT_EQ(d.EntN, 2);
    d.A_SolidC(1, 2, 3, 4, 5, 6, 7, -1);
    d.A_SolidO(1, 2, 3, 4, 5, 6, 7, 2);
    ASSERT_EQ(d.EntSldCN, 1);
    ASSERT_EQ(d.EntSldON, 1);
    const TJwwEntSldC& c = d.EntSldC[0];
    EXPECT_EQ(c.Color, 197121);
    EXPECT_EQ(c.cx + c.cy + c.cr, 6);
    EXPECT_EQ(c.he, 4);
    EXPECT_EQ(c.ka, 5);
    EXPECT_EQ(c.sa, 6);
    EXPECT_EQ(c.da, 7);
    EXPECT_EQ(c.fl, -1);
    EXPECT_EQ(d.EntSldO[0].ri, 2);
    // EntNo runs over all kinds in order of adding: triangle, quadrilateral, sc, so. Entry 3 is
    // therefore the so solid, and its no is 0 because no indexes that kind's own array.
    EXPECT_EQ(d.EntNo[3].yn, 14);
    EXPECT_EQ(d.EntNo[3].no, 0);
}

TEST(ListsAppend, ArraysGrowInStepsOfAThousand) {
    TJGdata d;
    // The thousandth circle fills both arrays exactly and must not enlarge them; the next one
    // takes both to 2000.
    for (int k = 0; k < 1000; ++k) d.A_Circle(k, 0, 1);
    EXPECT_EQ(d.EntCirc.size(), 1000u);
    EXPECT_EQ(d.EntNo.size(), 1000u);
    d.A_Circle(0, 0, 1);
    EXPECT_EQ(d.EntCircN, 1001);
    EXPECT_EQ(d.EntCirc.size(), 2000u);
    EXPECT_EQ(d.EntNo.size(), 2000u);
    EXPECT_EQ(d.EntNo[1000].no, 1000);
}

} // namespace
