#include "ui/CubicBezier.h"

#include <algorithm>
#include <cmath>

namespace {
// One coordinate of the curve: 3(1-t)²t·p1 + 3(1-t)t²·p2 + t³.
double coordinate(double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double derivative(double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

constexpr double tolerance = 1e-9;
}  // namespace

double CubicBezier::parameterFor(double x) const {
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = coordinate(t, x1_, x2_) - x;
        if (std::abs(error) < tolerance)
            return t;
        const double slope = derivative(t, x1_, x2_);
        if (std::abs(slope) < 1e-7)
            break;
        t -= error / slope;
        if (t < 0 || t > 1)
            break;
    }
    // x(t) rises monotonically for control x values in 0 ... 1, so bisection
    // always finds it.
    double low = 0;
    double high = 1;
    t = x;
    for (int i = 0; i < 64; ++i) {
        const double value = coordinate(t, x1_, x2_);
        if (std::abs(value - x) < tolerance)
            break;
        if (value < x)
            low = t;
        else
            high = t;
        t = (low + high) / 2;
    }
    return t;
}

double CubicBezier::valueAt(double x) const {
    if (!(x > 0))
        return 0;
    if (x >= 1)
        return 1;
    return coordinate(parameterFor(x), y1_, y2_);
}

double CubicBezier::slopeAt(double x) const {
    double t = parameterFor(std::clamp(x, 0.0, 1.0));
    double dx = derivative(t, x1_, x2_);
    double dy = derivative(t, y1_, y2_);
    if (std::abs(dx) < 1e-9 && std::abs(dy) < 1e-9) {
        // Both derivatives vanish at an end whose control point sits on it;
        // the slope is their ratio just inside.
        t = t < 0.5 ? 1e-6 : 1 - 1e-6;
        dx = derivative(t, x1_, x2_);
        dy = derivative(t, y1_, y2_);
    }
    if (std::abs(dx) < 1e-12)
        return dy >= 0 ? 1e6 : -1e6;
    return dy / dx;
}
