// What the replacing write keeps on Windows: the replaced file's attributes (hidden, system,
// archive) and, where the system can make them, symbolic links and the files they name.
#include "platform/TextFile.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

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

} // namespace
