// Unit MyFunc, plane geometry: turning points, directions with their short pi, angles brought
// into one turn, distances and the 1e-10 tolerance.
#include "util/MyFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(MyFuncGeometry, PointAngleDeg_StraightDirectionsComeOutAboveTheirRoundValues) {
    // The conversion factor uses 3.14159265358979, a little short of pi.
    EXPECT_EQ(180.00000000000017, PointAngleDeg(-1, 0));
    EXPECT_EQ(90.00000000000009, PointAngleDeg(0, 1));
    EXPECT_EQ(0.0, PointAngleDeg(1, 0));
    EXPECT_NEAR(315, PointAngleDeg(1, -1), 1e-12);
    EXPECT_NEAR(270, PointAngleDeg(0, -5), 1e-12);
    EXPECT_NEAR(45, PointAngleDeg(2, 2), 1e-12);
}

TEST(MyFuncGeometry, PointAngleRad_ZeroVectorAndJustBelowTheXAxisGiveZero) {
    const struct {
        double dx;
        double dy;
        double angle;
    } cases[] = {
        {0, 0, 0},
        {1e-15, -1e-15, 0},
        {-9.9e-15, 9.9e-15, 0}, // both components below 1e-14: no direction
        {1, -1e-12, 0},         // just below the x axis
        {1, -5e-11, 0},
        {-1, 0, 3.141592653589793},
        {0, -1e-14, 0}, // the double nearest 1e-14 lies below the extended bound
        {0, -1.0000000000000001e-14, 6.28318530717958 - 3.141592653589793 / 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.angle, PointAngleRad(c.dx, c.dy)) << c.dx << " " << c.dy;
    EXPECT_EQ(0.0, PointAngleDeg(1e-15, -1e-15));
    EXPECT_EQ(0.0, PointAngleDeg(1, -1e-12));
    // Beyond the tolerance the angle wraps to just below the short full turn.
    const double belowAxis = PointAngleRad(1, -2e-10);
    EXPECT_LT(belowAxis, 6.28318530717958);
    EXPECT_NEAR(6.28318530717958 - 2e-10, belowAxis, 1e-15);
    EXPECT_NEAR(6.28318530717958 - 3.141592653589793 / 2, PointAngleRad(0, -1), 1e-15);
}

TEST(MyFuncGeometry, NormalizeAngle_BringsAnglesIntoOneTurnAndSnapsNearZero) {
    const struct {
        double angle;
        double normal;
    } cases[] = {
        {0, 0},
        {-90, 270},
        {725, 5},
        {360, 0},
        {720, 0},
        {-720, 0},
        {-360.5, 359.5},
        {359.99999999995, 0}, // within 1e-10 of a full turn
        {359.9999999998, 359.9999999998},
        {-1e-12, 0},
        {1e-11, 0},
        {5e-11, 0},
        {2e-10, 2e-10},
        {1e-10, 1e-10}, // the double 1e-10 lies just above the extended bound
        {999999.5, 279.5},
        {1000000.5, 280.5},
        {-9999999.75, 80.25},
    };
    for (const auto& c : cases) EXPECT_EQ(c.normal, NormalizeAngle(c.angle)) << c.angle;
}

TEST(MyFuncGeometry, NormalizeAngle_ReturnsForHugeAndNonFiniteAngles) {
    const double huge[] = {1e17, -1e17, 1e300, -1e300, std::numeric_limits<double>::max()};
    for (double angle : huge) {
        const double normal = NormalizeAngle(angle);
        EXPECT_GE(normal, 0) << angle;
        EXPECT_LT(normal, 360) << angle;
    }
    EXPECT_EQ(0.0, NormalizeAngle(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(0.0, NormalizeAngle(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(0.0, NormalizeAngle(std::numeric_limits<double>::quiet_NaN()));
}

TEST(MyFuncGeometry, RotatePoint_TurnsAboutTheCentreWithTheShortPi) {
    double ox = 0;
    double oy = 0;
    RotatePoint(1, 0, 0, 0, 90, ox, oy);
    EXPECT_EQ(1.0, oy);
    EXPECT_NEAR(1.6192e-15, ox, 1e-19); // not 0: the angle falls short of a right angle
    RotatePoint(2, 1, 1, 1, 180, ox, oy);
    EXPECT_NEAR(0, ox, 1e-14);
    EXPECT_NEAR(1, oy, 1e-14);
    RotatePoint(3, 4, 1, 1, -90, ox, oy);
    EXPECT_NEAR(4, ox, 1e-14);
    EXPECT_NEAR(-1, oy, 1e-14);
    RotatePoint(12.5, -7.25, 3, 4, 0, ox, oy);
    EXPECT_EQ(12.5, ox);
    EXPECT_EQ(-7.25, oy);
}

TEST(MyFuncGeometry, RotatePoint_ReadsItsInputsBeforeWritingTheOutputs) {
    double x = 2;
    double y = 1;
    RotatePoint(x, y, 1, 1, 90, x, y);
    EXPECT_NEAR(1, x, 1e-14);
    EXPECT_NEAR(2, y, 1e-14);
}

TEST(MyFuncGeometry, Distance_IsEuclideanWithoutIntermediateOverflow) {
    EXPECT_EQ(5.0, Distance(0, 0, 3, 4));
    EXPECT_EQ(5.0, Distance(3, 4, 0, 0));
    EXPECT_EQ(0.0, Distance(7.5, -2, 7.5, -2));
    EXPECT_DOUBLE_EQ(5e200, Distance(0, 0, 3e200, 4e200)); // the squares exceed a double
}

TEST(MyFuncGeometry, SameReal_IncludesTheExtendedBoundOnly) {
    const double justBelow = std::nextafter(1e-10, 0.0);
    const struct {
        double a;
        double b;
        bool same;
    } cases[] =
        {
            {1, 1, true},         {1, 1 + 5e-11, true},  {1, 1 + 2e-10, false},
            {0, justBelow, true}, {0, -justBelow, true}, {justBelow, 0, true},
            {0, 1e-10, false}, // the double nearest 1e-10 lies above the extended bound
            {1e-10, 0, false},    {-1, 1, false},
        };
    for (const auto& c : cases) EXPECT_EQ(c.same, SameReal(c.a, c.b)) << c.a << " " << c.b;
}

TEST(MyFuncGeometry, SwapReal_ExchangesBitForBit) {
    double a = -0.0;
    double b = std::numeric_limits<double>::quiet_NaN();
    SwapReal(a, b);
    EXPECT_TRUE(std::isnan(a));
    EXPECT_EQ(0.0, b);
    EXPECT_TRUE(std::signbit(b));
}

} // namespace
