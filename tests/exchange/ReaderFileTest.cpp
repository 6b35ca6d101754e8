// The file level of the reader: the same host file in every encoding gives the same data, a
// missing file leaves the defaults, and bytes of any kind are read without harm.
#include "tests/exchange/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Gives the path in UTF-16, the form OpenTempFile is called with here. An empty name yields the
// folder itself, which the test for missing files uses.
std::u16string DataPath(const char* name) {
    return platform::Utf8ToUtf16(std::string(KZ38_TEST_DATA) + "/reader/" + name);
}

// Binary mode keeps the bytes as stored, so the golden file needs LF line ends to match StateDiff.
// A file that cannot be opened gives an empty string and no error; the caller has to check for
// that.
std::string ReadGolden(const char* name) {
    std::ifstream in(std::string(KZ38_TEST_DATA) + "/reader/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The state difference without the encoding flag, which is the one thing encodings change.
std::string WithoutMojiCode(std::string diff) {
    const std::string flag = "MojiCode=1\n";
    // Removes the flag only at the very start, so this relies on StateDiff printing MojiCode
    // before all other fields.
    if (diff.rfind(flag, 0) == 0) diff.erase(0, flag.size());
    return diff;
}

TEST(ReaderFile, TheSameHostFileInEveryEncodingGivesTheSameData) {
    struct Case {
        const char* file;
        bool mojiCode;
    };
    const Case cases[] = {
        {"host_utf8bom.txt", true},
        {"host_cp932.txt", false},
        {"host_utf16le.txt", false},
        {"host_utf16be.txt", false}, // LF line ends, the last line without one
    };
    const std::string golden = ReadGolden("host.expected");
    // Without this check a missing golden file would show up as four confusing mismatches instead
    // of one clear failure.
    ASSERT_FALSE(golden.empty());
    for (const Case& c : cases) {
        TJGdata d;
        EXPECT_TRUE(d.OpenTempFile(DataPath(c.file))) << c.file;
        EXPECT_EQ(d.MojiCode, c.mojiCode) << c.file;
        EXPECT_EQ(WithoutMojiCode(readertest::StateDiff(d)), golden) << c.file;
    }
}

TEST(ReaderFile, MissingFileLeavesEveryInitialValue) {
    TJGdata d;
    // Set beforehand to prove that even a failed open puts the encoding flag back: had it stayed
    // true, the difference would not be empty.
    d.MojiCode = true;
    EXPECT_FALSE(d.OpenTempFile(DataPath("no such file.txt")));
    EXPECT_EQ(readertest::StateDiff(d), "");
    TJGdata folder;
    EXPECT_FALSE(folder.OpenTempFile(DataPath("")));
    EXPECT_EQ(readertest::StateDiff(folder), "");
}

// Expects success for any bytes, including none at all or a lone byte order mark; only what was
// read may differ.
std::string ReadBytes(std::string_view bytes) {
    TJGdata d;
    EXPECT_TRUE(d.OpenTempBytes(bytes));
    return readertest::StateDiff(d);
}

// Writes the byte order mark and then each code unit unchecked, so unpaired surrogates can be
// built too. The letter h (0x68) becomes 00 68 in big-endian and 68 00 in little-endian order.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST(ReaderFile, BadBytesAreReadAsFarAsTheyGo) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;
    };
    // Literals with NUL bytes need the s suffix, or the string would end at the first NUL. In that
    // case "hk 3", "hk" and "bz" each have a NUL attached and no longer match, so only the final
    // bz counts. An odd last byte in UTF-16 is dropped, and the lone surrogate D800 turns into EF
    // BF BD, the UTF-8 form of the replacement character U+FFFD.
    const Case cases[] = {
        {"empty file", "", ""},
        {"only line ends", "\r\n\n\r\r\r\n", ""},
        {"every kind of line end", "hk 1\rhs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2\nbz\r\nhn 1 2 3 4",
         "Jikukaku=1\nLGrpScale[0]=2\nLGrpScale[1]=2\nLGrpScale[2]=2\nLGrpScale[3]=2\n"
         "LGrpScale[4]=2\nLGrpScale[5]=2\nLGrpScale[6]=2\nLGrpScale[7]=2\nLGrpScale[8]=2\n"
         "LGrpScale[9]=2\nLGrpScale[10]=2\nLGrpScale[11]=2\nLGrpScale[12]=2\nLGrpScale[13]=2\n"
         "LGrpScale[14]=2\nLGrpScale[15]=2\nLGrpScaleGiven=1\nZusun=1\nAreaX1=1\nAreaY1=2\nAreaX2="
         "3\nAreaY2=4\n"},
        {"NUL bytes are characters of their field", "hk 3\0\r\nhk\0 4\r\nbz\0\r\nbz"s, "Zusun=1\n"},
        {"numbers out of range read as 0", "hk 1e400\r\nlc99999999999\r\nhp99999999999 1 2\r\n",
         "CurCol=0\nw_FlgCol=0\nw_Col=0\n"},
        {"invalid UTF-8 after the mark", "\xEF\xBB\xBFhk 3\xFF\r\nhk 45\r\n\xC3",
         "MojiCode=1\nJikukaku=45\n"},
        {"UTF-16 LE with an odd byte count", Utf16(u"hk 5\r\n", false) + "\x41", "Jikukaku=5\n"},
        {"UTF-16 BE with an odd byte count", Utf16(u"hk 6\r\n", true) + "\x41", "Jikukaku=6\n"},
        {"UTF-16 mark alone", "\xFF\xFE", ""},
        {"a lone surrogate in a text", Utf16(u"ch 1 2 3 4 \"a", false) + "\x00\xD8"s,
         "Text={ip0 lg0 ly0 c2 t1 w0 a0} no0 cc0 cn1 m3/3/0 (1,2) (3,4) fo'<ＭＳ ゴシック>' "
         "st'a\xEF\xBF\xBD'\nEntNo=4:0\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadBytes(c.bytes), c.expected) << c.what;
}

TEST(ReaderFile, HugeLinesAndGarbageFinish) {
    // A text of a megabyte arrives whole; the line after it is read as usual.
    const std::string longText(1 << 20, 'x');
    TJGdata d;
    EXPECT_TRUE(d.OpenTempBytes("ch 1 2 3 4 \"" + longText + "\r\nhk 7\r\n"));
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].st.size(), longText.size());
    EXPECT_EQ(d.Jikukaku, 7.0);

    // A megabyte of blanks and fields, then a line that must still count.
    std::string manyFields;
    for (int i = 0; i < 200000; ++i) manyFields += " 1";
    TJGdata fields;
    EXPECT_TRUE(fields.OpenTempBytes("hrgb" + manyFields + "\nbz\n"));
    // Of the 200000 values the test looks at index 356; the surplus must neither upset the reader
    // nor swallow the bz line that follows.
    EXPECT_EQ(fields.RGB[356], 1);
    EXPECT_TRUE(fields.Zusun);

    // Deterministic garbage of every byte value: reading finishes and stays consistent.
    uint32_t state = 12345;
    std::string garbage;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned arithmetic wraps at 32 bits, so each run produces the same bytes. About one
        // byte in seven is made a blank so that the garbage splits into fields.
        state = state * 1103515245u + 12345u;
        const char byte = static_cast<char>(state >> 24);
        garbage += (state >> 20) % 7 == 0 ? ' ' : byte;
    }
    // Sends the same garbage through each way of decoding: without a mark, as UTF-8, and as UTF-16
    // in both byte orders.
    for (const std::string& prefix : {std::string(), std::string("\xEF\xBB\xBF"),
                                      std::string("\xFF\xFE"), std::string("\xFE\xFF")}) {
        TJGdata g;
        g.OpenTempBytes(prefix + garbage);
        const int32_t counted = g.EntLineN + g.EntCircN + g.EntArcN + g.EntTextN + g.EntPntN +
                                g.EntMarkN + g.EntDimN + g.EntBlkN + g.EntSld2N + g.EntSld3N +
                                g.EntSld4N + g.EntSldCN + g.EntSldEN + g.EntSldON + g.EntSldGN;
        // Holds the invariant behind EntNo: each entity sits in exactly one array and has exactly
        // one entry, so the fifteen counters add up to EntN. A new entity kind must be added to
        // this sum.
        EXPECT_EQ(counted, g.EntN);
        EXPECT_EQ(g.IPoints.size(), 100u);
    }
}

} // namespace
