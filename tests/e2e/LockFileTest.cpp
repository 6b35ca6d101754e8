// kz37.lock that cannot keep runs apart: something other than a plain file under its name, a file
// the user may not open, or a system that takes no locks. Both headless tools refuse before
// reading anything, name the lock file with the system's reason, and leave both files as they
// were; nothing is made where a link of that name points.
#include "tests/support/Example.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"
#include "tests/support/ToolTexts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using namespace testsupport;

namespace fs = std::filesystem;

namespace {

// What a case leaves round the tool folder for the run.
struct Scene {
    const ToolFolder& tool;
    const ToolFolder& elsewhere; // a folder beside it, where a link may point
};

struct BadLock {
    const char* what; // letters and digits only: it names the test
    // Puts the bad lock in place; returns why it cannot be made real here, or an empty text.
    std::string (*prepare)(const Scene&);
    int reason;                 // the errno whose words the message gives
    const char* environment;    // variables set for the run, each followed by a blank
    const char* mustStayAbsent; // a name in `elsewhere` that the run must not make, or null
};

void PrintTo(const BadLock& c, std::ostream* out) {
    *out << c.what;
}

const BadLock kBadLocks[] = {
    {"Folder",
     [](const Scene& s) -> std::string {
         fs::create_directory(s.tool.File("kz37.lock"));
         return "";
     },
     EISDIR, "", nullptr},
    // Opening a pipe for writing would wait for a reader that never comes.
    {"Pipe",
     [](const Scene& s) -> std::string {
         return mkfifo(s.tool.File("kz37.lock").c_str(), 0644) == 0 ? "" : "no pipes here";
     },
     ENOTSUP, "", nullptr},
    // Another folder's lock keeps nothing apart here, and the file it names is not ours to use.
    {"LinkToAFileElsewhere",
     [](const Scene& s) -> std::string {
         WriteBytes(s.elsewhere.File("other.lock"), "");
         fs::create_symlink(s.elsewhere.File("other.lock"), s.tool.File("kz37.lock"));
         return "";
     },
     ELOOP, "", nullptr},
    // Following it would make a file wherever the link points.
    {"DanglingLink",
     [](const Scene& s) -> std::string {
         fs::create_symlink(s.elsewhere.File("made.lock"), s.tool.File("kz37.lock"));
         return "";
     },
     ELOOP, "", "made.lock"},
    // Root opens any file whatever its mode: only another user meets the refusal.
    {"FileNobodyMayOpen",
     [](const Scene& s) -> std::string {
         if (geteuid() == 0) return "root may open a file of any mode";
         WriteBytes(s.tool.File("kz37.lock"), "");
         fs::permissions(s.tool.File("kz37.lock"), fs::perms::none);
         return "";
     },
     EACCES, "", nullptr},
    // The sanitizers' runtime wants to be loaded first; this library is, and is harmless to it.
    {"SystemTakesNoLocks", [](const Scene&) -> std::string { return ""; }, ENOLCK,
     "LD_PRELOAD='" KZ38_NO_LOCKS_SHIM "' ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" ",
     nullptr},
};

struct Tool {
    const char* name;
    const char* binary;
    fs::path example;
};

class BadLockFile : public ::testing::TestWithParam<BadLock> {};

TEST_P(BadLockFile, EachToolRefusesNamingTheLockAndLeavesBothFiles) {
    const BadLock& c = GetParam();
    for (const Tool& tool : {Tool{"kz38", KZ38_BINARY, ExampleFolder()},
                             Tool{"kz37", KZ37_BINARY, Kz37ExampleFolder()}}) {
        SCOPED_TRACE(tool.name);
        ToolFolder folder, elsewhere, outputs;
        // kz37 on kz38's settings: both tools then have both files to keep.
        fs::copy_file(tool.example / "JWC_TEMP.TXT", folder.File("JWC_TEMP.TXT"));
        fs::copy_file(ExampleFolder() / "kz37.dat", folder.File("kz37.dat"));
        const std::string unreal = c.prepare({folder, elsewhere});
        if (!unreal.empty()) GTEST_SKIP() << unreal;
        const std::string host = ReadBytes(folder.File("JWC_TEMP.TXT"));
        const std::string settings = ReadBytes(folder.File("kz37.dat"));

        // Through env, which takes the case's variables before the program.
        const Outcome o = RunProgram("/usr/bin/env",
                                     std::string(c.environment) + "'" + tool.binary + "' --dir '" +
                                         folder.path.string() + "' --ok",
                                     outputs);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, ErrorLine(LockUnusableMessage(
                             u"kz37.lock", platform::Utf8ToUtf16(std::strerror(c.reason)))));
        EXPECT_EQ(ReadBytes(folder.File("JWC_TEMP.TXT")), host);
        EXPECT_EQ(ReadBytes(folder.File("kz37.dat")), settings);
        if (c.mustStayAbsent) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere.File(c.mustStayAbsent))))
                << "a file was made where the link points";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LockFile, BadLockFile, ::testing::ValuesIn(kBadLocks),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
