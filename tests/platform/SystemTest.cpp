// The system services and the overrides that the console front end and the tests use.
#include "platform/System.h"
#include "platform/SystemNative.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

namespace {

// The probe takes no arguments, so the test steers its answer through this variable.
bool escapeHeld = false;
bool ProbeEscape() {
    return escapeHeld;
}

} // namespace

TEST(ExecutableFolder, IsTheTestProgramsFolderWithATrailingSeparator) {
    // Clears any override first, so the result does not depend on what an earlier test set.
    platform::SetExecutableFolder(u"");
    const std::u16string folder = platform::ExecutableFolder();
    // ASSERT, not EXPECT: back() on an empty string in the next check would be undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(platform::native::IsPathSeparator(folder.back()));
    // The program itself lies there (with ".exe" on Windows).
    EXPECT_TRUE(platform::FileExists(folder + u"platform_tests") ||
                platform::FileExists(folder + u"platform_tests.exe"))
        << std::string(folder.begin(), folder.end());
}

TEST(ExecutableFolder, AnOverrideGetsItsSeparatorAndAnEmptyOneRestores) {
    // Taken before the overrides, to show at the end that an empty one brings this same folder
    // back.
    const std::u16string own = platform::ExecutableFolder();
    const std::u16string sep(1, platform::native::kPathSeparator);
    platform::SetExecutableFolder(u"ツール");
    EXPECT_EQ(platform::ExecutableFolder(), u"ツール" + sep);
    // A separator already there must not be doubled: both spellings give the same folder.
    platform::SetExecutableFolder(u"ツール" + sep);
    EXPECT_EQ(platform::ExecutableFolder(), u"ツール" + sep);
    platform::SetExecutableFolder(u"");
    EXPECT_EQ(platform::ExecutableFolder(), own);
}

TEST(EscapeKeyDown, FollowsTheProbeUntilItIsRemoved) {
    platform::SetEscapeProbe(&ProbeEscape);
    escapeHeld = true;
    EXPECT_TRUE(platform::EscapeKeyDown());
    escapeHeld = false;
    EXPECT_FALSE(platform::EscapeKeyDown());
    // Also keeps the probe from answering in later tests of this process.
    platform::SetEscapeProbe(nullptr);
    // Nobody presses Escape during a test run: the real key reads as up.
    EXPECT_FALSE(platform::EscapeKeyDown());
}

TEST(LocaleSeparators, AreNeverEmptyAndTestsCanSetThem) {
    const platform::NumberSeparators& own = platform::LocaleSeparators();
    EXPECT_FALSE(own.decimal.empty());
    EXPECT_FALSE(own.thousands.empty());
    // A copy, because own is a reference and what it refers to may change with the call below.
    const platform::NumberSeparators saved = own;

    platform::SetLocaleSeparators({u",", u"\u00A0"});
    EXPECT_EQ(platform::LocaleSeparators().decimal, u",");
    EXPECT_EQ(platform::LocaleSeparators().thousands, u"\u00A0");
    // Puts the real separators back for the tests that follow.
    platform::SetLocaleSeparators(saved);
    EXPECT_EQ(platform::LocaleSeparators().decimal, saved.decimal);
}
