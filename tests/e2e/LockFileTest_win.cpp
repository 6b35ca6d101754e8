// kz37.lock that cannot keep runs apart, on Windows: a folder or a symbolic link under its name.
// Both headless tools refuse before reading anything, name the lock file with the system's
// reason and leave both files as they were; nothing is made where a link of that name points.
#include "tests/e2e/ConsoleRun_win.h"
#include "tests/support/Example.h"
#include "tests/support/Files.h"
#include "tests/support/ToolTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace testsupport;

namespace fs = std::filesystem;

namespace {

struct BadLock {
    const char* what; // letters and digits only: it names the test
    // Puts the bad lock into `tool`, a link pointing into `elsewhere`; false when this system
    // cannot make it.
    bool (*prepare)(const ToolFolder& tool, const ToolFolder& elsewhere);
    const char* mustStayAbsent; // a name in `elsewhere` that the run must not make, or null
};

void PrintTo(const BadLock& c, std::ostream* out) {
    *out << c.what;
}

// A symbolic link made and seen as one. Wine (8.0) makes none: it reports success and leaves
// nothing, and shows a link made from outside as the file it names.
bool Link(const fs::path& target, const fs::path& link) {
    std::error_code error;
    fs::create_symlink(target, link, error);
    return !error && fs::is_symlink(fs::symlink_status(link, error));
}

const BadLock kBadLocks[] = {
    {"Folder",
     [](const ToolFolder& tool, const ToolFolder&) {
         return fs::create_directory(tool.File("kz37.lock"));
     },
     nullptr},
    {"LinkToAFileElsewhere",
     [](const ToolFolder& tool, const ToolFolder& elsewhere) {
         WriteBytes(elsewhere.File("other.lock"), "");
         return Link(elsewhere.File("other.lock"), tool.File("kz37.lock"));
     },
     nullptr},
    {"DanglingLink",
     [](const ToolFolder& tool, const ToolFolder& elsewhere) {
         return Link(elsewhere.File("made.lock"), tool.File("kz37.lock"));
     },
     "made.lock"},
};

// The refusal as standard error shows it, with any reason in its brackets.
bool IsLockRefusal(std::string said) {
    if (said.ends_with("\r\n")) said.erase(said.size() - 2, 1);
    const std::string message = ErrorLine(LockUnusableMessage(u"kz37.lock", u"{reason}"));
    const size_t reason = message.find("{reason}");
    const std::string start = message.substr(0, reason), end = message.substr(reason + 8);
    return said.size() > start.size() + end.size() && said.starts_with(start) &&
           said.ends_with(end);
}

class BadLockFile : public ::testing::TestWithParam<BadLock> {};

TEST_P(BadLockFile, EachToolRefusesNamingTheLockAndLeavesBothFiles) {
    const BadLock& c = GetParam();
    for (const auto& [name, example] : {std::pair{L"kz38-console.exe", ExampleFolder()},
                                        std::pair{L"kz37-console.exe", Kz37ExampleFolder()}}) {
        SCOPED_TRACE(fs::path(name).string());
        ToolFolder folder, elsewhere, outputs;
        fs::copy_file(example / "JWC_TEMP.TXT", folder.File("JWC_TEMP.TXT"));
        fs::copy_file(ExampleFolder() / "kz37.dat", folder.File("kz37.dat"));
        if (!c.prepare(folder, elsewhere)) GTEST_SKIP() << "this system makes no symbolic links";
        const std::string host = ReadBytes(folder.File("JWC_TEMP.TXT"));
        const std::string settings = ReadBytes(folder.File("kz37.dat"));

        const e2e::Outcome o = e2e::RunConsole(folder, outputs, {L"--ok"}, name);

        EXPECT_EQ(o.status, 1u);
        EXPECT_TRUE(IsLockRefusal(o.err)) << o.err;
        EXPECT_EQ(ReadBytes(folder.File("JWC_TEMP.TXT")), host);
        EXPECT_EQ(ReadBytes(folder.File("kz37.dat")), settings);
        if (c.mustStayAbsent) {
            EXPECT_FALSE(fs::exists(elsewhere.File(c.mustStayAbsent)))
                << "a file was made where the link points";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LockFile, BadLockFile, ::testing::ValuesIn(kBadLocks),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
