// Unit MyFunc, system services: file tests on a scratch folder, the substituted Escape key and
// the packing of colours.
#include "util/MyFunc.h"

#include "platform/System.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder named after it, so the tests of this fixture do not see one
// another's files. Clearing it first removes whatever an interrupted run left behind.
class MyFuncFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / (std::string("kz38-util-") + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed cleanup cannot fail a test
        // that has passed.
        fs::remove_all(folder, ignored);
    }
    std::u16string MakeFile(const std::u16string& name) const {
        const fs::path path = folder / fs::path(name);
        // The temporary stream closes at the end of the statement, so no open handle stands in the
        // way of a later deletion.
        std::ofstream(path) << "x";
        return path.u16string();
    }
    fs::path folder;
};

TEST_F(MyFuncFiles, FileExistsSafe_SeesFilesButNotFoldersOrEmptyNames) {
    const std::u16string file = MakeFile(u"寸法.dat");
    EXPECT_TRUE(FileExistsSafe(file));
    EXPECT_FALSE(FileExistsSafe(folder.u16string()));
    EXPECT_FALSE(FileExistsSafe((folder / "missing.txt").u16string()));
    EXPECT_FALSE(FileExistsSafe(u""));
}

TEST_F(MyFuncFiles, DeleteFileSafe_DeletesOnceAndRefusesWithoutThrowing) {
    const std::u16string file = MakeFile(u"JWC_TEMP.TXT");
    EXPECT_TRUE(DeleteFileSafe(file));
    EXPECT_FALSE(FileExistsSafe(file));
    EXPECT_FALSE(DeleteFileSafe(file));
    EXPECT_FALSE(DeleteFileSafe(u""));
    // The folder is empty by now, and a plain filesystem remove would delete it, so the refusal
    // has to come from DeleteFileSafe itself.
    EXPECT_FALSE(DeleteFileSafe(folder.u16string()));
    EXPECT_TRUE(fs::is_directory(folder));
}

bool EscapeDown() {
    return true;
}
bool EscapeUp() {
    return false;
}

// Swapping the probe between two calls shows that the answer is not remembered. The final nullptr
// keeps EscapeUp from staying installed for later tests.
TEST(MyFuncSystem, EscapePressed_AnswersTheKeyStateOfTheMoment) {
    platform::SetEscapeProbe(&EscapeDown);
    EXPECT_TRUE(EscapePressed());
    platform::SetEscapeProbe(&EscapeUp);
    EXPECT_FALSE(EscapePressed());
    platform::SetEscapeProbe(nullptr);
}

// The value is red + green * 256 + blue * 65536 in wrapping 32-bit arithmetic. Blue 32768 gives
// 2^31, which wraps to the smallest int32_t, and red 256 equals green 1.
TEST(MyFuncSystem, RGBValue_PacksRedLowWithoutMaskingOrClamping) {
    const struct {
        int32_t red;
        int32_t green;
        int32_t blue;
        int32_t value;
    } cases[] = {
        {0, 0, 0, 0},
        {255, 0, 0, 255},
        {0, 192, 192, 192 * 256 + 192 * 65536},
        {255, 255, 255, 16777215},
        {256, 0, 0, 256},               // not masked: spills into green
        {0, 0, 256, 16777216},          // nor into a fourth byte
        {-1, 0, 0, -1},                 // not clamped
        {0, 0, 32768, -2147483647 - 1}, // wraps instead of overflowing
        {0, 0, -1, -65536},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value, RGBValue(c.red, c.green, c.blue))
            << c.red << " " << c.green << " " << c.blue;
    }
}

} // namespace
