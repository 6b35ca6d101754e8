// What the system may withhold from a headless tool: glibc's code-page converters, or the memory
// to hold the host's file. Both tools say what is missing and why, write nothing and exit 1.
#include "tests/support/Example.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"
#include "tests/support/ToolTexts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

using namespace testsupport;

namespace fs = std::filesystem;

namespace {

struct Tool {
    const char* name;
    const char* binary;
    fs::path example;
};

const Tool kTools[] = {{"kz38", KZ38_BINARY, ExampleFolder()},
                       {"kz37", KZ37_BINARY, Kz37ExampleFolder()}};

// The tool's example in a folder of its own (kz37 on kz38's settings, so that both have both
// files to keep).
void PutExample(const Tool& tool, const ToolFolder& folder) {
    fs::copy_file(tool.example / "JWC_TEMP.TXT", folder.File("JWC_TEMP.TXT"));
    fs::copy_file(ExampleFolder() / "kz37.dat", folder.File("kz37.dat"));
}

std::string Reason(int code) {
    return std::strerror(code);
}

// Before, the Japanese of the host's file and of the answer turned into "?" and the run exited 0.
TEST(SystemFaults, WithoutTheCodePageConverterNothingIsWrittenAndTheUserIsTold) {
    for (const Tool& tool : kTools) {
        SCOPED_TRACE(tool.name);
        ToolFolder folder, outputs;
        PutExample(tool, folder);
        const std::string host = ReadBytes(folder.File("JWC_TEMP.TXT"));
        const std::string settings = ReadBytes(folder.File("kz37.dat"));
        // The sanitizers' runtime wants to be loaded first; the shim is harmless to it.
        const Outcome o =
            RunProgram("/usr/bin/env",
                       "LD_PRELOAD='" KZ38_NO_CODE_PAGE_SHIM "' "
                       "ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" '" +
                           std::string(tool.binary) + "' --dir '" + folder.path.string() + "' --ok",
                       outputs);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, ErrorLine(FilledMessage(kNoConverterMessage, kReasonField,
                                                 platform::Utf8ToUtf16(Reason(EINVAL)))));
        EXPECT_EQ(ReadBytes(folder.File("JWC_TEMP.TXT")), host);
        EXPECT_EQ(ReadBytes(folder.File("kz37.dat")), settings);
    }
}

// A host file of 100 MB under a limit of 256 MB of memory: the tool cannot hold it decoded. It
// says that the file could not be read, and why; before, it said that no point was given.
TEST(SystemFaults, HostFileTooLargeForMemoryIsNamedWithTheReason) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
#endif
    for (const Tool& tool : kTools) {
        SCOPED_TRACE(tool.name);
        ToolFolder folder, outputs;
        PutExample(tool, folder);
        std::string host = ReadBytes(folder.File("JWC_TEMP.TXT"));
        const std::string comment = "# 100 MB of the host's comments\r\n";
        host.reserve(host.size() + 100'000'000 + comment.size());
        while (host.size() < 100'000'000) host += comment;
        WriteBytes(folder.File("JWC_TEMP.TXT"), host);
        const std::string settings = ReadBytes(folder.File("kz37.dat"));
        const Outcome o =
            RunProgram("/bin/sh",
                       "-c 'ulimit -v 262144; exec \"$0\" --dir \"$1\" --ok' '" +
                           std::string(tool.binary) + "' '" + folder.path.string() + "'",
                       outputs);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, ErrorLine(FileMessage(kUnreadMessage, kTempFileName,
                                               platform::Utf8ToUtf16(Reason(ENOMEM)))));
        EXPECT_EQ(ReadBytes(folder.File("JWC_TEMP.TXT")), host);
        EXPECT_EQ(ReadBytes(folder.File("kz37.dat")), settings);
    }
}

} // namespace
