// Arbitrary bytes as a host file: read, re-emit everything with S_EntAllp keeping every attribute,
// build the answer, read it back, and require the entities the round-trip oracle expects.
#include "exchange/JwwGaibu.h"
#include "tests/support/RoundTripOracle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

// One pass of the tool's own order: read, reset the writer, send everything, build the answer.
std::string ReadAndAnswer(TJGdata& host, std::string_view bytes) {
    host.OpenTempBytes(bytes);
    host.S_Init();
    host.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
    return host.BuildTempBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first passes settle what is outside the writer's hands: reals rounded to 15 digits
    // (which can make distinct corners equal for the reader) and, in the ANSI code page, bytes
    // that do not decode (U+FFFD, which the code page then writes as a replacement character).
    auto first = std::make_unique<TJGdata>();
    const std::string answer1 = ReadAndAnswer(*first, input);
    auto second = std::make_unique<TJGdata>();
    const std::string answer2 = ReadAndAnswer(*second, answer1);
    auto third = std::make_unique<TJGdata>();
    const std::string answer3 = ReadAndAnswer(*third, answer2);
    auto fourth = std::make_unique<TJGdata>();
    fourth->OpenTempBytes(answer3);

    const auto differences = roundtrip::RoundTripDifferences(*third, *fourth);
    if (!differences.empty()) {
        for (const std::string& difference : differences)
            std::fprintf(stderr, "%s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
