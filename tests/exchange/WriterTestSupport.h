// Test support for the command writer: the output buffer as UTF-8 texts, so that a failing
// comparison prints readable lines.
#pragma once

#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace writertest {

using Lines = std::vector<std::string>;

// The lines sent from position `from` on.
inline Lines SentLines(const TJGdata& d, int32_t from = 0) {
    Lines lines;
    for (int32_t k = from; k < d.t_MemN; ++k)
        lines.push_back(platform::Utf16ToUtf8(d.t_Mem[static_cast<size_t>(k)]));
    return lines;
}

} // namespace writertest
