// The folder lock: one holder at a time, another waits only as long as it is told, the lock file
// stays, several lock files are held all together or not at all, and a lock file that cannot be
// used (nowhere to make it, no plain file under its name) is reported with the system's reason.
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

// The settings file's folder after the tool's own: a run that finds the second busy lets go of
// the first, so that the run holding the second can go on to take it.
TEST(FolderLock, SeveralLockFilesAreHeldAllTogetherOrNone) {
    testsupport::ToolFolder tool, settings;
    const std::u16string own = tool.Dir() + u"kz37.lock", shared = settings.Dir() + u"kz37.lock";
    platform::FolderLock both, other;
    EXPECT_EQ(both.Acquire({own, shared}, kNoWait), Outcome::Held);
    EXPECT_EQ(other.Acquire(shared, kNoWait), Outcome::Busy);
    EXPECT_EQ(other.Acquire(own, kNoWait), Outcome::Busy);
    both.Release();
    EXPECT_EQ(other.Acquire(shared, kNoWait), Outcome::Held);
    EXPECT_EQ(both.Acquire({own, shared}, kNoWait), Outcome::Busy);
    EXPECT_FALSE(both.Held());
    platform::FolderLock third;
    EXPECT_EQ(third.Acquire(own, kNoWait), Outcome::Held) << "the first lock file stayed held";
}

// Only a plain file is a lock file: a folder or a link of that name is refused with the system's
// reason, and nothing is made where a link points.
TEST(FolderLock, AnythingButAPlainFileIsUnusable) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        // Puts it in place as `lock`, pointing into `elsewhere`; false when it cannot be made.
        bool (*make)(const fs::path& lock, const fs::path& elsewhere);
    } cases[] = {
        {"a folder",
         [](const fs::path& lock, const fs::path&) { return fs::create_directory(lock); }},
        {"a link to a file elsewhere",
         [](const fs::path& lock, const fs::path& elsewhere) {
             testsupport::WriteBytes(elsewhere / "other.lock", "");
             std::error_code error;
             fs::create_symlink(elsewhere / "other.lock", lock, error);
             return !error && fs::is_symlink(fs::symlink_status(lock, error));
         }},
        {"a link to nothing",
         [](const fs::path& lock, const fs::path& elsewhere) {
             std::error_code error;
             fs::create_symlink(elsewhere / "made.lock", lock, error);
             return !error && fs::is_symlink(fs::symlink_status(lock, error));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ToolFolder folder, elsewhere;
        // Wine makes no symbolic links, though it says it did: those rows are left out there.
        if (!c.make(folder.File("kz37.lock"), elsewhere.path)) continue;
        platform::FolderLock lock;
        EXPECT_EQ(lock.Acquire(folder.Dir() + u"kz37.lock", kNoWait), Outcome::Unavailable);
        EXPECT_FALSE(lock.Held());
        EXPECT_EQ(lock.LastUnusable().path, folder.Dir() + u"kz37.lock");
        EXPECT_FALSE(lock.LastUnusable().reason.empty());
        EXPECT_FALSE(fs::exists(elsewhere.File("made.lock")));
    }
}

} // namespace
