// The locale's separators as POSIX reports them, read from the environment's locale names.
#include "platform/SystemNative.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <locale.h>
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

} // namespace

TEST(NativeLocaleSeparators, FollowTheEnvironmentsNumericLocale) {
    struct Case {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        std::u16string decimal;
        std::u16string thousands; // as the locale has it; LocaleSeparators() puts "," for ""
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, u".", u""},
        {"C", nullptr, "ja_JP.UTF-8", u".", u""},
        {nullptr, nullptr, "ja_JP.UTF-8", u".", u","},
        {nullptr, "ja_JP.UTF-8", "C", u".", u","},
        {nullptr, nullptr, "no_SUCH.locale", u".", u","},
        {nullptr, nullptr, "de_DE.UTF-8", u",", u"."},
    };
    for (const Case& c : cases) {
        const char* effective = c.lcAll ? c.lcAll : c.lcNumeric ? c.lcNumeric : c.lang;
        SCOPED_TRACE(effective ? effective : "(none)");
        if (effective && std::string(effective) != "no_SUCH.locale" && !Installed(effective))
            continue; // the machine lacks that locale
        ScopedVariable all("LC_ALL", c.lcAll);
        ScopedVariable numeric("LC_NUMERIC", c.lcNumeric);
        ScopedVariable lang("LANG", c.lang);
        const platform::NumberSeparators found = platform::native::LocaleSeparators();
        if (effective && std::string(effective) == "no_SUCH.locale") {
            // An unknown locale falls back to the defaults, never to empty separators.
            EXPECT_EQ(found.decimal, u".");
            EXPECT_EQ(found.thousands, u",");
            continue;
        }
        EXPECT_EQ(found.decimal, c.decimal);
        EXPECT_EQ(found.thousands, c.thousands);
    }
    // Reading them never changes the process locale.
    EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
}
