// The locale's separators as POSIX reports them, read from the environment's locale names.
#include "platform/SystemNative.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <locale.h>
#include <ostream>
#include <string>

namespace {

// Sets one environment variable for the life of the object and restores it afterwards.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        if (old) saved = old, hadValue = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (hadValue)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }

  private:
    const char* name;
    std::string saved;
    bool hadValue = false;
};

bool Installed(const char* name) {
    locale_t probe = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (probe) freelocale(probe);
    return probe != static_cast<locale_t>(0);
}

struct LocaleCase {
    const char* name;
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    std::u16string decimal;
    std::u16string thousands; // as the locale has it; LocaleSeparators() puts "," for ""
};

// A case shows by its name in test listings, not as the bytes of the record.
void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.name;
}

class NativeLocaleSeparators : public ::testing::TestWithParam<LocaleCase> {};

// LC_ALL before LC_NUMERIC before LANG; an unknown locale gives the defaults, never empty
// separators.
TEST_P(NativeLocaleSeparators, FollowTheEnvironmentsNumericLocale) {
    const LocaleCase& c = GetParam();
    const char* effective = c.lcAll ? c.lcAll : c.lcNumeric ? c.lcNumeric : c.lang;
    const bool unknown = effective && std::string(effective) == "no_SUCH.locale";
    if (effective && !unknown && !Installed(effective))
        GTEST_SKIP() << "this machine lacks the locale " << effective
                     << " (scripts/setup makes it)";
    ScopedVariable all("LC_ALL", c.lcAll);
    ScopedVariable numeric("LC_NUMERIC", c.lcNumeric);
    ScopedVariable lang("LANG", c.lang);
    const platform::NumberSeparators found = platform::native::LocaleSeparators();
    EXPECT_EQ(found.decimal, c.decimal);
    EXPECT_EQ(found.thousands, c.thousands);
    // Reading them never changes the process locale.
    EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
}

INSTANTIATE_TEST_SUITE_P(
    Environments, NativeLocaleSeparators,
    ::testing::Values(LocaleCase{"NoneSet", nullptr, nullptr, nullptr, u".", u""},
                      LocaleCase{"LcAllWinsOverLang", "C", nullptr, "ja_JP.UTF-8", u".", u""},
                      LocaleCase{"JapaneseLang", nullptr, nullptr, "ja_JP.UTF-8", u".", u","},
                      LocaleCase{"LcNumericWinsOverLang", nullptr, "ja_JP.UTF-8", "C", u".", u","},
                      LocaleCase{"UnknownLocale", nullptr, nullptr, "no_SUCH.locale", u".", u","},
                      LocaleCase{"GermanLang", nullptr, nullptr, "de_DE.UTF-8", u",", u"."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
