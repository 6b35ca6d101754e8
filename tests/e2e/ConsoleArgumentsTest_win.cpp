// kz38-console.exe started by CreateProcessW, as a Windows shell or script starts it: options
// holding Japanese and characters no ANSI code page has reach the answer and kz37.dat intact, and a
// line break in one is refused there too.
#include "tests/e2e/ConsoleRun_win.h"
#include "tests/support/Example.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace testsupport;
using e2e::Outcome;
using e2e::RunConsole;

namespace {

// The value text of the answer's one text command, after its opening quote.
std::u16string ValueText(const std::vector<std::u16string>& answer) {
    for (const std::u16string& line : answer)
        if (line.rfind(u"cs ", 0) == 0) return line.substr(line.find(u'"') + 1);
    return u"(no text command)";
}

struct ArgumentCase {
    const char* name; // letters and digits only: it names the test
    bool ansiHost;    // the host's file without a mark, in the ANSI code page; else UTF-8
    std::vector<std::wstring> args;
    const char16_t* prefix; // what kz37.dat then holds on its prefix and suffix lines
    const char16_t* suffix;
    const char16_t* text; // the answer's value text; null: a usage error, nothing written
};

void PrintTo(const ArgumentCase& c, std::ostream* out) {
    *out << c.name;
}

const ArgumentCase kCases[] = {
    // What the host's own machines have: kanji and full-width brackets of code page 932.
    {"KanjiOfTheAnsiCodePage",
     true,
     {L"--ok", L"--prefix=約", L"--suffix=（参考）"},
     u"約",
     u"（参考）",
     u"約1500（参考）"},
    // A diameter sign, a Latin letter with an accent and a kanji beyond the BMP: code page 932
    // lacks all three, so only a UTF-16 command line brings them through.
    {"CharactersNoAnsiCodePageHolds",
     false,
     {L"--ok", L"--prefix=⌀", L"--suffix=é𠮷"},
     u"⌀",
     u"é𠮷",
     u"⌀1500é𠮷"},
    // One argument with blanks inside its quotes.
    {"QuotedWithBlanks",
     false,
     {L"--ok", L"--Edit2=L = 約 ", L"--Edit3= mm"},
     u"L = 約 ",
     u" mm",
     u"L = 約 1500 mm"},
    {"LineBreakInAValue", false, {L"--ok", L"--prefix=約\nb"}, nullptr, nullptr, nullptr},
};

class ConsoleArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ConsoleArguments, ReachTheAnswerAndTheSettingsIntact) {
    const ArgumentCase& c = GetParam();
    if (c.ansiHost && GetACP() != 932)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
    ToolFolder folder, outputs;
    const std::vector<std::u16string> hostLines = FileLines(ExampleFolder() / "JWC_TEMP.TXT");
    ASSERT_FALSE(hostLines.empty());
    WriteBytes(folder.File("JWC_TEMP.TXT"), platform::EncodeTextLines(hostLines, !c.ansiHost));
    WriteBytes(folder.File("kz37.dat"), SettingsBytes(ExampleSettingsLines()));
    const std::string host = ReadBytes(folder.File("JWC_TEMP.TXT"));
    const std::string settings = ReadBytes(folder.File("kz37.dat"));

    const Outcome o = RunConsole(folder, outputs, c.args);

    if (!c.text) {
        EXPECT_EQ(o.status, 2u);
        EXPECT_EQ(o.err.rfind("kz38: --prefix holds a line break or NUL", 0), 0u) << o.err;
        EXPECT_EQ(ReadBytes(folder.File("JWC_TEMP.TXT")), host);
        EXPECT_EQ(ReadBytes(folder.File("kz37.dat")), settings);
        return;
    }
    EXPECT_EQ(o.status, 0u) << o.err;
    EXPECT_EQ(ValueText(FileLines(folder.File("JWC_TEMP.TXT"))), c.text);
    const std::vector<std::u16string> saved = FileLines(folder.File("kz37.dat"));
    ASSERT_EQ(saved.size(), 31u);
    EXPECT_EQ(saved[8], c.prefix);
    EXPECT_EQ(saved[9], c.suffix);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleArguments, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ArgumentCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
