// Whole files on disk: reading with the encoding found, writing that replaces a file or leaves
// it untouched, and the file tests, in a Japanese-named temporary folder.
#include "platform/TextFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::TextEncoding;

namespace {

// Gives each test its own new folder, which helpers address by names relative to it. Bytes go in
// and out through the standard streams rather than the platform functions, so a fault in those
// cannot hide itself.
class TextFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The random number keeps repeated or simultaneous runs of one test apart, and the
        // Japanese characters make each path in these tests go beyond ASCII.
        folder =
            fs::temp_directory_path() / fs::path(u"kz38-寸法-" + Utf16(info->name()) + u"-" +
                                                 Utf16(std::to_string(std::random_device{}())));
        // create_directories rather than create_directory: the name of a parameterized test holds
        // a slash, as in WriteTextLines_RoundTripsJapanese/Utf8, so the path can be two levels
        // deep.
        fs::create_directories(folder);
    }
    void TearDown() override {
        // Runs even when an ASSERT ended the test early, so an injected failure cannot spill into
        // the next test.
        platform::SetWriteFailureForTest(false);
        // With an error code, a file system error during removal does not throw out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Widens byte by byte without decoding, so it is right for ASCII only; here it gets test names
    // and digits.
    static std::u16string Utf16(const std::string& ascii) {
        return std::u16string(ascii.begin(), ascii.end());
    }
    std::u16string PathOf(const std::u16string& name) const { return (folder / name).u16string(); }

    // Binary mode keeps CR LF and lone line ends as given on Windows too. An ASSERT leaves only
    // the function it stands in, so a failure here marks the test as failed but the caller goes
    // on.
    void PutBytes(const std::u16string& name, const std::string& bytes) const {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }
    // A missing file gives an empty string just as an empty file does; tests that must tell them
    // apart look at Entries() as well.
    std::string BytesOf(const std::u16string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Lists folders as well as files, but only at the top level. A temporary file left beside a
    // target therefore shows up, and the set makes the order of the directory listing irrelevant.
    std::set<std::u16string> Entries() const {
        std::set<std::u16string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().u16string());
        return names;
    }

    fs::path folder;
};

// Asks the converter itself rather than the system for a code page number: in code page 932 these
// two bytes are one kanji, elsewhere they decode to something else.
bool AnsiIsCp932() {
    return platform::AnsiToUtf16("\x90\xA1") == u"寸";
}

} // namespace

TEST_F(TextFileTest, ReadTextLines_DecodesEachEncodingAndReportsIt) {
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        std::vector<std::u16string> lines;
    };
    // The UTF-16 entries pass their length because the bytes contain zeros, at which a plain
    // literal would end. In the odd case, 7 bytes are the mark, "A", a line feed and a single 42,
    // which becomes U+FFFD. In the invalid UTF-8 case the lead byte C3 is cut short by the CR: it
    // turns into one U+FFFD and the CR LF still ends the line.
    const Case cases[] = {
        {"UTF-8 with mark",
         "\xEF\xBB\xBF\xE5\xAF\xB8\xE6\xB3\x95\r\nhq",
         TextEncoding::Utf8Bom,
         {u"寸法", u"hq"}},
        {"UTF-16 LE",
         std::string("\xFF\xFE\xF8\x5B\x0D\x00\x0A\x00\x41\x00\x0D\x00", 12),
         TextEncoding::Utf16LE,
         {u"寸", u"A"}},
        {"UTF-16 BE",
         std::string("\xFE\xFF\x5B\xF8\x00\x0A\x00\x42", 8),
         TextEncoding::Utf16BE,
         {u"寸", u"B"}},
        {"odd UTF-16 byte count",
         std::string("\xFF\xFE\x41\x00\x0A\x00\x42", 7),
         TextEncoding::Utf16LE,
         {u"A", u"\uFFFD"}},
        {"invalid UTF-8 after the mark",
         "\xEF\xBB\xBF\xC3\r\n\xE5\xAF\xB8",
         TextEncoding::Utf8Bom,
         {u"\uFFFD", u"寸"}},
        {"no mark, mixed line ends", "a\r\nb\nc\rd", TextEncoding::Ansi, {u"a", u"b", u"c", u"d"}},
        {"empty file", "", TextEncoding::Ansi, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutBytes(u"JWC_TEMP.TXT", c.bytes);
        // The old entry must vanish: the empty file expects no lines at all, so appending would be
        // noticed.
        std::vector<std::u16string> lines{u"stale"};
        // Starts from a value other than the expected one, so a reader that never sets the
        // encoding fails the check below. The UTF-16 BE case therefore starts from Ansi.
        TextEncoding encoding = TextEncoding::Utf16BE;
        if (c.encoding == TextEncoding::Utf16BE) encoding = TextEncoding::Ansi;
        ASSERT_TRUE(platform::ReadTextLines(PathOf(u"JWC_TEMP.TXT"), lines, encoding));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(encoding, c.encoding);
    }
}

// WithParamInterface instead of TestWithParam, since the fixture already brings in ::testing::Test
// and a second copy of that base would be ambiguous.
class TextFileEncodings : public TextFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TextFileEncodings, WriteTextLines_RoundTripsJapanese) {
    const bool utf8 = GetParam();
    // Only the ANSI variant depends on the machine; the UTF-8 one runs everywhere.
    if (!utf8 && !AnsiIsCp932()) GTEST_SKIP() << "the ANSI code page is not 932";
    // The empty line in the middle must survive, and the text mixes full-width signs, kanji and a
    // half-width kana.
    const std::vector<std::u16string> lines{u"kz38－垂直寸法線の作図＋", u"", u"1,500.000 ｱ"};
    const std::u16string path = PathOf(u"kz37.dat");
    ASSERT_TRUE(platform::WriteTextLines(path, lines, utf8));
    const std::string bytes = BytesOf(u"kz37.dat");
    EXPECT_EQ(bytes, platform::EncodeTextLines(lines, utf8));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    std::vector<std::u16string> read;
    TextEncoding encoding{};
    ASSERT_TRUE(platform::ReadTextLines(path, read, encoding));
    EXPECT_EQ(read, lines);
    // The ANSI file carries no mark, and this reader takes such a file as the code page's.
    EXPECT_EQ(encoding, utf8 ? TextEncoding::Utf8Bom : TextEncoding::Ansi);
}

INSTANTIATE_TEST_SUITE_P(BothEncodings, TextFileEncodings, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Utf8" : "AnsiCodePage"; });

// Spells out the bytes, because a round trip alone would also pass if encoder and decoder shared
// the same mistake.
TEST_F(TextFileTest, WriteTextLines_Cp932FileHoldsTheHostsBytes) {
    if (!AnsiIsCp932()) GTEST_SKIP() << "the ANSI code page is not 932";
    ASSERT_TRUE(platform::WriteTextLines(PathOf(u"JWC_TEMP.TXT"), {u"寸法"}, false));
    EXPECT_EQ(BytesOf(u"JWC_TEMP.TXT"), "\x90\xA1\x96\x40\r\n");
}

TEST_F(TextFileTest, WriteFileReplacing_ReplacesTheWholeFileAndLeavesNothingElse) {
    // Far longer than the new contents, so any old tail left behind would show in the comparison.
    PutBytes(u"JWC_TEMP.TXT", std::string(10000, 'x'));
    ASSERT_TRUE(platform::WriteFileReplacing(PathOf(u"JWC_TEMP.TXT"), "hq\r\n"));
    EXPECT_EQ(BytesOf(u"JWC_TEMP.TXT"), "hq\r\n");
    // The target need not exist, and empty contents still create a file. The listing below proves
    // that, as reading back "" would not.
    ASSERT_TRUE(platform::WriteFileReplacing(PathOf(u"新しい.txt"), ""));
    EXPECT_EQ(BytesOf(u"新しい.txt"), "");
    EXPECT_EQ(Entries(), (std::set<std::u16string>{u"JWC_TEMP.TXT", u"新しい.txt"}));
}

TEST_F(TextFileTest, WriteFileReplacing_FailureLeavesTheOldFileAndNoTemporaryFile) {
    PutBytes(u"JWC_TEMP.TXT", "old\r\n");
    fs::create_directory(folder / u"a folder");
    PutBytes(u"a folder/inside", "kept");
    // Taken after the setup and compared once after all the blocks, so a leftover from any of the
    // failures is caught.
    const std::set<std::u16string> before = Entries();

    {
        SCOPED_TRACE("target is a folder");
        // The file inside shows that the folder was neither replaced nor emptied.
        EXPECT_FALSE(platform::WriteFileReplacing(PathOf(u"a folder"), "new\r\n"));
        EXPECT_TRUE(fs::is_directory(folder / u"a folder"));
        EXPECT_EQ(BytesOf(u"a folder/inside"), "kept");
    }
    {
        SCOPED_TRACE("folder does not exist");
        // Missing parent folders are not created on the way.
        EXPECT_FALSE(platform::WriteFileReplacing(PathOf(u"missing/JWC_TEMP.TXT"), "new\r\n"));
        EXPECT_FALSE(fs::exists(folder / u"missing"));
    }
    {
        SCOPED_TRACE("write fails (full disk)");
        // The switch stays on until lifted, so all three writes fail: over an existing file,
        // through the line writer, and to a name that must not come into being.
        platform::SetWriteFailureForTest(true);
        EXPECT_FALSE(platform::WriteFileReplacing(PathOf(u"JWC_TEMP.TXT"), "new\r\n"));
        EXPECT_FALSE(platform::WriteTextLines(PathOf(u"JWC_TEMP.TXT"), {u"new"}, true));
        EXPECT_FALSE(platform::WriteFileReplacing(PathOf(u"absent.txt"), "new\r\n"));
        platform::SetWriteFailureForTest(false);
    }
    {
        SCOPED_TRACE("empty path");
        EXPECT_FALSE(platform::WriteFileReplacing(u"", "new\r\n"));
    }
    EXPECT_EQ(BytesOf(u"JWC_TEMP.TXT"), "old\r\n");
    EXPECT_EQ(Entries(), before);

    // Shows that the switch caused the earlier failures, not the state of the file.
    ASSERT_TRUE(platform::WriteFileReplacing(PathOf(u"JWC_TEMP.TXT"), "new\r\n"))
        << "once the failure is lifted the same write succeeds";
    EXPECT_EQ(BytesOf(u"JWC_TEMP.TXT"), "new\r\n");
}

// Two files made ready before either replaces anything, then put in place one after the other;
// a file dropped, or never put in place, leaves nothing and the old file as it was.
TEST_F(TextFileTest, PendingFile_ReplacesOnlyWhenCommittedAndLeavesNothingElse) {
    PutBytes(u"kz37.dat", "old settings\r\n");
    PutBytes(u"JWC_TEMP.TXT", "hq\r\n");
    {
        platform::PendingFile settings, answer, dropped;
        ASSERT_TRUE(
            settings.Prepare(PathOf(u"kz37.dat"), "new settings\r\n", platform::FlushToDisk::Yes));
        ASSERT_TRUE(
            answer.Prepare(PathOf(u"JWC_TEMP.TXT"), "answer\r\n", platform::FlushToDisk::No));
        // Shares its target with answer, so each needs a temporary file of its own: two old files
        // and three waiting ones make the five entries counted below.
        ASSERT_TRUE(
            dropped.Prepare(PathOf(u"JWC_TEMP.TXT"), "never\r\n", platform::FlushToDisk::No));
        EXPECT_EQ(BytesOf(u"kz37.dat"), "old settings\r\n");
        EXPECT_EQ(BytesOf(u"JWC_TEMP.TXT"), "hq\r\n");
        EXPECT_EQ(Entries().size(), 5u) << "three new files wait beside the two old ones";
        EXPECT_TRUE(settings.Commit());
        // Prepared without a flush, this one asks for it only when it is put in place.
        EXPECT_TRUE(answer.Commit(platform::FlushToDisk::Yes));
        EXPECT_FALSE(answer.Commit()) << "a file is put in place once";
        dropped.Drop();
    }
    EXPECT_EQ(BytesOf(u"kz37.dat"), "new settings\r\n");
    EXPECT_EQ(BytesOf(u"JWC_TEMP.TXT"), "answer\r\n");
    {
        // The inner scope ends the object without Commit or Drop, so its destructor has to remove
        // the waiting file.
        platform::PendingFile forgotten;
        ASSERT_TRUE(forgotten.Prepare(PathOf(u"kz37.dat"), "x", platform::FlushToDisk::No));
    }
    EXPECT_EQ(BytesOf(u"kz37.dat"), "new settings\r\n");
    EXPECT_EQ(Entries(), (std::set<std::u16string>{u"JWC_TEMP.TXT", u"kz37.dat"}));
}

// A failure says why, in the system's words or, when injected, the test's; an injected failure
// strikes only its path and stage, after the writes it lets pass.
TEST_F(TextFileTest, FailedWritesTellTheirReason) {
    EXPECT_FALSE(platform::WriteFileReplacing(PathOf(u"missing/kz37.dat"), "x"));
    // Read straight after the failing call, since the next failure brings its own reason.
    const std::u16string missingFolder = platform::LastFileError();
    EXPECT_FALSE(missingFolder.empty());
    // System messages on Windows come with a line end, which must be cut off.
    EXPECT_NE(missingFolder.back(), u'\n');
    fs::create_directory(folder / u"sub");
    EXPECT_FALSE(platform::RemoveFile(PathOf(u"sub")));
    EXPECT_FALSE(platform::LastFileError().empty());

    PutBytes(u"kz37.dat", "old");
    // The last argument is the number of writes let through: with 1, "first" goes to disk and
    // "second" fails with "held". The entry below gives no number, and its first write fails.
    platform::AddWriteFailureForTest(PathOf(u"kz37.dat"), platform::WriteStage::Rename, u"held", 1);
    platform::AddWriteFailureForTest(PathOf(u"JWC_TEMP.TXT"), platform::WriteStage::Contents,
                                     u"full");
    EXPECT_TRUE(platform::WriteFileReplacing(PathOf(u"kz37.dat"), "first")) << "let pass";
    EXPECT_FALSE(platform::WriteFileReplacing(PathOf(u"kz37.dat"), "second"));
    EXPECT_EQ(platform::LastFileError(), u"held");
    EXPECT_FALSE(platform::WriteFileReplacing(PathOf(u"JWC_TEMP.TXT"), "answer"));
    EXPECT_EQ(platform::LastFileError(), u"full");
    // A path without an injected failure is written normally while the others are armed.
    EXPECT_TRUE(platform::WriteFileReplacing(PathOf(u"other.txt"), "other"));
    // Lifts the failures added by path too, which the write of "third" proves.
    platform::SetWriteFailureForTest(false);
    EXPECT_TRUE(platform::WriteFileReplacing(PathOf(u"kz37.dat"), "third"));
    EXPECT_EQ(BytesOf(u"kz37.dat"), "third");
    EXPECT_EQ(Entries(), (std::set<std::u16string>{u"kz37.dat", u"other.txt", u"sub"}));
}

TEST_F(TextFileTest, ReadingWhatIsNotAFileFails) {
    fs::create_directory(folder / u"sub");
    std::vector<std::u16string> lines{u"stale"};
    TextEncoding encoding{};
    EXPECT_FALSE(platform::ReadTextLines(PathOf(u"missing.txt"), lines, encoding));
    // On POSIX a folder can be opened for reading, so a successful open alone does not prove that
    // there is a file.
    EXPECT_FALSE(platform::ReadTextLines(PathOf(u"sub"), lines, encoding));
    EXPECT_FALSE(platform::ReadTextLines(u"", lines, encoding));
    // A failed read empties the buffer, so a caller cannot mistake old bytes for the file's.
    std::string bytes = "stale";
    EXPECT_FALSE(platform::ReadFileBytes(PathOf(u"missing.txt"), bytes));
    EXPECT_EQ(bytes, "");
}

// A file bounded in size is read whole up to the bound and not at all beyond it: refused as too
// large, in the system's words, with nothing of it kept.
TEST_F(TextFileTest, ReadFileBytes_ReadsUpToItsBoundAndRefusesALargerFile) {
    // The bound is inclusive: 1000 bytes pass a bound of 1000 and fail one of 999. A bound of 0 is
    // a real limit, not a sign for none.
    const std::string contents(1000, 'x');
    PutBytes(u"kz37.dat", contents);
    fs::create_directory(folder / u"sub");
    const struct {
        const char16_t* name;
        size_t largest;
        platform::ReadResult result;
    } cases[] = {
        {u"kz37.dat", 1000, platform::ReadResult::Read},
        {u"kz37.dat", 999, platform::ReadResult::TooLarge},
        {u"kz37.dat", 0, platform::ReadResult::TooLarge},
        {u"missing.dat", 1000, platform::ReadResult::Failed},
        {u"sub", 1000, platform::ReadResult::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.largest));
        std::string bytes = "stale";
        EXPECT_EQ(platform::ReadFileBytes(PathOf(c.name), c.largest, bytes), c.result);
        // Anything but Read leaves the buffer empty, with no partial contents up to the bound.
        EXPECT_EQ(bytes, c.result == platform::ReadResult::Read ? contents : "");
        if (c.result != platform::ReadResult::Read) {
            EXPECT_FALSE(platform::LastFileError().empty());
        }
    }
    std::string bytes;
    ASSERT_EQ(platform::ReadFileBytes(PathOf(u"kz37.dat"), 999, bytes),
              platform::ReadResult::TooLarge);
    // Kept as a copy to compare with the reason of the next failure.
    const std::u16string tooLarge = platform::LastFileError();
    ASSERT_EQ(platform::ReadFileBytes(PathOf(u"missing.dat"), 999, bytes),
              platform::ReadResult::Failed);
    EXPECT_NE(platform::LastFileError(), tooLarge) << "each failure says its own reason";
}

TEST_F(TextFileTest, FileExistsAndRemoveFile_TakeOnlyRegularFiles) {
    PutBytes(u"寸法.dat", "x");
    fs::create_directory(folder / u"sub");
    EXPECT_TRUE(platform::FileExists(PathOf(u"寸法.dat")));
    EXPECT_FALSE(platform::FileExists(PathOf(u"sub")));
    EXPECT_FALSE(platform::FileExists(PathOf(u"missing")));
    EXPECT_FALSE(platform::FileExists(u""));

    // The folder is empty, so the C library's remove() would delete it on POSIX; RemoveFile has to
    // refuse it.
    EXPECT_FALSE(platform::RemoveFile(PathOf(u"sub")));
    EXPECT_TRUE(fs::is_directory(folder / u"sub"));
    EXPECT_FALSE(platform::RemoveFile(PathOf(u"missing")));
    EXPECT_FALSE(platform::RemoveFile(u""));
    EXPECT_TRUE(platform::RemoveFile(PathOf(u"寸法.dat")));
    EXPECT_FALSE(platform::FileExists(PathOf(u"寸法.dat")));
    // Removing a file that is already gone counts as a failure, not as done.
    EXPECT_FALSE(platform::RemoveFile(PathOf(u"寸法.dat")));
}

TEST_F(TextFileTest, FileExists_FollowsSymbolicLinks) {
    PutBytes(u"target.dat", "x");
    std::error_code error;
    fs::create_symlink(folder / u"target.dat", folder / u"link.dat", error);
    fs::create_directory_symlink(folder, folder / u"folder link", error);
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    EXPECT_TRUE(platform::FileExists(PathOf(u"link.dat")));
    // The link is judged by what it leads to, here a folder.
    EXPECT_FALSE(platform::FileExists(PathOf(u"folder link")));
    // Deletes only the target; the link stays behind and leads nowhere.
    fs::remove(folder / u"target.dat");
    EXPECT_FALSE(platform::FileExists(PathOf(u"link.dat"))) << "a dangling link";
}
