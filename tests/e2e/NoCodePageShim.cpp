// Loaded ahead of the C library into a headless tool, this stands for a system without glibc's
// code-page converters (a minimal container): no converter can be opened.
#include <cerrno>
#include <iconv.h>

extern "C" iconv_t iconv_open(const char*, const char*) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}
