// Unit MyFunc, plane geometry: turning points, directions of vectors, angles brought into one
// turn, distances and the tolerance for equal reals. Degrees, anticlockwise, y up.
#include "util/MyFunc.h"

#include "util/ExtendedTrig.h"

#include <cmath>
#include <utility>

namespace {

// A short pi, not the exact one: the host turns points and measures directions with it, and the
// chains this tool and its sibling store in their shared settings file were computed with it, so
// it stays, even though straight directions come out a little above their round values. The run's
// stroke and text directions (app/Unit1Run.cpp) use the exact pi: they are only cosines and sines
// of the dialog's angles, and the answers keep the digits they have always had.
constexpr long double kPi = 3.14159265358979L;
constexpr long double kDegreesToRadians = kPi / 180;
constexpr long double kFullTurnRadians = 6.28318530717958L;
constexpr long double kFullTurnDegrees = 360;
// Both components below this: the vector has no direction.
constexpr long double kZeroVector = 1e-14L;
// Computed reals closer than this are the same; the bound itself counts as equal.
constexpr long double kSameRealTolerance = 1e-10L;
// Below this magnitude, stepping by a full turn stays exact and takes at most a few thousand
// steps.
constexpr double kStepwiseLimit = 1e6;

} // namespace

void SwapReal(double& a, double& b) noexcept {
    std::swap(a, b);
}

void RotatePoint(double x, double y, double cx, double cy, double angle, double& ox,
                 double& oy) noexcept {
    const long double g = angle * kDegreesToRadians;
    const long double c = ExtendedCos(g);
    const long double s = ExtendedSin(g);
    const long double dx = static_cast<long double>(x) - cx;
    const long double dy = static_cast<long double>(y) - cy;
    ox = static_cast<double>(cx + c * dx - s * dy);
    oy = static_cast<double>(cy + s * dx + c * dy);
}

double PointAngleRad(double dx, double dy) noexcept {
    if (std::fabs(dx) < kZeroVector && std::fabs(dy) < kZeroVector) return 0;
    // The x87 arctangent behind atan2l (the long double overload) gives the same bits on every x86
    // target; atan2 on doubles differs between C libraries in the last place.
    const double a =
        static_cast<double>(std::atan2(static_cast<long double>(dy), static_cast<long double>(dx)));
    // A direction just below the positive x axis is 0, not a value just short of a full turn.
    if (SameReal(a, 0)) return 0;
    if (a < 0) return static_cast<double>(a + kFullTurnRadians);
    return a;
}

double PointAngleDeg(double dx, double dy) noexcept {
    return static_cast<double>(PointAngleRad(dx, dy) / kDegreesToRadians);
}

double NormalizeAngle(double angle) noexcept {
    if (!std::isfinite(angle)) return 0;
    double value = angle;
    if (std::fabs(value) >= kStepwiseLimit) {
        // Up to about 7e16 each step of a full turn towards zero is exact, so the exact
        // remainder is the value the steps would reach, at once; further out a step may no
        // longer change a double at all, and the exact remainder is the only sound answer.
        value = std::fmod(value, 360.0);
    }
    while (value < 0) value = static_cast<double>(value + kFullTurnDegrees);
    while (value >= 360) value = static_cast<double>(value - kFullTurnDegrees);
    if (std::fabs(value) <= kSameRealTolerance ||
        std::fabs(value - kFullTurnDegrees) <= kSameRealTolerance) {
        return 0;
    }
    return value;
}

double Distance(double x1, double y1, double x2, double y2) noexcept {
    const long double dx = static_cast<long double>(x2) - x1;
    const long double dy = static_cast<long double>(y2) - y1;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

bool SameReal(double a, double b) noexcept {
    return std::fabs(static_cast<long double>(a) - b) <= kSameRealTolerance;
}
