// What the replacing write keeps on Windows: the replaced file's attributes (hidden, system,
// archive) and, where the system can make them, symbolic links and the files they name. The
// clean-up of killed runs' leftovers removes their files and nothing a link leads to.
#include "platform/TextFile.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

DWORD AttributesOf(const fs::path& path) {
    return GetFileAttributesW(path.wstring().c_str());
}

struct AttributeCase {
    const char* name;
    DWORD attributes;
};

class WriteKeepsAttributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(WriteKeepsAttributes, ReplacedFileTakesTheOldFilesAttributes) {
    constexpr DWORD kCompared = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    testsupport::ToolFolder folder;
    const fs::path settings = folder.File("kz37.dat");
    WriteBytes(settings, "old\r\n");
    if (!SetFileAttributesW(settings.wstring().c_str(), GetParam().attributes) ||
        (AttributesOf(settings) & kCompared) != (GetParam().attributes & kCompared))
        GTEST_SKIP() << "this file system does not keep these attributes";
    ASSERT_TRUE(platform::WriteFileReplacing(settings.u16string(), "new\r\n"));
    EXPECT_EQ(ReadBytes(settings), "new\r\n");
    EXPECT_EQ(AttributesOf(settings) & kCompared, GetParam().attributes & kCompared);
    EXPECT_EQ(Names(folder.path), std::set<std::string>{"kz37.dat"});
}

INSTANTIATE_TEST_SUITE_P(Attributes, WriteKeepsAttributes,
                         ::testing::Values(AttributeCase{"Hidden", FILE_ATTRIBUTE_HIDDEN},
                                           AttributeCase{"HiddenSystem", FILE_ATTRIBUTE_HIDDEN |
                                                                             FILE_ATTRIBUTE_SYSTEM},
                                           AttributeCase{"Normal", FILE_ATTRIBUTE_NORMAL}),
                         [](const auto& info) { return std::string(info.param.name); });

// Links need a privilege or developer mode on Windows and cannot be made under Wine at all.
TEST(WriteThroughLinksOnWindows, LinkStaysALinkAndTheTargetTakesTheBytes) {
    testsupport::ToolFolder root;
    fs::create_directory(root.path / "tool");
    fs::create_directory(root.path / "shared");
    const fs::path target = root.path / "shared" / "kz37.dat";
    const fs::path link = root.path / "tool" / "kz37.dat";
    WriteBytes(target, "old\r\n");
    if (!CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP() << "no symbolic links here";
    // Wine answers the call but makes no link that Windows programs see as one.
    if (!fs::is_symlink(link) || ReadBytes(link) != "old\r\n")
        GTEST_SKIP() << "no real symbolic links here";
    ASSERT_TRUE(platform::WriteFileReplacing(link.u16string(), "new\r\n"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "new\r\n");
    EXPECT_EQ(Names(root.path / "tool"), std::set<std::string>{"kz37.dat"});
    EXPECT_EQ(Names(root.path / "shared"), std::set<std::string>{"kz37.dat"});
}

// A process of cmd.exe, held suspended until it is ended; its number, 0 when none could start.
struct ChildProcess {
    PROCESS_INFORMATION info{};
    ChildProcess() {
        wchar_t system[MAX_PATH] = {};
        GetSystemDirectoryW(system, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(system) + L"\\cmd.exe\" /c exit 0";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                            nullptr, nullptr, &startup, &info))
            info = {};
    }
    ~ChildProcess() { End(); }
    void End() {
        if (!info.hProcess) return;
        TerminateProcess(info.hProcess, 0);
        WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        info.hProcess = nullptr;
    }
};

// What a killed run left beside the files it wrote goes; a running process's file and every other
// name stay.
TEST(StaleTemporaryFiles, FilesOfEndedProcessesAreRemoved) {
    ChildProcess running, ended;
    if (!running.info.dwProcessId || !ended.info.dwProcessId) GTEST_SKIP() << "no cmd.exe here";
    const std::string endedNumber = std::to_string(ended.info.dwProcessId);
    ended.End();
    const std::string runningNumber = std::to_string(running.info.dwProcessId);
    const std::string self = std::to_string(GetCurrentProcessId());
    testsupport::ToolFolder folder;
    const std::set<std::string> kept = {
        "~kz38-" + runningNumber + "-2.tmp", "JWC_TEMP.TXT",
        "x~kz38-" + endedNumber + "-1.tmp",  "~kz38-" + endedNumber + ".tmp",
        "~kz38-" + endedNumber + "-1x.tmp",  ".kz38-" + endedNumber + "-1.tmp",
    };
    for (const std::string& name : kept) WriteBytes(folder.File(name.c_str()), "kept");
    for (const std::string& name : {"~kz38-" + endedNumber + "-1.tmp", "~kz38-" + self + "-3.tmp"})
        WriteBytes(folder.File(name.c_str()), "stale");

    platform::RemoveStaleTemporaryFiles(
        {folder.Dir() + u"kz37.dat", folder.Dir() + u"JWC_TEMP.TXT"});

    EXPECT_EQ(Names(folder.path), kept);
}

// Symbolic links for a test, made where the system makes them. Windows makes them through
// CreateSymbolicLinkW (with the privilege or developer mode). Wine 8 answers that call with success
// and makes nothing; there the links are made on the Linux side, by its /bin/sh, which Wine starts
// like any program. Wine shows such a link as what it leads to: a link to a file as a plain file
// (by a handle opened on the link itself too), a link to a folder as a folder (only its entry in a
// listing is marked as a reparse point), a dangling link not at all.
class TestLinks {
  public:
    enum class Made { None, ByWindows, ByLinux };
    struct Link {
        std::string at;     // relative to the root folder, with "/"
        std::string target; // relative to the link's folder, with "/"
        bool toFolder;
    };

    explicit TestLinks(const fs::path& root) : root(root) {}
    // The links go by the side that made them: Wine cannot see a dangling one, and deleting a link
    // to a file through Wine deletes the file.
    ~TestLinks() {
        std::string command = "rm -f";
        for (const Link& link : links) {
            const fs::path at = root / link.at;
            if (made == Made::ByWindows && link.toFolder) RemoveDirectoryW(at.wstring().c_str());
            if (made == Made::ByWindows && !link.toFolder) DeleteFileW(at.wstring().c_str());
            command += " '" + link.at + "'";
        }
        if (made == Made::ByLinux) OnLinuxSide(command);
    }
    TestLinks(const TestLinks&) = delete;
    TestLinks& operator=(const TestLinks&) = delete;

    Made MakeAll(const std::vector<Link>& wanted) {
        links = wanted;
        made = MadeByWindows() ? Made::ByWindows : MadeByLinux() ? Made::ByLinux : Made::None;
        return made;
    }

    // What lies in the folder (relative to the root): each name with "l" for a link, "d" for a
    // folder, "f" for a file, as the side that made the links sees them (Wine hides what they are).
    std::set<std::string> Entries(const std::string& folder) const {
        std::set<std::string> entries;
        if (made == Made::ByLinux) {
            if (!OnLinuxSide("find '" + folder +
                             "' -mindepth 1 -maxdepth 1 -printf '%f %y\\n' > entries"))
                return entries;
            std::istringstream lines(ReadBytes(root / "entries"));
            for (std::string line; std::getline(lines, line);) entries.insert(line);
            fs::remove(root / "entries");
            return entries;
        }
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW((root / folder / "*").wstring().c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return entries;
        do {
            const std::string name = fs::path(found.cFileName).string();
            if (name == "." || name == "..") continue;
            const DWORD attributes = found.dwFileAttributes;
            entries.insert(name + (attributes & FILE_ATTRIBUTE_REPARSE_POINT ? " l"
                                   : attributes & FILE_ATTRIBUTE_DIRECTORY   ? " d"
                                                                             : " f"));
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return entries;
    }

  private:
    bool MadeByWindows() const {
        if (links.empty()) return false;
        for (const Link& link : links) {
            const fs::path at = root / link.at;
            const DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE |
                                (link.toFolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
            if (!CreateSymbolicLinkW(at.wstring().c_str(),
                                     fs::path(link.target).make_preferred().wstring().c_str(),
                                     flags))
                return false;
            const DWORD attributes = GetFileAttributesW(at.wstring().c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES ||
                !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                return false;
        }
        return true;
    }

    bool MadeByLinux() const {
        std::string command = "true";
        for (const Link& link : links)
            command += " && ln -s '" + link.target + "' '" + link.at + "'";
        return !links.empty() && OnLinuxSide(command);
    }

    // Runs the shell command on the Linux side of Wine in the root folder, and waits until it has
    // ended: Wine hands back no process to wait for, so the command ends by making a file, and
    // this side waits for the folder to change until that file is there. False where there is no
    // Linux side (Windows itself) or the command never ended.
    bool OnLinuxSide(const std::string& command) const {
        const fs::path ended = root / "ended";
        const HANDLE change = FindFirstChangeNotificationW(root.wstring().c_str(), FALSE,
                                                           FILE_NOTIFY_CHANGE_FILE_NAME);
        if (change == INVALID_HANDLE_VALUE) return false;
        std::wstring line = L"/bin/sh -c \"" + fs::path(command + "; : > ended").wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        bool running = CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, root.wstring().c_str(), &startup, &process);
        if (process.hThread) CloseHandle(process.hThread);
        if (process.hProcess) CloseHandle(process.hProcess);
        // A bound only so that a Wine without change notifications fails instead of hanging.
        constexpr DWORD kLongestWait = 60000;
        while (running && !fs::exists(ended))
            running = WaitForSingleObject(change, kLongestWait) == WAIT_OBJECT_0 &&
                      FindNextChangeNotification(change);
        FindCloseChangeNotification(change);
        std::error_code ignored;
        fs::remove(ended, ignored);
        return running;
    }

    fs::path root;
    std::vector<Link> links;
    Made made = Made::None;
};

// Only a regular file under a killed run's temporary name is a leftover: a link under such a name
// (to a file, to a folder, or to nothing) and a folder stay, and so does whatever a link leads to.
// Under Wine a link to a file looks like a plain file, and deleting it deletes what it leads to.
TEST(StaleTemporaryFiles, NamesThatAreNoFileOfOursStay) {
    struct Case {
        const char* what;
        char made;          // what lies under the name: 'f' a file, 'l' a link, 'd' a folder
        const char* target; // where a link leads, from the tool folder
        bool toFolder;
        bool removed;
    };
    const Case cases[] = {
        {"a killed run's file", 'f', "", false, true},
        {"a link to a file elsewhere", 'l', "../shared/drawing.jww", false, false},
        {"a link to a folder", 'l', "../shared/drawings", true, false},
        {"a folder", 'd', "", false, false},
        {"a dangling link", 'l', "../shared/gone.jww", false, false},
    };
    testsupport::ToolFolder root;
    for (const char* folder : {"tool", "shared", "shared/drawings"})
        fs::create_directory(root.path / folder);
    WriteBytes(root.path / "shared" / "drawing.jww", "drawing");
    WriteBytes(root.path / "shared" / "drawings" / "inside.jww", "inside");
    // This process's number stands for a killed run's: no write of its own is under way.
    const auto staleName = [](size_t serial) {
        return "~kz38-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial) +
               ".tmp";
    };
    std::vector<TestLinks::Link> wanted;
    std::set<std::string> all, kept;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const fs::path at = root.path / "tool" / staleName(i);
        if (c.made == 'f') WriteBytes(at, "stale");
        if (c.made == 'd') fs::create_directory(at);
        if (c.made == 'l') wanted.push_back({"tool/" + staleName(i), c.target, c.toFolder});
        all.insert(staleName(i) + " " + c.made);
        if (!c.removed) kept.insert(staleName(i) + " " + c.made);
    }
    TestLinks links(root.path);
    if (links.MakeAll(wanted) == TestLinks::Made::None) GTEST_SKIP() << "no symbolic links here";
    ASSERT_EQ(links.Entries("tool"), all);

    platform::RemoveStaleTemporaryFiles({(root.path / "tool" / "kz37.dat").u16string(),
                                         (root.path / "tool" / "JWC_TEMP.TXT").u16string()});

    EXPECT_EQ(links.Entries("tool"), kept);
    EXPECT_EQ(links.Entries("shared"), (std::set<std::string>{"drawing.jww f", "drawings d"}));
    EXPECT_EQ(ReadBytes(root.path / "shared" / "drawing.jww"), "drawing");
    EXPECT_EQ(ReadBytes(root.path / "shared" / "drawings" / "inside.jww"), "inside");
}

} // namespace
