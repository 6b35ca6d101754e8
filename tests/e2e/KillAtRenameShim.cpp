// Loaded ahead of the C library into a headless tool, this kills the process at one rename, as a
// power cut or the task manager might: the rename numbered in KZ38_KILL_AT_RENAME, before it is
// made ("3") or right after it ("3+"). What the next run makes of what is left can then be seen.
#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>

extern "C" int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    static int count = 0;
    const char* at = std::getenv("KZ38_KILL_AT_RENAME");
    const bool killHere = at != nullptr && ++count == std::atoi(at);
    const bool after = at != nullptr && std::strchr(at, '+') != nullptr;
    if (killHere && !after) raise(SIGKILL);
    const int result = real(from, to);
    if (killHere && after) raise(SIGKILL);
    return result;
}
