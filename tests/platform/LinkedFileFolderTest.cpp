// Where a file of the tool's folder really lies when its name is a symbolic link: the folder at
// the end of the links when that is another one, nothing when it is the same folder or cannot be
// told.
#include "platform/System.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A symbolic link made and seen as one (Wine makes none, though it says it did).
bool Link(const fs::path& target, const fs::path& link) {
    std::error_code error;
    fs::create_symlink(target, link, error);
    return !error && fs::is_symlink(fs::symlink_status(link, error));
}

std::u16string FolderName(const fs::path& folder) {
    return (fs::canonical(folder) / "").u16string();
}

TEST(LinkedFileFolder, TheFolderAtTheEndOfTheLinksWhenItIsAnother) {
    testsupport::ToolFolder tool, other, third;
    testsupport::WriteBytes(other.File("kz37.dat"), "chain");
    if (!Link(other.File("kz37.dat"), tool.File("kz37.dat")))
        GTEST_SKIP() << "this system makes no symbolic links";
    EXPECT_EQ(platform::LinkedFileFolder(tool.Dir(), u"kz37.dat"), FolderName(other.path));

    // Link after link, a relative one read from the folder of the link that holds it.
    fs::remove(tool.File("kz37.dat"));
    ASSERT_TRUE(Link(fs::path("..") / third.path.filename() / "next.dat", tool.File("kz37.dat")));
    ASSERT_TRUE(Link(other.File("kz37.dat"), third.File("next.dat")));
    EXPECT_EQ(platform::LinkedFileFolder(tool.Dir(), u"kz37.dat"), FolderName(other.path));
}

TEST(LinkedFileFolder, NothingForTheSameFolderOrWhatCannotBeTold) {
    testsupport::ToolFolder tool, other;
    EXPECT_EQ(platform::LinkedFileFolder(tool.Dir(), u"kz37.dat"), u"") << "no file";
    testsupport::WriteBytes(tool.File("kz37.dat"), "chain");
    EXPECT_EQ(platform::LinkedFileFolder(tool.Dir(), u"kz37.dat"), u"") << "a plain file";
    fs::remove(tool.File("kz37.dat"));
    testsupport::WriteBytes(tool.File("real.dat"), "chain");
    if (!Link(tool.File("real.dat"), tool.File("kz37.dat")))
        GTEST_SKIP() << "this system makes no symbolic links";
    EXPECT_EQ(platform::LinkedFileFolder(tool.Dir(), u"kz37.dat"), u"") << "a link beside it";
    // The same folder reached through a link to it.
    ASSERT_TRUE(Link(tool.path, other.File("alias")));
    fs::remove(tool.File("kz37.dat"));
    ASSERT_TRUE(Link(other.File("alias") / "real.dat", tool.File("kz37.dat")));
    EXPECT_EQ(platform::LinkedFileFolder(tool.Dir(), u"kz37.dat"), u"") << "through an alias";
    // A loop of links names no file at all.
    fs::remove(tool.File("kz37.dat"));
    ASSERT_TRUE(Link(other.File("loop.dat"), tool.File("kz37.dat")));
    ASSERT_TRUE(Link(tool.File("kz37.dat"), other.File("loop.dat")));
    EXPECT_EQ(platform::LinkedFileFolder(tool.Dir(), u"kz37.dat"), u"") << "a loop";
}

} // namespace
