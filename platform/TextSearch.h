// Finding the first of a few characters in UTF-16 text, eight at a time where the processor
// can: the line ends of a decoded file and the field ends of its lines are found this way.
#pragma once

#include <bit>
#include <cstddef>
#include <string_view>

// SSE2 is part of every x86-64 processor; other targets take the plain loop. This is the one
// place that asks which.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

// The position of the first of the `Stops` characters at or after `from`, or the text's length.
// Most of a large exchange file is short lines of numbers, and finding the ends of its lines and
// fields is much of the reading.
template <char16_t... Stops> size_t FirstOf(std::u16string_view text, size_t from) noexcept {
    const size_t length = text.size();
    const char16_t* data = text.data();
    size_t i = from;
#if defined(__SSE2__)
    for (; i + 8 <= length; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i found = _mm_setzero_si128();
        ((found = _mm_or_si128(found,
                               _mm_cmpeq_epi16(chunk, _mm_set1_epi16(static_cast<short>(Stops))))),
         ...);
        if (const int mask = _mm_movemask_epi8(found); mask != 0) {
            return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask))) / 2;
        }
    }
#endif
    for (; i < length; ++i) {
        if (((data[i] == Stops) || ...)) return i;
    }
    return length;
}

} // namespace platform
