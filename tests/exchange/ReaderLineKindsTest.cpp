// The kinds of line of the host's file, each on its own: which kind the reader picks for a line
// (the order and the field counts decide), and what each kind's reader does when it is applied by
// its name alone, compared as the whole difference from a fresh object.
#include "exchange/JwwGaibuLines.h"
#include "tests/exchange/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using jwwgaibu::FindLineKind;
using jwwgaibu::KindOf;
using jwwgaibu::LineFields;
using jwwgaibu::LineKind;
using jwwgaibu::LineKinds;

std::string Shown(std::u16string_view line) {
    return "[" + platform::Utf16ToUtf8(line) + "]";
}

// The name of the kind the reader picks for the line, or "ignored".
std::string KindName(std::u16string_view line) {
    LineFields f;
    f.Split(line);
    const LineKind* kind = KindOf(f);
    return kind ? kind->name : "ignored";
}

TEST(ReaderLineKinds, EveryKindHasItsOwnNameAndIsFoundByIt) {
    std::set<std::string> names;
    for (const LineKind& kind : LineKinds()) {
        EXPECT_TRUE(names.insert(kind.name).second) << kind.name << " twice";
        EXPECT_EQ(FindLineKind(kind.name), &kind) << kind.name;
        EXPECT_LE(kind.minFields, kind.maxFields) << kind.name;
    }
    EXPECT_EQ(FindLineKind("NoSuchKind"), nullptr);
}

// Where codes overlap, the earlier kind wins; a field count that does not fit sends the line on
// down the list, where any four fields make a line.
TEST(ReaderLineKinds, ReaderPicksTheFirstKindThatFits) {
    const struct {
        std::u16string_view line;
        const char* kind;
    } cases[] = {
        {u"file=C:\\a.jww", "ZumenFile"},
        {u"xfile=a", "ZumenFile"}, // "file=" anywhere in the code
        {u"1 2 3 4", "Line"},
        {u"-1.5 +2 .3 4", "Line"},
        {u"1 2 3", "ignored"},
        {u"1 2 3 4 5", "ignored"},
        {u"hk", "ignored"},
        {u"hk 30", "Jikukaku"},
        {u"hk 1 2 3", "Jikukaku"}, // four fields, but a header kind comes first
        {u"hs 1 2 3", "Line"},     // too few scales
        {u"hn 1 2 3", "Line"},     // too few numbers for the area
        {u"hrgb 1 2 3", "Line"},   // too few colours
        {u"hrgb 1 2 3 4 5 6 7", "ignored"},
        {u"bz", "Zusun"},
        {u"lgnPlan", "LGrpName"}, // before "lg"
        {u"lynWall", "LayName"},  // before "ly"
        {u"lg1", "LGrp"},
        {u"lyF 1", "Lay"},
        {u"lc10 255", "Col"},
        {u"lt2", "Ltp"},
        {u"lw3", "Wid"},
        {u"cn$Mincho", "Font"},      // before "cn"
        {u"cn\"$MS Gothic", "Font"}, // the quote is dropped from the code
        {u"cn3", "Mjs"},
        {u"cn0 1 2 3 4", "Mjs"},
        {u"cc8", "Mbs"},
        {u"z1", "Attr"},
        {u"z5 1 2 3", "Attr"},
        {u"z6", "ignored"},
        {u"z6 1 2 3", "Line"},
        {u"pn2", "PtCol"},
        {u"pl", "PLine"},
        {u"msg", "DimStart"},
        {u"#", "BlockEnd"},
        {u"hp1 5 6", "IPoint"},
        {u"hp1 5", "ignored"},
        {u"hhp3", "IPNo"},
        {u"ci 1 2 3", "Circle"},
        {u"ci 1 2 3 4 5 6 7", "Arc"},
        {u"ci 1 2 3 4 5", "ignored"},
        {u"ch 1 2 3 4 a", "Text"},
        {u"c2 1 2 3 4 a", "Text"},
        {u"cs 1 2 3", "Line"}, // a text needs six fields
        {u"cq 1 2 3 4 a", "ignored"},
        {u"pt 1 2", "Pnt"},
        {u"pt 1 2 3 4 5", "Mark"},
        {u"pt 1 2 3", "Line"},
        {u"BL 1 2 name", "Blk"},
        {u"sl 1 2 3 4", "SolidOf2"},
        {u"sl 1 2 3 4 5 6", "SolidOf3"},
        {u"sl 1 2 3 4 5 6 7 8", "SolidOf4"},
        {u"sl 1 2 3 4 5", "ignored"},
        {u"sc 1 2 3 4 5 6 7 8", "SldC"},
        {u"se 1 2 3 4 5 6 7 8", "SldE"},
        {u"so 1 2 3 4 5 6 7 8", "SldO"},
        {u"sg 1 2 3 4 5 6 7 8", "SldG"},
        {u"寸法 1 2 3", "Line"}, // a code beyond ASCII meets only the kinds for any code
        {u"", "ignored"},
        {u"   ", "ignored"},
    };
    for (const auto& c : cases) EXPECT_EQ(KindName(c.line), c.kind) << Shown(c.line);
}

// The whole state a kind's reader leaves, given the lines before it (read normally) and the one
// line it is applied to by name, whatever kind the order would have picked.
struct ReaderCase {
    const char* kind;
    std::vector<std::u16string_view> before;
    std::u16string_view line;
    std::string expected;
};

std::string ReadAs(const ReaderCase& c) {
    TJGdata d;
    for (std::u16string_view line : c.before) readertest::Access::ParseTempFile(d, line);
    const LineKind* kind = FindLineKind(c.kind);
    if (kind == nullptr) return std::string("no kind named ") + c.kind;
    LineFields f;
    f.Split(c.line);
    kind->read(d, f);
    return readertest::StateDiff(d);
}

const std::string kDefaultFont = "fo'<ＭＳ ゴシック>'";

class LineKindReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(LineKindReader, ChangesExactlyWhatItsKindMeans) {
    EXPECT_EQ(ReadAs(GetParam()), GetParam().expected) << Shown(GetParam().line);
}

// One case per kind: what reading the line by that kind alone changes.
const ReaderCase kReaderCases[] = {
    {"ZumenFile", {}, u"file=C:\\a b.jww", "ZumenFile='C:\\a b.jww'\n"},
    {"Jikukaku", {}, u"hk -12.5", "Jikukaku=-12.5\n"},
    {"ZumenSize", {}, u"hzs 420 297", "ZumenXsize=420\nZumenYsize=297\n"},
    {"Zusun", {}, u"bz", "Zusun=1\n"},
    {"Area", {}, u"hn 1 2 3 4", "AreaX1=1\nAreaY1=2\nAreaX2=3\nAreaY2=4\n"},
    {"LGrpName", {u"lg2"}, u"lgnA  B ", "CurLGrp=2\nLGrpName[2]='A B '\nw_FlgLGrp=0\nw_LGrp=2\n"},
    {"LayName",
     {u"lg1", u"ly3"},
     u"lynWall",
     "CurLGrp=1\nCurLay=3\nLayName[19]='Wall'\nw_FlgLGrp=0\nw_FlgLay=0\nw_LGrp=1\nw_Lay=3\n"},
    {"LGrp", {u"pl"}, u"lgB 1", "CurLGrp=11\nLGrpStat[11]=1\nw_FlgLGrp=0\nw_LGrp=11\nw_CrvNo=1\n"},
    {"Lay",
     {u"lg1"},
     u"ly2 3",
     "CurLGrp=1\nCurLay=2\nLayStat[18]=3\nw_FlgLGrp=0\nw_FlgLay=0\nw_LGrp=1\nw_Lay=2\n"},
    {"Col", {u"lc3"}, u"lc10 255", "CurCol=3\nw_FlgCol=0\nw_Col=10\nw_SlCol=255\n"},
    {"Ltp", {}, u"lt4", "CurLtp=4\nw_FlgLtp=0\nw_Ltp=4\n"},
    {"Wid", {}, u"lw7", "CurWid=7\nWidF=1\nw_FlgWid=0\nw_Wid=7\n"},
    {"Font", {u"cn$A"}, u"cn$B", "CurFont='A'\nw_Font='B'\n"},
    {"Mjs",
     {u"cn4"},
     u"cn0 1 5 3 6",
     "CurMjs=4\nw_FlgMjs=0\nw_Mjs=0\nw_MjsW=1\nw_MjsH=5\nw_MjsD=3\nw_MjsC=6\n"},
    {"Mbs", {}, u"cc9", ""},
    {"Attr", {u"z2"}, u"z4", "w_Attr=10\n"},
    {"PtCol", {}, u"pn3", "w_PtCol=3\n"},
    {"PLine", {u"msg"}, u"pl", "w_CrvNo=1\nw_CrvFl=1\n"},
    {"DimStart", {u"pl"}, u"msg", "w_CrvNo=1\nw_DimFl=1\n"},
    {"BlockEnd", {u"pl", u"msg"}, u"#", "w_CrvNo=1\n"},
    {"IPoint", {}, u"hp7ln 5 6", "IPoints[7]=1 (5,6) sta2\nIPointN=1\n"},
    {"IPNo", {}, u"hhp12ch", "w_IPNo=12\n"},
    {"Circle",
     {u"z1", u"pl"},
     u"ci 1 2 3",
     "w_CrvNo=1\nCirc={ip0 lg0 ly0 c1 t1 w0 a1} (1,2) r3\nEntNo=2:0\n"},
    {"Arc", {}, u"ci 1 2 3 4 5 6 7", "Arc={ip0 lg0 ly0 c1 t1 w0 a0} (1,2) r3 4 5 6 7\nEntNo=3:0\n"},
    {"Text",
     {u"cn2", u"cc1"},
     u"ct 1 2 3 4 \"寸 法",
     "CurMjs=2\nw_FlgMjs=0\nw_Mjs=2\nw_Mbs=1\nText={ip0 lg0 ly0 c2 t1 w0 a0} no6 cc1 cn2 m3/3/0 "
     "(1,2) (3,4) " +
         kDefaultFont + " st'寸 法'\nEntNo=4:0\n"},
    {"Text",
     {u"msg", u"0 0 10 0"},
     u"cs 5 1 1 0 10",
     "EntSunLine={ip0 lg0 ly0 c1 t1 w0 a0} crv0 (0,0)-(10,0)\n"
     "Dim={ip0 lg0 ly0 c1 t1 w0 a0} lin {ip0 lg0 ly0 c1 t1 w0 a0} crv0 (0,0)-(10,0) txt "
     "{ip0 lg0 ly0 c2 t1 w0 a0} no2 cc0 cn1 m3/3/0 (5,1) (1,0) " +
         kDefaultFont + " st'10'\nEntNo=7:0\n"},
    {"Pnt", {u"pn4"}, u"pt 1 2", "w_PtCol=4\nPnt={ip0 lg0 ly0 c4 t1 w0 a0} (1,2)\nEntNo=5:0\n"},
    {"Mark", {}, u"pt 1 2 3 45 -7", "Mark={ip0 lg0 ly0 c1 t1 w0 a0} (1,2) 3 45 -7\nEntNo=6:0\n"},
    {"Blk", {u"hhp2"}, u"BL 1 2 W=3", "Blk={ip2 lg0 ly0 c1 t1 w0 a0} (1,2) 'W=3'\nEntNo=8:0\n"},
    {"SolidOf2", {}, u"sl 1 2 3 4", "Sld2={ip0 lg0 ly0 c1 t1 w0 a0} c0 (1,2)(3,4)\nEntNo=9:0\n"},
    {"SolidOf3",
     {},
     u"sl 1 2 1 2 5 6",
     "Sld2={ip0 lg0 ly0 c1 t1 w0 a0} c0 (1,2)(5,6)\nEntNo=9:0\n"},
    {"SolidOf3",
     {},
     u"sl 0 0 1 0 0 1",
     "Sld3={ip0 lg0 ly0 c1 t1 w0 a0} c0 (0,0)(1,0)(0,1)\nEntNo=10:0\n"},
    {"SolidOf4",
     {u"lc10 99"},
     u"sl 0 0 1 0 1 1 1 1",
     "CurCol=10\nw_FlgCol=0\nw_Col=10\nw_SlCol=99\n"
     "Sld3={ip0 lg0 ly0 c10 t1 w0 a0} c99 (0,0)(1,0)(1,1)\nEntNo=10:0\n"},
    {"SolidOf4",
     {},
     u"sl 0 0 1 0 1 1 0 1",
     "Sld4={ip0 lg0 ly0 c1 t1 w0 a0} c0 (0,0)(1,0)(1,1)(0,1)\nEntNo=11:0\n"},
    {"SldC",
     {},
     u"sc 1 2 3 4 5 6 7 100",
     "SldC={ip0 lg0 ly0 c1 t1 w0 a0} c0 (1,2) r3 4 5 6 7 100\nEntNo=12:0\n"},
    {"SldE",
     {},
     u"se 1 2 3 4 5 6 7 0",
     "SldE={ip0 lg0 ly0 c1 t1 w0 a0} c0 (1,2) r3 4 5 6 7 0\nEntNo=13:0\n"},
    {"SldO",
     {},
     u"so 1 2 3 4 5 6 7 1.5",
     "SldO={ip0 lg0 ly0 c1 t1 w0 a0} c0 (1,2) r3 4 5 6 7 1.5\nEntNo=14:0\n"},
    {"SldG",
     {},
     u"sg 1 2 3 4 5 6 7 1.5",
     "SldG={ip0 lg0 ly0 c1 t1 w0 a0} c0 (1,2) r3 4 5 6 7 1.5\nEntNo=15:0\n"},
    {"Line",
     {u"pl", u"z3", u"hhp1"},
     u"0 0 1 1",
     "w_CrvNo=1\nw_CrvFl=1\nLine={ip1 lg0 ly0 c1 t1 w0 a4} crv1 (0,0)-(1,1)\nEntNo=1:0\n"},
    {"Line",
     {u"msg"},
     u"0 0 1 1",
     "w_DimFl=1\nEntSunLine={ip0 lg0 ly0 c1 t1 w0 a0} crv0 (0,0)-(1,1)\n"},
};

INSTANTIATE_TEST_SUITE_P(EachKind, LineKindReader, ::testing::ValuesIn(kReaderCases),
                         [](const auto& info) {
                             return std::string(info.param.kind) + "_" + std::to_string(info.index);
                         });

// Every kind has at least one case above.
TEST(ReaderLineKinds, EveryKindIsTestedOnItsOwn) {
    std::set<std::string> tested;
    for (const ReaderCase& c : kReaderCases) tested.insert(c.kind);
    for (const LineKind& kind : LineKinds()) {
        const std::string name = kind.name;
        const bool headerArrays =
            name == "LGrpScale" || name.starts_with("Mojisyu") || name == "RGB";
        if (!headerArrays) {
            EXPECT_TRUE(tested.count(name)) << name;
        }
    }
}

// The header kinds that fill arrays, each by its name: every slot from its own field.
TEST(ReaderLineKinds, HeaderArraysTakeOneFieldPerSlot) {
    auto read = [](const char* kind, std::u16string_view line) {
        auto d = std::make_unique<TJGdata>();
        LineFields f;
        f.Split(line);
        FindLineKind(kind)->read(*d, f);
        return d;
    };
    const auto scales = read("LGrpScale", u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16");
    for (size_t k = 0; k < 16; ++k) EXPECT_EQ(scales->LGrpScale[k], double(k + 1)) << k;
    const struct {
        const char* kind;
        double TJwwMojisyu::*size;
    } sizes[] = {{"MojisyuWidths", &TJwwMojisyu::mw},
                 {"MojisyuHeights", &TJwwMojisyu::mh},
                 {"MojisyuSpacings", &TJwwMojisyu::md}};
    for (const auto& s : sizes) {
        const auto d = read(s.kind, u"x 11 12 13 14 15 16 17 18 19 20");
        for (size_t k = 1; k <= 10; ++k) EXPECT_EQ(d->Mojisyu[k].*s.size, double(k + 10)) << s.kind;
    }
    const auto colours = read("MojisyuColours", u"hcc 11 12 13 14 15 16 17 18 19 20");
    for (size_t k = 1; k <= 10; ++k) EXPECT_EQ(colours->Mojisyu[k].col, int32_t(k + 10)) << k;
    const auto rgb = read("RGB", u"hrgb 5 6 7 8 9 10 11 12");
    for (size_t k = 1; k <= 8; ++k) EXPECT_EQ(rgb->RGB[k], int32_t(k + 4)) << k;
    EXPECT_EQ(rgb->RGB[9], 0);
}

} // namespace
