// Unit MyFunc, system services: file tests that never throw, the Escape key, and the packing of
// a colour into the platform's value.
#include "util/MyFunc.h"

#include "platform/System.h"
#include "platform/TextFile.h"

bool FileExistsSafe(const std::u16string& name) noexcept {
    if (name.empty()) return false;
    return platform::FileExists(name);
}

bool DeleteFileSafe(const std::u16string& name) noexcept {
    if (name.empty()) return false;
    return platform::RemoveFile(name);
}

bool EscapePressed() noexcept {
    return platform::EscapeKeyDown();
}

int32_t RGBValue(int32_t red, int32_t green, int32_t blue) noexcept {
    // Unsigned arithmetic wraps where signed would overflow; the bits are the same either way.
    const uint32_t packed = static_cast<uint32_t>(red) + 256u * static_cast<uint32_t>(green) +
                            65536u * static_cast<uint32_t>(blue);
    return static_cast<int32_t>(packed);
}
