// The Windows tests run under the ANSI code page of the host's machines when scripts/test asks.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include <windows.h>

TEST(WindowsCodePage, IsTheJapaneseOneWhenTheTestRunAsksForIt) {
    const char* expected = std::getenv("KZ38_ANSI_CODE_PAGE");
    if (!expected) GTEST_SKIP() << "KZ38_ANSI_CODE_PAGE is not set";
    EXPECT_EQ(std::to_string(GetACP()), expected);
}
