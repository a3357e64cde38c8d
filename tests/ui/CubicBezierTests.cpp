/*
 * Compares CubicBezier's valueAt and slopeAt with results found by other means: points computed
 * from the curve parameter, fixed landmark values, symmetry and finite differences. Several tests
 * loop over one table that pairs a curve object with its control points, so a new row there is
 * picked up by all of those loops.
 */
#include "ui/CubicBezier.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A point of the curve straight from its parameter, without solving for x.
std::pair<double, double> pointAt(double t, double x1, double y1, double x2, double y2) {
    // The end points are (0,0) and (1,1), so the first term drops out and the last is t cubed. For
    // easeOut at t = 0.5, x is 0.2175 + 0.125 = 0.3425 and y is 0.375 + 0.125 = 0.5.
    const double u = 1 - t;
    const double x = 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t;
    const double y = 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t;
    return {x, y};
}

// The four coordinates must repeat those the curve was built from, since pointAt() derives the
// expected values from them.
struct Curve {
    const char* name;
    CubicBezier curve;
    double x1, y1, x2, y2;
};

const Curve curves[] = {
    {"easeInOut", CubicBezier::easeInOut(), 0.42, 0, 0.58, 1},
    {"easeOut", CubicBezier::easeOut(), 0, 0, 0.58, 1},
    {"easeIn", CubicBezier::easeIn(), 0.42, 0, 1, 1},
    // x'(t) vanishes mid-curve: Newton's method stalls there.
    {"flat middle", CubicBezier(1, 0, 0, 1), 1, 0, 0, 1},
};

}  // namespace

TEST(CubicBezier, ValueForXMatchesTheCurveAtKnownPoints) {
    for (const Curve& c : curves) {
        for (double t = 0.0; t <= 1.0; t += 0.05) {
            const auto [x, y] = pointAt(t, c.x1, c.y1, c.x2, c.y2);
            EXPECT_NEAR(c.curve.valueAt(x), y, 1e-6) << c.name << " t " << t;
        }
    }
}

TEST(CubicBezier, StandardCurvesAtLandmarks) {
    EXPECT_NEAR(CubicBezier::easeInOut().valueAt(0.5), 0.5, 1e-9);
    // Values of the two curves the interface uses, at a quarter and a half.
    EXPECT_NEAR(CubicBezier::easeInOut().valueAt(0.25), 0.129162, 1e-5);
    EXPECT_NEAR(CubicBezier::easeOut().valueAt(0.5), 0.684643, 1e-5);
    EXPECT_NEAR(CubicBezier::easeOut().valueAt(0.25), 0.378138, 1e-5);
    for (double x = 0; x <= 1; x += 0.1)
        EXPECT_NEAR(CubicBezier::linear().valueAt(x), x, 1e-9);
}

TEST(CubicBezier, EaseInOutIsSymmetric) {
    // A half turn about (0.5, 0.5) swaps the control points (0.42, 0) and (0.58, 1), so values at
    // x and 1 - x add up to 1.
    const CubicBezier curve = CubicBezier::easeInOut();
    for (double x = 0; x <= 1; x += 0.0625)
        EXPECT_NEAR(curve.valueAt(x) + curve.valueAt(1 - x), 1, 1e-7) << x;
}

TEST(CubicBezier, EndsAreExactAndOutsideIsClamped) {
    for (const Curve& c : curves) {
        EXPECT_EQ(c.curve.valueAt(0), 0) << c.name;
        EXPECT_EQ(c.curve.valueAt(1), 1) << c.name;
        EXPECT_EQ(c.curve.valueAt(-3), 0) << c.name;
        EXPECT_EQ(c.curve.valueAt(2), 1) << c.name;
    }
}

TEST(CubicBezier, RisesMonotonically) {
    for (const Curve& c : curves) {
        double previous = 0;
        for (int i = 1; i <= 1000; ++i) {
            const double y = c.curve.valueAt(i / 1000.0);
            // The small allowance accepts rounding in the solver but not a real dip.
            ASSERT_GE(y, previous - 1e-9) << c.name << " at " << i;
            previous = y;
        }
    }
}

TEST(CubicBezier, SlopeAgreesWithFiniteDifferences) {
    for (const Curve& c : curves) {
        if (c.x1 == 1)
            continue;  // the flat-middle curve is vertical there
        // Staying away from 0 and 1 keeps x - h and x + h inside the range, where clamping would
        // falsify the difference.
        for (double x = 0.05; x < 0.96; x += 0.05) {
            const double h = 1e-5;
            const double numeric = (c.curve.valueAt(x + h) - c.curve.valueAt(x - h)) / (2 * h);
            EXPECT_NEAR(c.curve.slopeAt(x), numeric, 1e-3) << c.name << " x " << x;
        }
    }
}

// Near t = 0, y grows as 3t² and x as 0.58 times that, so the ratio tends to about 1.724 although
// both derivatives are zero.
TEST(CubicBezier, SlopeAtACuspFreeEndIsTheLimit) {
    // easeOut starts with both derivatives zero; the speed there is y2/x2.
    EXPECT_NEAR(CubicBezier::easeOut().slopeAt(0), 1 / 0.58, 1e-3);
}
