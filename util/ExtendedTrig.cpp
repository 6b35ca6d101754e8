// Both functions reduce the argument to r in [-pi/4, pi/4] by the nearest multiple k of pi / 2
// (Cody and Waite: pi / 2 in three parts, the first two short enough that k times them is exact),
// then evaluate the Taylor series of sin r or cos r, which on that interval is exact to far below
// an extended unit in the last place once it reaches the 25th power.
#include "util/ExtendedTrig.h"

#include <cmath>
#include <limits>

namespace {

constexpr long double kTwoOverPi = 0xa2f9836e4e44152ap-64L;
// pi / 2 = kHalfPi1 + kHalfPi2 + kHalfPi3, the first two of 32 significant bits each.
constexpr long double kHalfPi1 = 0xc90fdaa2p-31L;
constexpr long double kHalfPi2 = 0x85a308d3p-65L;
constexpr long double kHalfPi3 = 0x98cc51701b839a25p-132L;

constexpr int kLastSinPower = 25;
constexpr int kLastCosPower = 26;

// 1 / n! for n up to the last power, each rounded once by the compiler.
struct InverseFactorials {
    long double value[kLastCosPower + 1]{};
    constexpr InverseFactorials() {
        long double factorial = 1;
        for (int n = 0; n <= kLastCosPower; ++n) {
            if (n > 0) factorial *= n;
            value[n] = 1.0L / factorial;
        }
    }
};
constexpr InverseFactorials kInverse;

// The sum of (-1)^(n/2) r^(n - first) / n! for n = first, first + 2, ..., last, by Horner from the
// highest power; r2 is r².
long double AlternatingSeries(long double r2, int first, int last) noexcept {
    long double sum = 0;
    for (int n = last; n >= first; n -= 2) {
        const long double term = ((n / 2) % 2 == 0) ? kInverse.value[n] : -kInverse.value[n];
        sum = sum * r2 + term;
    }
    return sum;
}

// sin r = r (1 - r²/3! + r⁴/5! - ...); cos r = 1 - r²/2! + r⁴/4! - ...
long double SinReduced(long double r) noexcept {
    return r * AlternatingSeries(r * r, 1, kLastSinPower);
}

long double CosReduced(long double r) noexcept {
    return AlternatingSeries(r * r, 0, kLastCosPower);
}

// The remainder r and the quarter turn (k mod 4) of x = k pi/2 + r.
long double Reduce(long double x, int& quarter) noexcept {
    const long double k = std::floor(x * kTwoOverPi + 0.5L);
    // k mod 4 from its value; fmod is exact, and for huge k any answer is as good as another.
    long double turns = std::fmod(k, 4.0L);
    if (turns < 0) turns += 4;
    quarter = static_cast<int>(turns);
    return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

// sin(k pi/2 + r) for k mod 4 = quarter.
long double SinOnQuarter(int quarter, long double r) noexcept {
    switch (quarter % 4) {
    case 0:
        return SinReduced(r);
    case 1:
        return CosReduced(r);
    case 2:
        return -SinReduced(r);
    default:
        return -CosReduced(r);
    }
}

} // namespace

long double ExtendedSin(long double x) noexcept {
    if (!std::isfinite(x)) return std::numeric_limits<long double>::quiet_NaN();
    int quarter = 0;
    const long double r = Reduce(x, quarter);
    return SinOnQuarter(quarter, r);
}

// cos x = sin(x + pi/2): one quarter further on.
long double ExtendedCos(long double x) noexcept {
    if (!std::isfinite(x)) return std::numeric_limits<long double>::quiet_NaN();
    int quarter = 0;
    const long double r = Reduce(x, quarter);
    return SinOnQuarter(quarter + 1, r);
}
