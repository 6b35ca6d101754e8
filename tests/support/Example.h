// The bundled example tool folders: examples/example1, and what kz38 --ok leaves there (the
// golden answer and settings files in examples/example1/expected); examples/example-kz37 for kz37.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

inline std::filesystem::path ExampleFolder() {
    return std::filesystem::path(KZ38_EXAMPLES) / "example1";
}

// What kz38 leaves after OK on the example: the answer for the host and the saved settings.
inline std::filesystem::path ExampleExpectedFolder() {
    return ExampleFolder() / "expected";
}

// The bundled example for kz37, examples/example-kz37: the host's file with three points picked,
// (0,0) and (0,1000) measured and (1500,500) on the dimension line, and no kz37.dat yet; in its
// expected/ what kz37 --ok leaves there. kz37 starts the chain that example1's kz37.dat holds.
inline std::filesystem::path Kz37ExampleFolder() {
    return std::filesystem::path(KZ38_EXAMPLES) / "example-kz37";
}

// The example's 31 settings lines as the sibling tool left them: the chain (0,0)-(0,1000) with
// its dimension line through (1500,500), at scale 100 and axis angle 0, the dialog at 120, 80.
inline std::vector<std::u16string> ExampleSettingsLines() {
    return {u"120", u"80",  u"0", u"0",  u"0", u"3", u"2",    u"1",    u"",   u"",  u"0.5",
            u"2",   u"2",   u"3", u"15", u"2", u"0", u"0",    u"0",    u"0",  u"0", u"0",
            u"0",   u"100", u"0", u"0",  u"0", u"0", u"1000", u"1500", u"500"};
}

// The example's settings after OK: the chain's upper end moved to the picked point (0, 2500).
inline std::vector<std::u16string> ExampleExtendedSettingsLines() {
    auto lines = ExampleSettingsLines();
    lines[28] = u"2500";
    return lines;
}

} // namespace testsupport
