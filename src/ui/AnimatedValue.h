#pragma once

#include "ui/CubicBezier.h"
#include "ui/Spring.h"

#include <functional>
#include <optional>

// One animated number of a view (a scale, an opacity, a coordinate). It moves
// either with a spring or along a timed curve, is ticked by the shared
// AnimationDriver while it moves, and calls its change callback after every
// change of its value so that the owner can repaint. With
// Animations::setInstant(true) every animation ends where it was started.
// Main thread only; the owner keeps it (it leaves the driver when destroyed).
class AnimatedValue {
public:
    explicit AnimatedValue(double value = 0);
    ~AnimatedValue();
    AnimatedValue(const AnimatedValue&) = delete;
    AnimatedValue& operator=(const AnimatedValue&) = delete;

    double value() const { return value_; }
    // Where the current or last animation ends.
    double target() const { return target_; }
    bool isAnimating() const;

    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    // Sets the value at once, ending any animation.
    void jumpTo(double value);
    // Springs toward `target`. A running spring keeps its velocity; a running
    // timed curve hands over its current speed.
    void springTo(double target, double response, double dampingFraction, double epsilon = Spring::defaultEpsilon);
    // Moves from the current value to `target` along `curve` in `duration`
    // seconds, starting `delay` seconds from now.
    void animateTo(double target, double duration, const CubicBezier& curve, double delay = 0);

    // The value's speed in units per second right now.
    double velocity() const;

    // One frame at media time `now` (the driver calls it).
    void tick(double now);

private:
    struct Timed {
        double from;
        double start;
        double duration;
        CubicBezier curve;
    };

    void setValue(double value);
    void finish();
    double timedValueAt(const Timed& timed, double now) const;

    double value_;
    double target_;
    std::optional<Spring> spring_;
    std::optional<Timed> timed_;
    double lastTick_ = 0;
    std::function<void()> onChange_;
};
