// The records of the file of chains per drawing: drawings compared as Windows compares paths, the
// newest first and no more than a hundred, records that are not whole passed over.
#include "app/DrawingChains.h"
#include "app/SettingsFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> Chain(const std::u16string& p2y) {
    return {u"0", u"100", u"0", u"0", u"0", u"0", p2y, u"1500", u"500"};
}

std::vector<std::u16string> Record(const std::u16string& drawing, const std::u16string& p2y) {
    std::vector<std::u16string> lines{drawing};
    const auto chain = Chain(p2y);
    lines.insert(lines.end(), chain.begin(), chain.end());
    return lines;
}

TEST(DrawingChains, DrawingsCompareAsWindowsComparesPaths) {
    const struct {
        const char16_t *a, *b;
        bool same;
    } cases[] = {
        {u"C:\\図面\\平面図.jww", u"c:\\図面\\平面図.JWW", true},
        {u"C:/図面/平面図.jww", u"C:\\図面\\平面図.jww", true},
        {u"C:\\Ｐｌａｎ.jww", u"C:\\ｐｌａｎ.jww", true},
        {u"C:\\Café.jww", u"C:\\CAFÉ.jww", true},
        {u"C:\\図面\\平面図.jww", u"C:\\図面\\断面図.jww", false},
        {u"C:\\a.jww", u"C:\\a.jww ", false},
        {u"C:\\a.jww", u"D:\\a.jww", false},
        // Only letters fold: "ー" and "|" are no case of each other.
        {u"C:\\図面ー.jww", u"C:\\図面|.jww", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameDrawing(c.a, c.b), c.same) << std::string(c.a, c.a + 3);
}

// Whole records are read on past broken ones; a later record of a drawing already read is an
// older one and is passed over; the numbers come back as kz37.dat writes them.
TEST(DrawingChains, ReadsWholeRecordsNewestFirst) {
    std::vector<std::u16string> lines;
    for (const auto& record :
         {Record(u"C:\\A.jww", u"2500"), Record(u"", u"2500"), Record(u"C:\\B.jww", u"2500mm"),
          Record(u"C:\\C.jww", u"3000.0"), Record(u"c:\\a.jww", u"1000")})
        lines.insert(lines.end(), record.begin(), record.end());
    lines.push_back(u"C:\\cut short.jww");
    const std::vector<DrawingChain> chains = ReadDrawingChains(lines);
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[0].Drawing, u"C:\\A.jww");
    EXPECT_EQ(chains[0].Chain, Chain(u"2500"));
    EXPECT_EQ(chains[1].Drawing, u"C:\\C.jww");
    EXPECT_EQ(chains[1].Chain, Chain(u"3000"));
    EXPECT_EQ(DrawingChainsLines(chains), ([] {
                  auto a = Record(u"C:\\A.jww", u"2500");
                  const auto c = Record(u"C:\\C.jww", u"3000");
                  a.insert(a.end(), c.begin(), c.end());
                  return a;
              }()));
}

// A drawing drawn in again moves to the front with its new chain; the oldest goes beyond the cap.
TEST(DrawingChains, NewestChainGoesFirstAndTheOldestBeyondTheCap) {
    std::vector<DrawingChain> chains;
    for (size_t i = 0; i < kRecordedDrawings; ++i)
        chains = WithNewestChain(chains, {u"C:\\" + std::u16string(1, u'A' + i % 26) +
                                              std::u16string(i / 26 + 1, u'x') + u".jww",
                                          Chain(u"1000")});
    ASSERT_EQ(chains.size(), kRecordedDrawings);
    const std::u16string oldest = chains.back().Drawing, second = chains[1].Drawing;
    chains = WithNewestChain(chains, {u"c:\\" + second.substr(3), Chain(u"2000")});
    EXPECT_EQ(chains.size(), kRecordedDrawings);
    EXPECT_EQ(chains[0].Drawing, u"c:\\" + second.substr(3));
    EXPECT_EQ(chains[0].Chain, Chain(u"2000"));
    EXPECT_EQ(ChainOfDrawing(chains, oldest)->Chain, Chain(u"1000")) << "nothing dropped yet";
    chains = WithNewestChain(chains, {u"C:\\new.jww", Chain(u"3000")});
    EXPECT_EQ(chains.size(), kRecordedDrawings);
    EXPECT_EQ(ChainOfDrawing(chains, oldest), nullptr);
    EXPECT_EQ(ReadDrawingChains(DrawingChainsLines(chains)).size(), kRecordedDrawings);
}

// kz37.dat's chain belongs to the newest record's drawing only while it is that very chain.
TEST(DrawingChains, LastChainIsTheNewestRecordsWhenItHoldsThatChain) {
    const std::vector<DrawingChain> chains = {{u"C:\\A.jww", Chain(u"2500")},
                                              {u"C:\\B.jww", Chain(u"1000")}};
    EXPECT_EQ(DrawingOfLastChain(chains, Chain(u"2500")), &chains[0]);
    EXPECT_EQ(DrawingOfLastChain(chains, Chain(u"1000")), nullptr);
    EXPECT_EQ(DrawingOfLastChain({}, Chain(u"2500")), nullptr);
}

} // namespace
