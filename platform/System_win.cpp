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

// The path by which the system knows the file or folder that `path` names once every link on the
// way is followed, in its usual form (C:\…, \\server\share\…); empty when it cannot be opened.
std::u16string FinalPath(const std::u16string& path) {
    // No access asked: even a file another program holds shut can be named. Folders open only
    // with backup semantics.
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::u16string name(MAX_PATH, u'\0');
    DWORD length = GetFinalPathNameByHandleW(file, reinterpret_cast<wchar_t*>(name.data()),
                                             static_cast<DWORD>(name.size()), 0);
    if (length >= name.size()) {
        name.resize(length);
        length = GetFinalPathNameByHandleW(file, reinterpret_cast<wchar_t*>(name.data()),
                                           static_cast<DWORD>(name.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= name.size()) return {};
    name.resize(length);
    if (name.starts_with(u"\\\\?\\UNC\\")) return u"\\\\" + name.substr(8);
    if (name.starts_with(u"\\\\?\\")) return name.substr(4);
    return name;
}

} // namespace

const char16_t kPathSeparator = u'\\';

std::u16string LinkedFileFolder(const std::u16string& folder, const std::u16string& name) {
    std::u16string path = folder;
    if (!path.empty() && !IsPathSeparator(path.back())) path += kPathSeparator;
    const std::u16string file = FinalPath(path + name);
    const size_t separator = file.find_last_of(u'\\');
    if (separator == std::u16string::npos) return {};
    std::u16string real = file.substr(0, separator);
    std::u16string own = FinalPath(path);
    while (!own.empty() && IsPathSeparator(own.back())) own.pop_back();
    // The same folder in another case is the same folder.
    if (own.empty() || CompareStringOrdinal(reinterpret_cast<const wchar_t*>(own.c_str()),
                                            static_cast<int>(own.size()),
                                            reinterpret_cast<const wchar_t*>(real.c_str()),
                                            static_cast<int>(real.size()), TRUE) == CSTR_EQUAL)
        return {};
    return real + kPathSeparator;
}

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
