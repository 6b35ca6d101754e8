// Files replaced as one outcome: all in place, or, whichever write fails, each as it was; no
// journal and no new copy left behind; a journal a killed run left is finished or undone by the
// next, and one that tells nothing is removed.
#include "platform/FileSet.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::FileReplacement;
using platform::WriteStage;

namespace {

// What lies at a file: nothing, or these bytes.
using FileState = std::optional<std::string>;

class FileSet : public ::testing::Test {
  protected:
    void TearDown() override { platform::SetWriteFailureForTest(false); }

    std::u16string Path(const char* name) const {
        return folder.Dir() + fs::path(name).u16string();
    }
    FileState StateOf(const char* name) const {
        if (!fs::exists(folder.File(name))) return std::nullopt;
        return testsupport::ReadBytes(folder.File(name));
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The chains file absent before, the settings and the answer there.
    std::vector<FileReplacement> Set() {
        testsupport::WriteBytes(folder.File("kz37.dat"), "old settings");
        testsupport::WriteBytes(folder.File("JWC_TEMP.TXT"), "hq");
        return {
            {Path("chains.dat"), "new chains", platform::FlushToDisk::Yes, false, std::nullopt},
            {Path("kz37.dat"), "new settings", platform::FlushToDisk::Yes, true, "old settings"},
            {Path("JWC_TEMP.TXT"), "answer", platform::FlushToDisk::No, true, std::nullopt},
        };
    }
    std::u16string Journal() const { return Path("kz37.commit"); }

    testsupport::ToolFolder folder;
};

TEST_F(FileSet, EveryFileIsReplacedAndNothingElseIsLeft) {
    const auto files = Set();
    const platform::ReplaceResult result = platform::ReplaceFilesAsOne(files, Journal());
    EXPECT_TRUE(result.replaced);
    EXPECT_EQ(StateOf("chains.dat"), "new chains");
    EXPECT_EQ(StateOf("kz37.dat"), "new settings");
    EXPECT_EQ(StateOf("JWC_TEMP.TXT"), "answer");
    EXPECT_EQ(Names(), (std::set<std::string>{"JWC_TEMP.TXT", "chains.dat", "kz37.dat"}));
    EXPECT_EQ(platform::RecoverReplacement(Journal()), platform::Recovery::NoJournal);
}

// Whichever write fails, while written or at its rename, every file holds what it held before (the
// chains file, absent before, is absent again) and the failing one is named with its reason.
TEST_F(FileSet, WhicheverWriteFailsEveryFileIsAsBefore) {
    const struct {
        const char* file;
        WriteStage stage;
        size_t failed;
    } cases[] = {
        {"chains.dat", WriteStage::Contents, 0},   {"kz37.dat", WriteStage::Contents, 1},
        {"JWC_TEMP.TXT", WriteStage::Contents, 2}, {"kz37.commit", WriteStage::Contents, 3},
        {"chains.dat", WriteStage::Rename, 0},     {"kz37.dat", WriteStage::Rename, 1},
        {"JWC_TEMP.TXT", WriteStage::Rename, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.stage == WriteStage::Rename ? " at its rename" : ""));
        fs::remove(folder.File("chains.dat"));
        const auto files = Set();
        platform::AddWriteFailureForTest(Path(c.file), c.stage, u"試しの失敗");
        const platform::ReplaceResult result = platform::ReplaceFilesAsOne(files, Journal());
        platform::SetWriteFailureForTest(false);
        EXPECT_FALSE(result.replaced);
        EXPECT_EQ(result.failed, c.failed);
        EXPECT_EQ(result.reason, u"試しの失敗");
        EXPECT_TRUE(result.putBack);
        EXPECT_EQ(StateOf("chains.dat"), std::nullopt);
        EXPECT_EQ(StateOf("kz37.dat"), "old settings");
        EXPECT_EQ(StateOf("JWC_TEMP.TXT"), "hq");
        EXPECT_EQ(Names(), (std::set<std::string>{"JWC_TEMP.TXT", "kz37.dat"}));
    }
}

// The answer fails after the others were replaced, and the settings cannot go back: that one is
// named with its reason, the chains file goes back all the same.
TEST_F(FileSet, FileThatCannotGoBackIsNamed) {
    const auto files = Set();
    platform::AddWriteFailureForTest(Path("JWC_TEMP.TXT"), WriteStage::Rename, u"答え");
    platform::AddWriteFailureForTest(Path("kz37.dat"), WriteStage::Rename, u"戻せない", 1);
    const platform::ReplaceResult result = platform::ReplaceFilesAsOne(files, Journal());
    platform::SetWriteFailureForTest(false);
    EXPECT_EQ(result.failed, 2u);
    EXPECT_FALSE(result.putBack);
    EXPECT_EQ(result.notPutBack, 1u);
    EXPECT_EQ(result.putBackReason, u"戻せない");
    EXPECT_EQ(StateOf("chains.dat"), std::nullopt);
    EXPECT_EQ(StateOf("kz37.dat"), "new settings");
    EXPECT_EQ(StateOf("JWC_TEMP.TXT"), "hq");
    EXPECT_EQ(Names(), (std::set<std::string>{"JWC_TEMP.TXT", "kz37.dat"}));
}

// A journal that is none of ours, or cut short, tells nothing: it goes, and the files stay.
TEST_F(FileSet, JournalThatTellsNothingIsRemoved) {
    for (const std::string& bytes : {std::string("kz38 journal 1\ndecide 9\nshort"),
                                     std::string("something else\n"), std::string()}) {
        Set();
        testsupport::WriteBytes(folder.File("kz37.commit"), bytes);
        EXPECT_EQ(platform::RecoverReplacement(Journal()), platform::Recovery::Unreadable);
        EXPECT_EQ(StateOf("kz37.dat"), "old settings");
        EXPECT_EQ(Names(), (std::set<std::string>{"JWC_TEMP.TXT", "kz37.dat"}));
    }
}

} // namespace
