// System services on Windows: the module's file name, the asynchronous Escape key state, and
// the user's locale.
#include "platform/SystemNative.h"

#include <windows.h>

namespace platform::native {

namespace {

std::u16string LocaleText(LCTYPE item) {
    wchar_t buffer[16] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, buffer, 16);
    if (length <= 1) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(buffer),
                          static_cast<size_t>(length - 1));
}

} // namespace

const char16_t kPathSeparator = u'\\';

bool IsPathSeparator(char16_t unit) noexcept {
    return unit == u'\\' || unit == u'/';
}

std::u16string ExecutableFolder() {
    // Long paths do not fit MAX_PATH: grow until the name is not cut.
    std::u16string name(MAX_PATH, u'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(name.data()),
                                                static_cast<DWORD>(name.size()));
        if (length == 0) return u".\\";
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        name.resize(name.size() * 2);
    }
    const size_t separator = name.find_last_of(u"\\/");
    if (separator == std::u16string::npos) return u".\\";
    return name.substr(0, separator + 1);
}

void IgnoreFileSizeLimitSignal() noexcept {}

bool EscapeKeyDown() noexcept {
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

NumberSeparators LocaleSeparators() {
    NumberSeparators separators;
    separators.decimal = LocaleText(LOCALE_SDECIMAL);
    separators.thousands = LocaleText(LOCALE_STHOUSAND);
    return separators;
}

} // namespace platform::native
