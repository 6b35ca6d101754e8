// What the replacing write keeps on POSIX: a symbolic link stays a link and the file it names
// takes the new bytes, with the permission bits it had; nothing temporary is left anywhere. The
// clean-up of killed runs' leftovers removes their files and nothing a link leads to.
#include "platform/TextFile.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// The permission bits as the file system holds them, not as the process's umask would make them.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The tool's folder, a folder the settings are shared from, and one a chain of links passes.
class WriteThroughLinks : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* folder : {"tool", "middle", "shared"})
            fs::create_directory(root.path / folder);
    }
    fs::path At(const std::string& relative) const { return root.path / relative; }
    // A link at `at` pointing to `to` as written (relative to the link's folder, or absolute).
    void Link(const std::string& at, const fs::path& to) const {
        std::error_code error;
        fs::create_symlink(to, At(at), error);
        ASSERT_FALSE(error) << error.message();
    }
    void AllFoldersHoldOnly(const std::set<std::string>& tool, const std::set<std::string>& middle,
                            const std::set<std::string>& shared) const {
        EXPECT_EQ(Names(At("tool")), tool);
        EXPECT_EQ(Names(At("middle")), middle);
        EXPECT_EQ(Names(At("shared")), shared);
    }
    testsupport::ToolFolder root;
};

struct LinkCase {
    const char* name;
    bool absolute;   // tool/kz37.dat names its next step by an absolute path
    bool throughTwo; // tool/kz37.dat -> middle/kz37.dat -> shared/kz37.dat
    mode_t mode;     // of shared/kz37.dat before and after
};

class WriteThroughLinkCases : public WriteThroughLinks,
                              public ::testing::WithParamInterface<LinkCase> {};

TEST_P(WriteThroughLinkCases, LinkStaysALinkAndTheTargetTakesTheBytesWithItsMode) {
    const LinkCase& c = GetParam();
    const fs::path target = At("shared/kz37.dat");
    WriteBytes(target, "old\r\n");
    ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
    const fs::path first = c.throughTwo ? fs::path("middle/kz37.dat") : fs::path("shared/kz37.dat");
    const fs::path firstStep = c.absolute ? At(first.string()) : ".." / first;
    Link("tool/kz37.dat", firstStep);
    if (c.throughTwo) Link("middle/kz37.dat", "../shared/kz37.dat");

    ASSERT_TRUE(platform::WriteFileReplacing(At("tool/kz37.dat").u16string(), "new\r\n"));

    EXPECT_TRUE(fs::is_symlink(At("tool/kz37.dat")));
    EXPECT_EQ(fs::read_symlink(At("tool/kz37.dat")), firstStep);
    if (c.throughTwo) {
        EXPECT_TRUE(fs::is_symlink(At("middle/kz37.dat")));
        EXPECT_EQ(fs::read_symlink(At("middle/kz37.dat")), fs::path("../shared/kz37.dat"));
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(ReadBytes(target), "new\r\n");
    EXPECT_EQ(ModeOf(target), c.mode);
    AllFoldersHoldOnly({"kz37.dat"},
                       c.throughTwo ? std::set<std::string>{"kz37.dat"} : std::set<std::string>{},
                       {"kz37.dat"});
}

INSTANTIATE_TEST_SUITE_P(
    Links, WriteThroughLinkCases,
    ::testing::Values(LinkCase{"RelativeLinkToAnotherFolder", false, false, 0644},
                      LinkCase{"AbsoluteLinkToAPrivateFile", true, false, 0600},
                      LinkCase{"ChainOfTwoLinks", false, true, 0640}),
    [](const auto& info) { return std::string(info.param.name); });

// A link to nothing is a missing file: the new file takes the link's place and nothing appears
// where the link pointed.
TEST_F(WriteThroughLinks, DanglingLinkIsReplacedLikeAMissingFile) {
    Link("tool/JWC_TEMP.TXT", "../shared/JWC_TEMP.TXT");
    ASSERT_TRUE(platform::WriteFileReplacing(At("tool/JWC_TEMP.TXT").u16string(), "hq\r\n"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(At("tool/JWC_TEMP.TXT"))));
    EXPECT_EQ(ReadBytes(At("tool/JWC_TEMP.TXT")), "hq\r\n");
    AllFoldersHoldOnly({"JWC_TEMP.TXT"}, {}, {});
}

TEST_F(WriteThroughLinks, FailedWriteLeavesLinkAndTargetAsTheyWere) {
    const fs::path target = At("shared/kz37.dat");
    WriteBytes(target, "old\r\n");
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    Link("tool/kz37.dat", "../shared/kz37.dat");
    platform::SetWriteFailureForTest(true);
    const bool written = platform::WriteFileReplacing(At("tool/kz37.dat").u16string(), "new\r\n");
    platform::SetWriteFailureForTest(false);
    EXPECT_FALSE(written);
    EXPECT_TRUE(fs::is_symlink(At("tool/kz37.dat")));
    EXPECT_EQ(ReadBytes(target), "old\r\n");
    EXPECT_EQ(ModeOf(target), 0600u);
    AllFoldersHoldOnly({"kz37.dat"}, {}, {"kz37.dat"});
}

// A link to a folder is no file to write: the folder and the link stay as they were.
TEST_F(WriteThroughLinks, LinkToAFolderFailsAndLeavesBoth) {
    WriteBytes(At("shared/inside"), "kept");
    Link("tool/kz37.dat", "../shared");
    EXPECT_FALSE(platform::WriteFileReplacing(At("tool/kz37.dat").u16string(), "new\r\n"));
    EXPECT_TRUE(fs::is_symlink(At("tool/kz37.dat")));
    EXPECT_EQ(ReadBytes(At("shared/inside")), "kept");
    AllFoldersHoldOnly({"kz37.dat"}, {}, {"inside"});
}

// Without any link the replaced file keeps its mode too, and a new file gets the usual one.
TEST_F(WriteThroughLinks, PlainFileKeepsItsModeAndANewFileTakesTheUmasks) {
    const fs::path settings = At("tool/kz37.dat");
    WriteBytes(settings, "old\r\n");
    ASSERT_EQ(chmod(settings.c_str(), 0604), 0);
    ASSERT_TRUE(platform::WriteFileReplacing(settings.u16string(), "new\r\n"));
    EXPECT_EQ(ReadBytes(settings), "new\r\n");
    EXPECT_EQ(ModeOf(settings), 0604u);

    const mode_t mask = umask(022);
    umask(mask);
    ASSERT_TRUE(platform::WriteFileReplacing(At("tool/new.dat").u16string(), "x"));
    EXPECT_EQ(ModeOf(At("tool/new.dat")), 0666u & ~mask);
    AllFoldersHoldOnly({"kz37.dat", "new.dat"}, {}, {});
}

// The number of a process that has just ended: nothing runs under it for now.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// What a killed run left beside the files it wrote (the tool's folder, and the folder a linked
// settings file lies in) goes; a running process's file and every other name stay.
TEST_F(WriteThroughLinks, StaleTemporaryFilesOfEndedProcessesAreRemoved) {
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(getppid());
    const std::string self = std::to_string(getpid());
    WriteBytes(At("shared/kz37.dat"), "settings");
    Link("tool/kz37.dat", "../shared/kz37.dat");
    const std::set<std::string> kept = {
        ".kz38-" + running + "-2.tmp", // its process still runs
        "JWC_TEMP.TXT",
        "kz37.dat",
        "x.kz38-" + ended + "-1.tmp",
        ".kz38-" + ended + ".tmp",
        ".kz38-" + ended + "-1.tmp.bak",
        ".kz38-" + ended + "-1x.tmp",
        ".kz38--1.tmp",
        "~kz38-" + ended + "-1.tmp",
    };
    for (const std::string& name : kept)
        if (name != "kz37.dat") WriteBytes(At("tool/" + name), "kept");
    for (const std::string& name : {".kz38-" + ended + "-1.tmp", ".kz38-" + self + "-3.tmp"})
        WriteBytes(At("tool/" + name), "stale");
    WriteBytes(At("shared/.kz38-" + ended + "-7.tmp"), "stale");
    WriteBytes(At("middle/.kz38-" + ended + "-7.tmp"), "not written to");

    platform::RemoveStaleTemporaryFiles(
        {At("tool/kz37.dat").u16string(), At("tool/JWC_TEMP.TXT").u16string()});

    AllFoldersHoldOnly(kept, {".kz38-" + ended + "-7.tmp"}, {"kz37.dat"});
}

// What lies under a name, in words a failure can show: "file", "folder", "link to TARGET" or
// "nothing".
std::string WhatLiesAt(const fs::path& path) {
    switch (fs::symlink_status(path).type()) {
    case fs::file_type::regular:
        return "file";
    case fs::file_type::directory:
        return "folder";
    case fs::file_type::symlink:
        return "link to " + fs::read_symlink(path).string();
    case fs::file_type::not_found:
        return "nothing";
    default:
        return "something else";
    }
}

// Only a regular file under a killed run's temporary name is a leftover: a link under such a name
// (to a file, to a folder, or to nothing) and a folder stay, and so does whatever a link leads to.
TEST_F(WriteThroughLinks, StaleNamesThatAreNoFileOfOursStay) {
    struct Case {
        const char* what;
        const char* made; // "file", "folder" or where a link leads, from the tool folder
        bool removed;
    };
    const Case cases[] = {
        {"a killed run's file", "file", true},
        {"a link to a file elsewhere", "../shared/drawing.jww", false},
        {"a link to a folder", "../shared/drawings", false},
        {"a folder", "folder", false},
        {"a dangling link", "../shared/gone.jww", false},
    };
    WriteBytes(At("shared/drawing.jww"), "drawing");
    fs::create_directory(At("shared/drawings"));
    WriteBytes(At("shared/drawings/inside.jww"), "inside");
    // This process's number stands for a killed run's: no write of its own is under way.
    const auto staleName = [](size_t serial) {
        return ".kz38-" + std::to_string(getpid()) + "-" + std::to_string(serial) + ".tmp";
    };
    std::vector<std::string> before;
    std::set<std::string> kept;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string made = cases[i].made, name = "tool/" + staleName(i);
        if (made == "file")
            WriteBytes(At(name), "stale");
        else if (made == "folder")
            fs::create_directory(At(name));
        else
            Link(name, made);
        before.push_back(WhatLiesAt(At(name)));
        if (!cases[i].removed) kept.insert(staleName(i));
    }

    platform::RemoveStaleTemporaryFiles(
        {At("tool/kz37.dat").u16string(), At("tool/JWC_TEMP.TXT").u16string()});

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(WhatLiesAt(At("tool/" + staleName(i))), cases[i].removed ? "nothing" : before[i]);
    }
    EXPECT_EQ(ReadBytes(At("shared/drawing.jww")), "drawing");
    EXPECT_EQ(ReadBytes(At("shared/drawings/inside.jww")), "inside");
    AllFoldersHoldOnly(kept, {}, {"drawing.jww", "drawings"});
}

} // namespace
