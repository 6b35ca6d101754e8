// Faults on disk: whatever the tool's folder, its two files or the disk refuse, kz38 ends
// normally, the settings file is the old one or a whole new one, and the answer is complete or
// gone.
#include "app/Unit1.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "tests/support/Example.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ToolTexts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

using namespace testsupport;

namespace {

constexpr uid_t kNobody = 65534;
// A run takes milliseconds; one still going after this has hung.
constexpr unsigned kHangSeconds = 60;

const std::string kStatusTexts = ErrorLine(kWorkingStatus) + ErrorLine(kWritingStatus);
const std::string kNoChain = ErrorLine(kNoChainMessage);
const std::string kNoTextType = ErrorLine(kTextTypeMessage);
const std::string kNoPoint = ErrorLine(kKz38MissingPointsMessage);

// What the tool says when `file` could not be written, or read, for the reason of `code` (an
// errno).
std::string Unwritten(const char16_t* file, int code) {
    return ErrorLine(UnwrittenMessage(file, platform::Utf8ToUtf16(std::strerror(code))));
}
std::string Unread(const char16_t* file, int code) {
    return ErrorLine(FileMessage(kUnreadMessage, file, platform::Utf8ToUtf16(std::strerror(code))));
}

// What the tool says when its folder's lock file could not be made for the reason of `code`.
std::string LockUnusable(int code) {
    return ErrorLine(
        LockUnusableMessage(kToolLockFileName, platform::Utf8ToUtf16(std::strerror(code))));
}

// A line the headless kz38 may print on standard error during a run.
bool IsKnownLine(const std::string& line) {
    const std::u16string text = platform::Utf8ToUtf16(line);
    return text == kWorkingStatus || text == kWritingStatus || IsToolMessage(text);
}

bool Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// What lies at a path: nothing, a folder, a file with these bytes, or something else (a pipe),
// which is never opened: reading a pipe would wait for a writer.
struct Entry {
    enum Kind { Absent, Folder, File, Other } kind = Absent;
    std::string bytes;
    bool operator==(const Entry&) const = default;
};

Entry Observe(const fs::path& path) {
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    if (error || status.type() == fs::file_type::not_found) return {};
    if (status.type() == fs::file_type::directory) return {Entry::Folder, {}};
    if (status.type() != fs::file_type::regular) return {Entry::Other, {}};
    return {Entry::File, ReadBytes(path)};
}

// Where the unprivileged user's runs happen: a folder of the system's temporary folder that
// everyone may enter, holding a copy of the binary. The build tree may lie below a folder that only
// its owner can enter (a clone in a private temporary folder), and neither the binary nor a tool
// folder there could be reached. Empty when it could not be made.
const fs::path& NobodyArea() {
    static const struct Area {
        fs::path path;
        Area() {
            std::string pattern = (fs::temp_directory_path() / "kz38-faults.XXXXXX").string();
            if (!mkdtemp(pattern.data())) return;
            std::error_code error;
            fs::copy_file(KZ38_BINARY, fs::path(pattern) / "kz38", error);
            if (error || chmod(pattern.c_str(), 0755) != 0) {
                fs::remove_all(pattern, error);
                return;
            }
            path = pattern;
        }
        ~Area() {
            std::error_code ignored;
            if (!path.empty()) fs::remove_all(path, ignored);
        }
    } area;
    return area.path;
}

std::string BinaryFor(bool asNobody) {
    return asNobody ? (NobodyArea() / "kz38").string() : std::string(KZ38_BINARY);
}

// A tool folder holding the bundled example, under the build tree (whose disk takes immutable
// flags more often than /tmp does) or under `base`; undone whatever a case did to it: immutable
// flags cleared, a mounted disk detached, then removed.
class FaultFolder {
  public:
    explicit FaultFolder(const fs::path& base = KZ38_FAULTS_WORK) {
        static int serial = 0;
        const std::string id = std::to_string(getpid()) + "-" + std::to_string(++serial);
        path = base / ("tool-" + id);
        outputs = base / ("out-" + id);
        fs::create_directories(path);
        fs::create_directories(outputs);
    }
    ~FaultFolder() {
        for (auto it = immutable.rbegin(); it != immutable.rend(); ++it)
            Shell("chattr -i '" + it->string() + "'");
        if (mounted) umount2(path.c_str(), MNT_DETACH);
        std::error_code ignored;
        fs::remove_all(path, ignored);
        fs::remove_all(outputs, ignored);
    }
    FaultFolder(const FaultFolder&) = delete;
    FaultFolder& operator=(const FaultFolder&) = delete;

    void CopyExample() {
        for (const char* name : {"JWC_TEMP.TXT", "kz37.dat"})
            fs::copy_file(ExampleFolder() / name, path / name,
                          fs::copy_options::overwrite_existing);
    }
    fs::path File(const char* name) const { return path / name; }

    // Nothing, not even root, may change it; false where the file system has no such flag.
    bool MakeImmutable(const fs::path& target) {
        if (!Shell("chattr +i '" + target.string() + "'")) return false;
        immutable.push_back(target);
        return true;
    }
    // A small RAM disk in place of the folder; false where mounting is not allowed.
    bool MountSmallDisk(const char* size) {
        const std::string options = std::string("size=") + size;
        if (mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
        mounted = true;
        return true;
    }
    // Fills the disk to the last byte with a file of its own.
    void Fill() {
        const int fd = open((path / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        while (write(fd, block.data(), 1) > 0) {
        }
        close(fd);
    }

    // Names in the folder other than the tool's two files, its lock file and the named extras:
    // leftovers.
    std::vector<std::string> Strays(const std::vector<std::string>& extras = {}) const {
        std::vector<std::string> strays;
        for (const auto& entry : fs::directory_iterator(path)) {
            const std::string name = entry.path().filename().string();
            if (name == "JWC_TEMP.TXT" || name == "kz37.dat" || name == "kz37.lock") continue;
            if (std::find(extras.begin(), extras.end(), name) == extras.end())
                strays.push_back(name);
        }
        return strays;
    }

    fs::path path, outputs;

  private:
    std::vector<fs::path> immutable;
    bool mounted = false;
};

struct Outcome {
    int rawStatus = 0;
    std::string err;
};

// Runs `kz38 --dir FOLDER --ok` with no input; as the unprivileged user nobody when asked, so
// that permission bits apply; with a limit on the size of the files it writes when one is given
// (ulimit -f). A hang ends in SIGALRM and shows as a signal.
Outcome RunKz38(const FaultFolder& folder, bool asNobody, rlim_t fileSizeLimit = 0) {
    const std::string errFile = (folder.outputs / "err").string();
    const std::string dir = folder.path.string();
    std::vector<std::string> args;
    if (asNobody)
        args = {"setpriv", "--reuid=" + std::to_string(kNobody),
                "--regid=" + std::to_string(kNobody), "--clear-groups", "--"};
    for (const std::string& a :
         {BinaryFor(asNobody), std::string("--dir"), dir, std::string("--ok")})
        args.push_back(a);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (fileSizeLimit > 0) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
        }
        alarm(kHangSeconds);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Outcome o;
    waitpid(pid, &o.rawStatus, 0);
    o.err = ReadBytes(errFile);
    return o;
}

// Ended on its own with 0 or 1, without a sanitizer's report, saying only the tool's own texts.
::testing::AssertionResult EndedNormally(const Outcome& o) {
    if (WIFSIGNALED(o.rawStatus))
        return ::testing::AssertionFailure() << "killed by signal " << WTERMSIG(o.rawStatus);
    if (!WIFEXITED(o.rawStatus) || WEXITSTATUS(o.rawStatus) > 1)
        return ::testing::AssertionFailure() << "exit status " << WEXITSTATUS(o.rawStatus) << "\n"
                                             << o.err;
    size_t start = 0;
    while (start < o.err.size()) {
        size_t end = o.err.find('\n', start);
        if (end == std::string::npos) end = o.err.size();
        const std::string line = o.err.substr(start, end - start);
        if (!IsKnownLine(line))
            return ::testing::AssertionFailure() << "unexpected output: " << line;
        start = end + 1;
    }
    return ::testing::AssertionSuccess();
}

// A settings file as the tool writes one: the UTF-8 mark and exactly these lines, each ending in
// CR LF.
::testing::AssertionResult IsSettingsFile(const Entry& entry,
                                          const std::vector<std::u16string>& lines) {
    if (entry.kind != Entry::File) return ::testing::AssertionFailure() << "no settings file";
    if (entry.bytes != SettingsBytes(lines))
        return ::testing::AssertionFailure() << "settings file differs:\n" << entry.bytes;
    return ::testing::AssertionSuccess();
}

bool CanRunAsNobody() {
    return geteuid() == 0 && !NobodyArea().empty() &&
           Shell("setpriv --reuid=" + std::to_string(kNobody) + " --regid=" +
                 std::to_string(kNobody) + " --clear-groups -- test -x '" + BinaryFor(true) + "'");
}

} // namespace

// ---- The real binary ------------------------------------------------------------------------

// What must be left after a run whose answer or settings write the disk refused.
struct DiskFault {
    const char* what; // letters and digits only: it names the test
    // Prepares the folder holding the example; returns why the case cannot be made real here,
    // or an empty text.
    std::string (*prepare)(FaultFolder&);
    bool asNobody;
    int exitCode;
    std::string err;
    std::optional<Entry::Kind> hostKind; // empty: the host's file exactly as it was
    rlim_t fileSizeLimit = 0;            // bytes a file written may hold (0: no limit)
};

void PrintTo(const DiskFault& c, std::ostream* out) {
    *out << c.what;
}

// A file that cannot be written, whichever it is, leaves the settings as they were: the host draws
// nothing, so the chain must not grow.
const DiskFault kDiskFaults[] = {
    // No lock file can be made there: the run refuses before it reads anything.
    {"ToolFolderImmutable",
     [](FaultFolder& f) -> std::string {
         return f.MakeImmutable(f.path) ? "" : "no immutable flag on this file system";
     },
     false, 1, LockUnusable(EPERM), std::nullopt},
    {"ToolFolderNotWritableForTheUser",
     [](FaultFolder& f) -> std::string {
         fs::permissions(f.path, fs::perms(0755));
         return "";
     },
     true, 1, LockUnusable(EACCES), std::nullopt},
    // The answer cannot replace the host's file after the settings were replaced: they go back,
    // and the host's file, which cannot be removed either, stays.
    {"HostFileImmutable",
     [](FaultFolder& f) -> std::string {
         return f.MakeImmutable(f.File("JWC_TEMP.TXT")) ? ""
                                                        : "no immutable flag on this file system";
     },
     false, 1, kStatusTexts + Unwritten(kTempFileName, EPERM), std::nullopt},
    // Before, the host drew while the stored chain stayed old.
    {"SettingsFileImmutable",
     [](FaultFolder& f) -> std::string {
         return f.MakeImmutable(f.File("kz37.dat")) ? "" : "no immutable flag on this file system";
     },
     false, 1, kStatusTexts + Unwritten(kDatFileName, EPERM), std::nullopt},
    // The folder's lock file was made by another user, who alone may write it and the folder:
    // the lock is taken on it all the same.
    {"SettingsFileUnreadableForTheUser",
     [](FaultFolder& f) -> std::string {
         fs::permissions(f.File("kz37.dat"), fs::perms::none);
         WriteBytes(f.File("kz37.lock"), "");
         fs::permissions(f.File("kz37.lock"), fs::perms(0644));
         return "";
     },
     true, 1, Unread(kDatFileName, EACCES), std::nullopt},
    {"FolderNamedAsTheSettingsFile",
     [](FaultFolder& f) -> std::string {
         fs::remove(f.File("kz37.dat"));
         fs::create_directory(f.File("kz37.dat"));
         return "";
     },
     false, 1, kNoChain, std::nullopt},
    {"PipeNamedAsTheSettingsFile",
     [](FaultFolder& f) -> std::string {
         fs::remove(f.File("kz37.dat"));
         return mkfifo(f.File("kz37.dat").c_str(), 0644) == 0 ? "" : "no pipes here";
     },
     false, 1, kNoChain, std::nullopt},
    // Nothing read from the host: no picked point, and no dimension to the origin.
    {"FolderNamedAsTheHostFile",
     [](FaultFolder& f) -> std::string {
         fs::remove(f.File("JWC_TEMP.TXT"));
         fs::create_directory(f.File("JWC_TEMP.TXT"));
         return "";
     },
     false, 1, kNoPoint, Entry::Folder},
    {"PipeNamedAsTheHostFile",
     [](FaultFolder& f) -> std::string {
         fs::remove(f.File("JWC_TEMP.TXT"));
         return mkfifo(f.File("JWC_TEMP.TXT").c_str(), 0644) == 0 ? "" : "no pipes here";
     },
     false, 1, kNoPoint, std::nullopt},
    // No room for the new settings: the answer is not even tried.
    {"FullDisk",
     [](FaultFolder& f) -> std::string {
         if (!f.MountSmallDisk("64k")) return "cannot mount a small disk here";
         f.CopyExample();
         f.Fill();
         return "";
     },
     false, 1, kStatusTexts + Unwritten(kChainsFileName, ENOSPC), std::nullopt},
    // A write over the limit fails like one to a full disk, instead of a signal ending the run: a
    // settings file with a long prefix is larger than the limit, which the messages are not.
    {"FileSizeLimit",
     [](FaultFolder& f) -> std::string {
         // Prefix and suffix as long as their fields take, in characters of three bytes.
         auto lines = ExampleSettingsLines();
         lines[8] = lines[9] = std::u16string(32, u'寸');
         WriteBytes(f.File("kz37.dat"), SettingsBytes(lines));
         return "";
     },
     false, 1, kStatusTexts + Unwritten(kDatFileName, EFBIG), std::nullopt, 300},
};

class DiskFaults : public ::testing::TestWithParam<DiskFault> {};

TEST_P(DiskFaults, TheBinaryEndsNormallyAndKeepsItsFilesWhole) {
    const DiskFault& c = GetParam();
    if (c.asNobody && !CanRunAsNobody()) GTEST_SKIP() << "cannot run as an unprivileged user";
    FaultFolder folder(c.asNobody ? NobodyArea() : fs::path(KZ38_FAULTS_WORK));
    folder.CopyExample();
    const std::string unreal = c.prepare(folder);
    if (!unreal.empty()) GTEST_SKIP() << unreal;
    const Entry hostBefore = Observe(folder.File("JWC_TEMP.TXT"));
    const Entry settingsBefore = Observe(folder.File("kz37.dat"));
    const Outcome o = RunKz38(folder, c.asNobody, c.fileSizeLimit);
    ASSERT_TRUE(EndedNormally(o));
    EXPECT_EQ(WEXITSTATUS(o.rawStatus), c.exitCode);
    EXPECT_EQ(o.err, c.err);

    const Entry host = Observe(folder.File("JWC_TEMP.TXT"));
    if (c.hostKind) {
        EXPECT_EQ(host.kind, *c.hostKind);
    } else {
        EXPECT_EQ(host, hostBefore) << "the host's file changed";
    }
    EXPECT_EQ(Observe(folder.File("kz37.dat")), settingsBefore) << "the settings changed";
    EXPECT_EQ(folder.Strays({"filler"}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskFaults, ::testing::ValuesIn(kDiskFaults),
                         [](const ::testing::TestParamInfo<DiskFault>& info) {
                             return std::string(info.param.what);
                         });

// The binary after every fault above still draws once the disk lets it: the second run after a
// refused write finds the chain as it was and extends it.
TEST(Faults, AfterAnImmutableFolderTheNextRunExtendsTheChain) {
    FaultFolder folder;
    folder.CopyExample();
    if (!folder.MakeImmutable(folder.path)) GTEST_SKIP() << "no immutable flag on this file system";
    const Entry hostBefore = Observe(folder.File("JWC_TEMP.TXT"));
    const Outcome refused = RunKz38(folder, false);
    ASSERT_TRUE(EndedNormally(refused));
    EXPECT_EQ(WEXITSTATUS(refused.rawStatus), 1);
    EXPECT_EQ(Observe(folder.File("JWC_TEMP.TXT")), hostBefore);
    Shell("chattr -i '" + folder.path.string() + "'");

    const Outcome drawn = RunKz38(folder, false);
    ASSERT_TRUE(EndedNormally(drawn));
    EXPECT_EQ(WEXITSTATUS(drawn.rawStatus), 0);
    EXPECT_TRUE(IsSettingsFile(Observe(folder.File("kz37.dat")), ExampleExtendedSettingsLines()));
}

// ---- The dialog in memory --------------------------------------------------------------------

namespace {

// Replaces the first `from` in the folder's host file by `to`; returns the new file's bytes.
std::string ReplaceInHostFile(FaultFolder& folder, std::string_view from, std::string_view to) {
    std::string host = ReadBytes(folder.File("JWC_TEMP.TXT"));
    const size_t at = host.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) host.replace(at, from.size(), to);
    WriteBytes(folder.File("JWC_TEMP.TXT"), host);
    return host;
}

// Shows the dialog on the folder, lets `press` set inputs and press a button, closes it as the
// front end would, and tells whether the answer was written.
bool RunDialog(FaultFolder& folder, RecordingHost& screen,
               const std::function<void(TForm1&)>& press) {
    platform::SetExecutableFolder(folder.path.u16string());
    bool answerWritten = false;
    {
        TForm1 form(screen);
        form.FormShow();
        EXPECT_FALSE(screen.CloseRequested);
        press(form);
        EXPECT_TRUE(screen.CloseRequested);
        form.FormClose();
        answerWritten = form.AnswerWritten;
    }
    platform::SetExecutableFolder(u"");
    return answerWritten;
}

} // namespace

// ---- On a disk that fails every write --------------------------------------------------------

struct InjectedFault {
    const char* what;
    const char* pickedLine; // replaces the example's "hp1" line
    bool ok;                // OK, or Cancel
    std::vector<std::u16string> boxes;
};

// The chains, kept per drawing (the example's drawing is saved), and the settings are written
// before the answer, so a disk that takes nothing stops a drawn run before its answer: the host
// finds its own file, and the user is told what could not be written.
TEST(Faults, AFailingDiskLeavesBothFilesAsTheyWere) {
    auto unwrittenBox = [](const char16_t* file) {
        const std::u16string line = platform::Utf8ToUtf16(Unwritten(file, EIO));
        return line.substr(0, line.size() - 1);
    };
    const std::u16string chainsUnwritten = unwrittenBox(kChainsFileName);
    const std::u16string settingsUnwritten = unwrittenBox(kDatFileName);
    const InjectedFault cases[] = {
        {"drawn above the chain", "hp1 0 2500", true, {chainsUnwritten}},
        {"drawn below the chain", "hp1 0 -800", true, {chainsUnwritten}},
        {"refused inside the chain", "hp1 0 500", true, {kInsideMessage, settingsUnwritten}},
        {"cancelled", "hp1 0 2500", false, {}},
    };
    for (const InjectedFault& c : cases) {
        SCOPED_TRACE(c.what);
        FaultFolder folder;
        folder.CopyExample();
        ReplaceInHostFile(folder, "hp1 0 2500", c.pickedLine);
        const Entry hostBefore = Observe(folder.File("JWC_TEMP.TXT"));
        const Entry settingsBefore = Observe(folder.File("kz37.dat"));

        RecordingHost screen;
        const bool answerWritten = RunDialog(folder, screen, [&c](TForm1& form) {
            platform::SetWriteFailureForTest(true);
            if (c.ok)
                form.Button1Click();
            else
                form.Button2Click();
        });
        platform::SetWriteFailureForTest(false);

        EXPECT_FALSE(answerWritten);
        EXPECT_EQ(screen.Boxes(), c.boxes);
        EXPECT_EQ(Observe(folder.File("JWC_TEMP.TXT")), hostBefore);
        EXPECT_EQ(Observe(folder.File("kz37.dat")), settingsBefore);
        EXPECT_FALSE(fs::exists(folder.File("kz37chains.dat")));
        EXPECT_EQ(folder.Strays(), std::vector<std::string>{});
    }
}

// ---- Inputs so large that the drawing overflows ---------------------------------------------

struct Overflow {
    const char* what;
    const char* hostFrom; // a line of the example's host file, and what replaces it
    const char* hostTo;
    const char* settingsScale; // the settings' scale line (23)
    const char16_t* control;   // an edit and its text, typed before OK
    const char16_t* text;
};

// Every number reaches the file finite (an infinity would be written as 0), so an overflowed
// coordinate would draw somewhere plausible and wrong: the run answers nothing instead, says why,
// and the chain stays as it was.
TEST(Faults, AnOverflowingDrawingAnswersNothingAndKeepsTheChain) {
    const Overflow cases[] = {
        {"a gap of 1e308 paper mm", "hp1 0 2500", "hp1 0 2500", "100", u"Edit5", u"1e308"},
        {"a reverse overshoot of 1e308 paper mm", "hp1 0 2500", "hp1 0 1001", "100", u"Edit9",
         u"1e308"},
        {"a gap of 1e300 paper mm at the largest scale", "hs 100 ", "hs 1e10 ", "1e10", u"Edit5",
         u"1e300"},
    };
    for (const Overflow& c : cases) {
        SCOPED_TRACE(c.what);
        FaultFolder folder;
        folder.CopyExample();
        const std::string host = ReplaceInHostFile(folder, c.hostFrom, c.hostTo);
        auto settingsLines = ExampleSettingsLines();
        settingsLines[23] = platform::Utf8ToUtf16(c.settingsScale);
        WriteBytes(folder.File("kz37.dat"), SettingsBytes(settingsLines));

        RecordingHost screen;
        const bool answerWritten = RunDialog(folder, screen, [&c](TForm1& form) {
            for (platform::TEdit* edit : {&form.Edit5, &form.Edit7, &form.Edit9})
                if (edit->Name == c.control) edit->Text = c.text;
            form.Button1Click();
        });

        EXPECT_FALSE(answerWritten);
        EXPECT_EQ(screen.Boxes(), std::vector<std::u16string>{kOverflowMessage});
        EXPECT_EQ(ReadBytes(folder.File("JWC_TEMP.TXT")), host);
        std::vector<std::u16string> saved;
        platform::TextEncoding encoding{};
        ASSERT_TRUE(platform::ReadTextLines(folder.File("kz37.dat").u16string(), saved, encoding));
        ASSERT_EQ(saved.size(), 31u);
        for (size_t line = 25; line < 31; ++line) EXPECT_EQ(saved[line], settingsLines[line]);
    }
}
