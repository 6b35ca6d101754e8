// The Windows tests run under the ANSI code page and the user locale of the host's machines when
// scripts/test asks.
#include "platform/SystemNative.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include <windows.h>

TEST(WindowsCodePage, IsTheJapaneseOneWhenTheTestRunAsksForIt) {
    const char* expected = std::getenv("KZ38_ANSI_CODE_PAGE");
    if (!expected) GTEST_SKIP() << "KZ38_ANSI_CODE_PAGE is not set";
    EXPECT_EQ(std::to_string(GetACP()), expected);
}

// The separators come from the user's locale, not from the environment's names as on POSIX (where
// NativeLocaleSeparators covers the Japanese locale).
TEST(LocaleSeparators, JapaneseLocaleUsesPointAndComma) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    if (!std::wstring_view(name).starts_with(L"ja"))
        GTEST_SKIP() << "the user's locale is not Japanese";
    const platform::NumberSeparators found = platform::native::LocaleSeparators();
    EXPECT_EQ(found.decimal, u".");
    EXPECT_EQ(found.thousands, u",");
}
