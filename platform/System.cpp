// The portable half of the system services: the overrides that the console front end and the
// tests set, laid over what the target reports.
#include "platform/System.h"

#include "platform/SystemNative.h"

#include <optional>

namespace platform {

namespace {

std::u16string executableFolderOverride;
EscapeProbe escapeProbe = nullptr;
std::optional<NumberSeparators> separators;

} // namespace

std::u16string ExecutableFolder() {
    if (!executableFolderOverride.empty()) return executableFolderOverride;
    return native::ExecutableFolder();
}

void SetExecutableFolder(const std::u16string& folder) {
    executableFolderOverride = folder;
    if (!folder.empty() && !native::IsPathSeparator(folder.back()))
        executableFolderOverride += native::kPathSeparator;
}

std::u16string LinkedFileFolder(const std::u16string& folder, const std::u16string& name) {
    return native::LinkedFileFolder(folder, name);
}

void IgnoreFileSizeLimitSignal() noexcept {
    native::IgnoreFileSizeLimitSignal();
}

bool EscapeKeyDown() noexcept {
    return escapeProbe ? escapeProbe() : native::EscapeKeyDown();
}

void SetEscapeProbe(EscapeProbe probe) noexcept {
    escapeProbe = probe;
}

const NumberSeparators& LocaleSeparators() {
    if (!separators) {
        NumberSeparators found = native::LocaleSeparators();
        if (found.decimal.empty()) found.decimal = u".";
        // The C locale has no thousands separator; Windows always has one, and "," is its usual.
        if (found.thousands.empty()) found.thousands = u",";
        separators = std::move(found);
    }
    return *separators;
}

void SetLocaleSeparators(const NumberSeparators& newSeparators) {
    separators = newSeparators;
}

} // namespace platform
