// System services on POSIX: /proc/self/exe, no Escape key, and LC_NUMERIC of the environment
// read through a locale object of its own, so the process locale stays "C".
#include "platform/SystemNative.h"
#include "platform/TextFile.h"

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace platform::native {

namespace {

// The name of the locale that LC_NUMERIC takes from the environment, as setlocale would pick it.
std::string NumericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return "C";
}

// The locale's strings are in its own code set (a ja_JP.eucJP locale gives EUC-JP bytes).
std::u16string FromCodeset(const std::string& bytes, const char* codeset) {
    if (bytes.empty()) return {};
    const char* utf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
    iconv_t cd = iconv_open(utf16, codeset);
    if (cd == reinterpret_cast<iconv_t>(-1)) return Utf8ToUtf16(bytes);
    std::u16string text(bytes.size() * 2, u'\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(text.data());
    size_t outLeft = text.size() * sizeof(char16_t);
    const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1)) return Utf8ToUtf16(bytes);
    text.resize(text.size() - outLeft / sizeof(char16_t));
    return text;
}

// The folder as the system names it with every link resolved; empty when it cannot be told.
std::string ResolvedFolder(const std::string& folder) {
    char* resolved = realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (!resolved) return {};
    std::string name = resolved;
    std::free(resolved);
    return name;
}

// The folder part of a path, without its last separator ("." for a bare name, "/" for the root).
std::string FolderPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

const char16_t kPathSeparator = u'/';

std::u16string LinkedFileFolder(const std::u16string& folder, const std::u16string& name) {
    std::string path = Utf16ToUtf8(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += Utf16ToUtf8(name);
    // As the system follows links when it opens a path: at most this many of them.
    constexpr int kMostLinks = 40;
    int links = 0;
    for (std::string target(PATH_MAX, '\0');; ++links) {
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            // Not a link (EINVAL), or nothing there (ENOENT): the path ends here.
            if (errno != EINVAL && errno != ENOENT) return {};
            break;
        }
        if (links == kMostLinks) return {};
        const std::string next(target.data(), static_cast<size_t>(length));
        path = next.starts_with('/') ? next : FolderPart(path) + "/" + next;
    }
    const std::string own = ResolvedFolder(Utf16ToUtf8(folder));
    const std::string real = ResolvedFolder(FolderPart(path));
    if (own.empty() || real.empty() || own == real) return {};
    return Utf8ToUtf16(real == "/" ? real : real + "/");
}

bool IsPathSeparator(char16_t unit) noexcept {
    return unit == u'/';
}

std::u16string ExecutableFolder() {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", target.data(), target.size());
        if (length < 0) return u"./";
        if (static_cast<size_t>(length) < target.size()) {
            target.resize(static_cast<size_t>(length));
            break;
        }
        target.resize(target.size() * 2); // the name filled the buffer: it may have been cut
    }
    const size_t slash = target.rfind('/');
    if (slash == std::string::npos) return u"./";
    return Utf8ToUtf16(target.substr(0, slash + 1));
}

bool EscapeKeyDown() noexcept {
    return false;
}

void IgnoreFileSizeLimitSignal() noexcept {
    signal(SIGXFSZ, SIG_IGN);
}

NumberSeparators LocaleSeparators() {
    const std::string name = NumericLocaleName();
    locale_t numeric = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
    if (!numeric) return {};
    locale_t ctype = newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(0));
    const std::string codeset = ctype ? nl_langinfo_l(CODESET, ctype) : "UTF-8";
    NumberSeparators separators;
    separators.decimal = FromCodeset(nl_langinfo_l(RADIXCHAR, numeric), codeset.c_str());
    separators.thousands = FromCodeset(nl_langinfo_l(THOUSEP, numeric), codeset.c_str());
    if (ctype) freelocale(ctype);
    freelocale(numeric);
    return separators;
}

} // namespace platform::native
