// The exchange data model: initial values after construction, what DataInit resets and keeps,
// the entity index and its growth, and the colour and line-type lookups.
#include "exchange/JwwGaibu.h"
#include "tests/support/TestAccess.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Access = TJGdataTestAccess;

// Reads a TJGdata straight after construction, with no DataInit call by the test, so these values
// must come from the construction itself.
TEST(DataModel, CreateGivesTheInitialValues) {
    TJGdata d;
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(d.Jikukaku, 0.0);
    EXPECT_TRUE(d.ZumenFile.empty());
    for (double scale : d.LGrpScale) EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(d.ZumenXsize, 1189.0);
    EXPECT_EQ(d.ZumenYsize, 841.0);
    // Entries 1 to 10 are looked at and entry 0 is passed over, so the table must hold at least
    // eleven.
    for (size_t k = 1; k <= 10; ++k) {
        EXPECT_EQ(d.Mojisyu[k].mw, 3.0) << k;
        EXPECT_EQ(d.Mojisyu[k].mh, 3.0) << k;
        EXPECT_EQ(d.Mojisyu[k].md, 0.0) << k;
        EXPECT_EQ(d.Mojisyu[k].col, 2) << k;
    }
    for (int32_t value : d.RGB) EXPECT_EQ(value, 0);
    EXPECT_FALSE(d.Zusun);
    EXPECT_EQ(d.CurLGrp, 0);
    EXPECT_EQ(d.CurLay, 0);
    EXPECT_EQ(d.CurCol, 1);
    EXPECT_EQ(d.CurLtp, 1);
    EXPECT_EQ(d.CurWid, 0);
    EXPECT_EQ(d.CurMjs, 1);
    // CurMjs is 1, yet the width, height and colour here are 2, 2 and 1, not the 3, 3 and 2 of
    // Mojisyu[1]: the current values start out independent of the table.
    EXPECT_EQ(d.CurMjsW, 2.0);
    EXPECT_EQ(d.CurMjsH, 2.0);
    EXPECT_EQ(d.CurMjsD, 0.0);
    EXPECT_EQ(d.CurMjsC, 1);
    EXPECT_TRUE(d.CurFont.empty());
    // ASSERT stops the test on a wrong size; with an empty list the loop below would pass without
    // having looked at a single point.
    ASSERT_EQ(d.IPoints.size(), 100u);
    for (const TJwwIndPoint& p : d.IPoints) EXPECT_FALSE(p.flg);
    EXPECT_EQ(d.IPointN, 0);
    EXPECT_FALSE(d.WidF);
    EXPECT_EQ(d.LGrpStat.size(), 16u);
    EXPECT_EQ(d.LGrpName.size(), 16u);
    EXPECT_EQ(d.LayStat.size(), 256u);
    EXPECT_EQ(d.LayName.size(), 256u);

    EXPECT_TRUE(Access::w_FlgLGrp(d) && Access::w_FlgLay(d) && Access::w_FlgCol(d) &&
                Access::w_FlgLtp(d) && Access::w_FlgWid(d) && Access::w_FlgMjs(d) &&
                Access::w_FlgMbs(d) && Access::w_FlgFont(d) && Access::w_FlgPCol(d) &&
                Access::w_FlgSCol(d));
    EXPECT_EQ(Access::w_Col(d), 1);
    EXPECT_EQ(Access::w_Ltp(d), 1);
    EXPECT_EQ(Access::w_Mjs(d), 1);
    EXPECT_EQ(Access::w_MjsW(d), 2.0);
    EXPECT_EQ(Access::w_MjsC(d), 1);
    EXPECT_EQ(Access::w_Font(d), u"<ＭＳ ゴシック>");
    EXPECT_EQ(Access::w_PtCol(d), 1);
    EXPECT_EQ(Access::w_SlCol(d), 0);
    EXPECT_FALSE(Access::w_CrvFl(d) || Access::w_DimFl(d));

    const TJwwEntLine& sun = d.EntSunLine;
    EXPECT_EQ(sun.att.Col, 1);
    EXPECT_EQ(sun.att.Ltp, 1);
    // Compares the sum of five fields, so a failure shows their total and not which field is off.
    EXPECT_EQ(sun.att.IPNo + sun.att.LGrp + sun.att.Lay + sun.att.Wid + sun.att.Attr, 0);
    EXPECT_EQ(sun.CrvNo, 0);
    EXPECT_EQ(sun.x1, 0.0);
    EXPECT_EQ(sun.y1, 0.0);
    EXPECT_EQ(sun.x2, 1.0);
    EXPECT_EQ(sun.y2, 0.0);

    EXPECT_EQ(d.EntN + d.EntLineN + d.EntCircN + d.EntTextN + d.EntDimN + d.EntSldGN, 0);
    EXPECT_TRUE(d.EntNo.empty() && d.EntLine.empty() && d.EntSldG.empty());
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_TRUE(d.t_Mem.empty());
    EXPECT_EQ(d.t_PLineN, 0);
    EXPECT_EQ(d.aCol, 0);
    EXPECT_EQ(d.aSCol, 0);
}

TEST(DataModel, DataInitResetsEverythingButTheColourList) {
    TJGdata d;
    // Each value set from here on differs from its initial one, so a DataInit that skipped it
    // would be noticed. RGB[5] is the exception that must survive as 7.
    d.RGB[5] = 7;
    d.Jikukaku = 30;
    d.LGrpScale[3] = 50;
    d.IPoints.resize(3);
    Access::w_Col(d) = 9;
    Access::w_CrvFl(d) = true;
    d.SetEntNo(2, 0);
    // The count and the storage are set by hand to 1 and 1000, because DataInit has to clear both.
    d.EntCircN = 1;
    d.EntCirc.resize(1000);
    d.DataInit();
    EXPECT_EQ(d.RGB[5], 7);
    EXPECT_EQ(d.Jikukaku, 0.0);
    EXPECT_EQ(d.LGrpScale[3], 1.0);
    EXPECT_EQ(d.IPoints.size(), 100u);
    EXPECT_EQ(Access::w_Col(d), 1);
    EXPECT_FALSE(Access::w_CrvFl(d));
    EXPECT_EQ(d.EntN, 0);
    EXPECT_TRUE(d.EntNo.empty());
    EXPECT_EQ(d.EntCircN, 0);
    EXPECT_TRUE(d.EntCirc.empty());
}

TEST(DataModel, EntityIndexGrowsByAThousand) {
    TJGdata d;
    // The kinds run from 1 to 15 and start again: i = 14 gives 15, i = 15 gives 1, and i = 999
    // gives 1 + 9 = 10.
    for (int32_t i = 0; i < 1000; ++i) d.SetEntNo(1 + i % 15, i);
    EXPECT_EQ(d.EntN, 1000);
    EXPECT_EQ(d.EntNo.size(), 1000u);
    EXPECT_EQ(d.EntNo[999].yn, 1 + 999 % 15);
    EXPECT_EQ(d.EntNo[999].no, 999);
    // The first thousand entries fill the storage exactly without growing it ahead of need. This
    // one makes it 2000 while EntN becomes 1001, so EntN, not the size of EntNo, tells how many
    // entries are in use.
    d.SetEntNo(7, 42);
    EXPECT_EQ(d.EntN, 1001);
    EXPECT_EQ(d.EntNo.size(), 2000u);
    EXPECT_EQ(d.EntNo[1000].yn, 7);
    EXPECT_EQ(d.EntNo[1000].no, 42);
}

TEST(DataModel, StopDropsTheWaitingOutput) {
    TJGdata d;
    // AppendCounted hands back the new slot, which the assignment fills, and keeps the count
    // beside the list.
    AppendCounted(d.t_Mem, d.t_MemN) = u"lc1";
    AppendCounted(d.t_Mem, d.t_MemN) = u"0 0 1 1";
    d.StopJwwGaibu();
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_TRUE(d.t_Mem.empty());
}

TEST(DataModel, EntityAttributesFromTheWorkingStateAndCopies) {
    TJGdata d;
    // Seven different values, so two fields swapped in SetEntAttr would show.
    Access::w_IPNo(d) = 3;
    Access::w_LGrp(d) = 4;
    Access::w_Lay(d) = 5;
    Access::w_Col(d) = 6;
    Access::w_Ltp(d) = 7;
    Access::w_Wid(d) = 8;
    Access::w_Attr(d) = 9;
    TJwwEntAttr at;
    d.SetEntAttr(at);
    EXPECT_EQ(at.IPNo, 3);
    EXPECT_EQ(at.LGrp, 4);
    EXPECT_EQ(at.Lay, 5);
    EXPECT_EQ(at.Col, 6);
    EXPECT_EQ(at.Ltp, 7);
    EXPECT_EQ(at.Wid, 8);
    EXPECT_EQ(at.Attr, 9);

    TJwwEntAttr copy;
    // The target comes first and the source second.
    TJGdata::CopyEntAttr(copy, at);
    EXPECT_EQ(copy.IPNo, 3);
    EXPECT_EQ(copy.Attr, 9);
    EXPECT_EQ(copy.Col, 6);
    // Copying a record onto itself must leave it as it is; clearing the target before reading the
    // source would break this.
    TJGdata::CopyEntAttr(at, at);
    EXPECT_EQ(at.IPNo, 3);
    EXPECT_EQ(at.LGrp, 4);
    EXPECT_EQ(at.Wid, 8);
}

TEST(DataModel, ListPositionsGiveTheHostsColourAndLineTypeNumbersOrTheCurrentOne) {
    TJGdata d;
    // Different from each other and from the initial 1, so the rows for positions 0 and -3 show
    // which current value was returned.
    d.CurCol = 5;
    d.CurLtp = 3;
    struct Case {
        int32_t position, colour, lineType;
    };
    // Positions 1 to 9 stand for themselves. From 10 on the colour is the position plus 91 (10
    // gives 101), while the line type is plus 1 up to 18 and plus 12 from 19 (19 gives 31).
    // INT_MAX must come back as INT_MAX, since adding to it would overflow a signed integer.
    const Case cases[] = {
        {-3, 5, 3},    {0, 5, 3},     {1, 1, 1},     {9, 9, 9},     {10, 101, 11},
        {11, 102, 12}, {18, 109, 19}, {19, 110, 31}, {20, 111, 32}, {INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.GetColorItems(c.position), c.colour) << c.position;
        EXPECT_EQ(d.GetLtypeItems(c.position), c.lineType) << c.position;
    }
}

TEST(DataModel, DisplayColoursAreTheHostsAndBlackForUnknownNumbers) {
    struct Case {
        int32_t col, red, green, blue;
    };
    // The last rows, 0, 10, 100, 117 and -1, lie just outside the ranges 1 to 9 and 101 to 116 and
    // must give black.
    const Case cases[] = {
        {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
        {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
        {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
        {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
        {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
        {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
        {116, 128, 128, 128}, {0, 0, 0, 0},       {10, 0, 0, 0},       {100, 0, 0, 0},
        {117, 0, 0, 0},       {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Red is in the lowest byte, green in the next and blue in the third: colour 3, with green
        // 192 alone, is 192 * 256 = 49152.
        EXPECT_EQ(TJGdata::GetColorDisp(c.col), c.red + c.green * 256 + c.blue * 65536) << c.col;
    }
}

} // namespace
