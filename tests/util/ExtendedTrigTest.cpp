// The extended sine and cosine give, rounded to double, the correctly rounded values of the exact
// argument, and so the same bits on every target: the same table runs natively and under Wine,
// where the Windows runtime's own cosine of 90 degrees differs in the fifth digit.
#include "util/ExtendedTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

struct TrigCase {
    double x, cosine, sine;
};

// Arguments: degrees times pi / 180 in double as the dialog's directions are made (0, 1, 30, 45,
// 60, 89.999999, 90, 120, 135, 180, 210, 270, 300, 359.9999999, -90, -450, 1e6 + 90,
// 123456.789), then plain radians; results rounded from a 300-bit evaluation.
const TrigCase kCases[] = {
    {0x0.0p+0, 0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.1df46a2529d39p-6, 0x1.ffec097f5af8ap-1, 0x1.1df0b2b89dd1ep-6},
    {0x1.0c152382d7365p-1, 0x1.bb67ae8584cabp-1, 0x1.fffffffffffffp-2},
    {0x1.921fb54442d18p-1, 0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bccp-1},
    {0x1.0c152382d7365p+0, 0x1.0000000000001p-1, 0x1.bb67ae8584caap-1},
    {0x1.921fb4f94cb87p+0, 0x1.2bd86451a6263p-26, 0x1.fffffffffffffp-1},
    {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, 0x1.0000000000000p+0},
    {0x1.0c152382d7365p+1, -0x1.ffffffffffffcp-2, 0x1.bb67ae8584cabp-1},
    {0x1.2d97c7f3321d2p+1, -0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},
    {0x1.921fb54442d18p+1, -0x1.0000000000000p+0, 0x1.1a62633145c07p-53},
    {0x1.d524fe24f89f2p+1, -0x1.bb67ae8584caap-1, -0x1.0000000000001p-1},
    {0x1.2d97c7f3321d2p+2, -0x1.a79394c9e8a0ap-53, -0x1.0000000000000p+0},
    {0x1.4f1a6c638d03fp+2, 0x1.0000000000001p-1, -0x1.bb67ae8584caap-1},
    {0x1.921fb5426310ep+2, 0x1.0000000000000p+0, -0x1.dfc0a469898ccp-30},
    {-0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.0000000000000p+0},
    {-0x1.f6a7a2955385ep+2, 0x1.60fafbfd97309p-52, -0x1.0000000000000p+0},
    {0x1.10bb74092e289p+14, 0x1.f838b8c81210dp-1, 0x1.63a1a7e0b02fcp-3},
    {0x1.0d57474965437p+11, 0x1.d68efde6f854fp-1, -0x1.9393c3aa77c51p-2},
    {0x1.56e1fc2f8f359p-997, 0x1.0000000000000p+0, 0x1.56e1fc2f8f359p-997},
    {0x1.0000000000000p-1, 0x1.c1528065b7d50p-1, 0x1.eaee8744b05f0p-2},
    {0x1.0000000000000p+0, 0x1.14a280fb5068cp-1, 0x1.aed548f090ceep-1},
    {0x1.dcd6500000000p+29, 0x1.acff8c7364234p-1, 0x1.1778cae83c69bp-1},
    {-0x1.8000000000000p+1, -0x1.fae04be85e5d2p-1, -0x1.210386db6d55bp-3},
};

TEST(ExtendedTrig, RoundsToTheCorrectlyRoundedValueOfTheExactArgument) {
    for (const TrigCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << c.x);
        EXPECT_EQ(static_cast<double>(ExtendedCos(c.x)), c.cosine);
        EXPECT_EQ(static_cast<double>(ExtendedSin(c.x)), c.sine);
    }
}

// Away from the table: the identities that tie sine to cosine hold to a few extended units in
// the last place (about 1e-19), a hundred times closer than a double could tell, across many turns
// and both signs.
TEST(ExtendedTrig, KeepsTheIdentitiesAcrossManyTurns) {
    constexpr long double kBound = 1e-17L;
    std::mt19937_64 random(38);
    std::uniform_real_distribution<double> argument(-1e5, 1e5);
    for (int n = 0; n < 20000; ++n) {
        const long double x = argument(random);
        const long double s = ExtendedSin(x), c = ExtendedCos(x);
        ASSERT_LT(std::fabs(s * s + c * c - 1), kBound) << static_cast<double>(x);
        ASSERT_EQ(ExtendedSin(-x), -s) << static_cast<double>(x);
        const long double sh = ExtendedSin(x / 2), ch = ExtendedCos(x / 2);
        ASSERT_LT(std::fabs(2 * sh * ch - s), kBound) << static_cast<double>(x);
        ASSERT_LT(std::fabs(ch * ch - sh * sh - c), kBound) << static_cast<double>(x);
    }
}

TEST(ExtendedTrig, NotFiniteGivesNaN) {
    for (long double x : {INFINITY, -INFINITY, NAN}) {
        EXPECT_TRUE(std::isnan(ExtendedSin(x)));
        EXPECT_TRUE(std::isnan(ExtendedCos(x)));
    }
}

} // namespace
