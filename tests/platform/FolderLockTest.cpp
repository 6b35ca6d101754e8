// The folder lock: one holder at a time, another waits only as long as it is told, the lock file
// stays, and a folder where no lock file can be made is reported as such.
#include "platform/FolderLock.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

using Outcome = platform::FolderLock::Outcome;
constexpr std::chrono::milliseconds kNoWait{0};

TEST(FolderLock, OneHolderAtATimeUntilReleased) {
    testsupport::ToolFolder folder;
    const std::u16string path = folder.Dir() + u"kz37.lock";
    platform::FolderLock first, second;
    EXPECT_EQ(first.Acquire(path, kNoWait), Outcome::Held);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(second.Acquire(path, kNoWait), Outcome::Busy);
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_FALSE(first.Held());
    EXPECT_EQ(second.Acquire(path, kNoWait), Outcome::Held);
    EXPECT_TRUE(std::filesystem::exists(folder.File("kz37.lock")));
    {
        platform::FolderLock third;
        EXPECT_EQ(third.Acquire(path, kNoWait), Outcome::Busy);
    }
    second.Release();
    EXPECT_TRUE(std::filesystem::exists(folder.File("kz37.lock"))) << "the lock file stays";
    // Released by its end too.
    {
        platform::FolderLock scoped;
        EXPECT_EQ(scoped.Acquire(path, kNoWait), Outcome::Held);
    }
    EXPECT_EQ(first.Acquire(path, kNoWait), Outcome::Held);
}

TEST(FolderLock, NoLockFileWhereNoneCanBeMade) {
    testsupport::ToolFolder folder;
    platform::FolderLock lock;
    EXPECT_EQ(lock.Acquire(folder.Dir() + u"missing/kz37.lock", kNoWait), Outcome::Unavailable);
    EXPECT_EQ(lock.Acquire(u"", kNoWait), Outcome::Unavailable);
    EXPECT_FALSE(lock.Held());
}

} // namespace
