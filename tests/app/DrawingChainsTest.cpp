// The records of the file of chains per drawing: drawings compared as Windows compares paths, the
// newest first and no more than a hundred, records that are not whole passed over.
#include "app/DrawingChains.h"
#include "app/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <span>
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

// The reader against the plain rule it stands for: a record is kept unless it is not whole or a
// record of the same drawing (as SameDrawing says) came before it, and no more than the cap.
// Generated files with drawings written in other cases and separators, broken records among them.
TEST(DrawingChains, ReaderKeepsWhatComparingEachRecordWithTheKeptOnesKeeps) {
    const std::u16string names[] = {u"C:\\図面\\平面図.jww",
                                    u"c:/図面/平面図.JWW",
                                    u"C:\\Ｐｌａｎ.jww",
                                    u"C:\\ｐｌａｎ.JWW",
                                    u"C:\\Café.jww",
                                    u"C:\\CAFÉ.jww",
                                    u"D:\\a.jww",
                                    u"D:\\A.jww ",
                                    u""};
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (int file = 0; file < 50; ++file) {
        std::vector<std::u16string> lines;
        const std::uint32_t records = 1 + next(400);
        for (std::uint32_t r = 0; r < records; ++r) {
            // Most drawings numbered apart, some named alike in other spellings.
            std::u16string drawing = names[next(std::size(names))];
            if (next(3) != 0)
                drawing += std::u16string(1, u'0' + static_cast<char16_t>(next(10))) +
                           std::u16string(1, u'a' + static_cast<char16_t>(next(26)));
            if (next(4) == 0) // the other case of the letter just added
                for (char16_t& c : drawing)
                    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
            const auto record =
                Record(drawing, next(20) == 0 ? u"not a number"
                                              : std::u16string(u"25") +
                                                    static_cast<char16_t>(u'0' + next(10)));
            lines.insert(lines.end(), record.begin(), record.end());
        }
        std::vector<DrawingChain> expected;
        for (size_t at = 0; at + 10 <= lines.size() && expected.size() < kRecordedDrawings;
             at += 10) {
            const std::span<const std::u16string> chain(lines.data() + at + 1, 9);
            if (lines[at].empty() || !ChainLinesAreWhole(chain)) continue;
            if (ChainOfDrawing(expected, lines[at])) continue;
            expected.push_back({lines[at], ChainLinesAsSaved(chain)});
        }
        const std::vector<DrawingChain> read = ReadDrawingChains(lines);
        ASSERT_EQ(read.size(), expected.size()) << "file " << file;
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].Drawing, expected[i].Drawing) << "file " << file << ", record " << i;
            EXPECT_EQ(read[i].Chain, expected[i].Chain) << "file " << file << ", record " << i;
        }
    }
}

} // namespace
