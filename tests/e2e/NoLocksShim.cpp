// Loaded ahead of the C library into a headless tool, this stands for a system that takes no
// locks at all (a network disk without its lock service): every flock fails with ENOLCK.
#include <cerrno>

extern "C" int flock(int, int) {
    errno = ENOLCK;
    return -1;
}
