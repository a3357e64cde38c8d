#pragma once

// A timing curve: the cubic Bézier from (0, 0) to (1, 1) with the control
// points (x1, y1) and (x2, y2), read as progress y for elapsed fraction x.
class CubicBezier {
public:
    constexpr CubicBezier(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

    static constexpr CubicBezier linear() { return {0, 0, 1, 1}; }
    static constexpr CubicBezier easeIn() { return {0.42, 0, 1, 1}; }
    static constexpr CubicBezier easeOut() { return {0, 0, 0.58, 1}; }
    static constexpr CubicBezier easeInOut() { return {0.42, 0, 0.58, 1}; }

    // Progress at elapsed fraction x; x is clamped to 0 ... 1.
    double valueAt(double x) const;
    // dy/dx at elapsed fraction x (the speed of progress per unit of x).
    double slopeAt(double x) const;

    bool operator==(const CubicBezier&) const = default;

private:
    // The curve parameter t whose x is `x` (Newton's method, then bisection).
    double parameterFor(double x) const;

    double x1_, y1_, x2_, y2_;
};
