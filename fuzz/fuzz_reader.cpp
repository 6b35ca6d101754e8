// libFuzzer target: any bytes as the host's exchange file. Reading must finish without a crash,
// a hang or a read out of bounds, and keep the exchange data consistent.
#include "exchange/JwwGaibu.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TJGdata exchangeData;
    exchangeData.OpenTempBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    // Every entity has exactly one index entry, and the arrays hold their counts.
    const int32_t counted = exchangeData.EntLineN + exchangeData.EntCircN + exchangeData.EntArcN +
                            exchangeData.EntTextN + exchangeData.EntPntN + exchangeData.EntMarkN +
                            exchangeData.EntDimN + exchangeData.EntBlkN + exchangeData.EntSld2N +
                            exchangeData.EntSld3N + exchangeData.EntSld4N + exchangeData.EntSldCN +
                            exchangeData.EntSldEN + exchangeData.EntSldON + exchangeData.EntSldGN;
    if (counted != exchangeData.EntN) std::abort();
    if (static_cast<size_t>(exchangeData.EntN) > exchangeData.EntNo.size()) std::abort();
    if (exchangeData.IPoints.size() != 100 || exchangeData.LayStat.size() != 256) std::abort();
    return 0;
}
