/*
 * Moves a value toward a target by evaluating the damped oscillator's exact solution over a time
 * step. step works on the offset from the target and writes back value and velocity; stepTo and
 * advance derive its dt from successive clock times. Each step starts from the stored state, so
 * target and parameters may change between steps.
 */
#include "ui/Spring.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Below this response the spring is treated as infinitely stiff.
constexpr double minimumResponse = 1e-6;
}

// The lower bound on response keeps 2π/response finite when 0 or less is passed.
Spring::Spring(double response, double dampingFraction, double value)
    : response_(std::max(response, minimumResponse)), dampingFraction_(std::max(dampingFraction, 0.0)),
      value_(value), target_(value) {}

double Spring::stiffness() const {
    const double omega = 2 * std::numbers::pi / response_;
    return omega * omega;
}

double Spring::damping() const { return 4 * std::numbers::pi * dampingFraction_ / response_; }

void Spring::setParameters(double response, double dampingFraction) {
    response_ = std::max(response, minimumResponse);
    dampingFraction_ = std::max(dampingFraction, 0.0);
}

void Spring::setTarget(double target) { target_ = target; }

// lastTime_ is kept, so the next stepTo still measures from the previous time unless clearTime is
// called.
void Spring::reset(double value) {
    value_ = value;
    target_ = value;
    velocity_ = 0;
}

void Spring::step(double dt) {
    // The negated test also refuses a NaN dt.
    if (!(dt > 0))
        return;
    const double omega = 2 * std::numbers::pi / response_;
    const double zeta = dampingFraction_;
    const double x0 = value_ - target_;
    const double v0 = velocity_;
    double x = 0;
    double v = 0;
    if (zeta < 1) {
        // Underdamped: a decaying oscillation.
        const double wd = omega * std::sqrt(1 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * dt);
        // Chosen so that the velocity at dt = 0 is v0: there c = 1 and s = 0, which leaves b·wd -
        // zeta·omega·x0.
        const double b = (v0 + zeta * omega * x0) / wd;
        const double c = std::cos(wd * dt);
        const double s = std::sin(wd * dt);
        x = decay * (x0 * c + b * s);
        v = decay * ((b * wd - zeta * omega * x0) * c - (x0 * wd + zeta * omega * b) * s);
    } else if (zeta == 1) {
        // Critically damped.
        const double decay = std::exp(-omega * dt);
        const double b = v0 + omega * x0;
        x = decay * (x0 + b * dt);
        v = decay * (b - omega * (x0 + b * dt));
    } else {
        // Overdamped: two decaying exponentials.
        const double root = omega * std::sqrt(zeta * zeta - 1);
        const double r1 = -zeta * omega + root;
        const double r2 = -zeta * omega - root;
        // Solves c1 + c2 = x0 and c1·r1 + c2·r2 = v0 for the starting state.
        const double c1 = (v0 - r2 * x0) / (r1 - r2);
        const double c2 = x0 - c1;
        const double e1 = std::exp(r1 * dt);
        const double e2 = std::exp(r2 * dt);
        x = c1 * e1 + c2 * e2;
        v = c1 * r1 * e1 + c2 * r2 * e2;
    }
    value_ = target_ + x;
    velocity_ = v;
    // Both offset and velocity must be small: a value crossing the target at speed is near it but
    // still moving.
    if (isSettled(epsilon_)) {
        value_ = target_;
        velocity_ = 0;
    }
}

void Spring::stepTo(double now) {
    if (lastTime_)
        step(now - *lastTime_);
    lastTime_ = now;
}

void Spring::advance() { stepTo(Clock::shared().mediaNow()); }

bool Spring::isSettled(double epsilon) const {
    return std::abs(value_ - target_) <= epsilon && std::abs(velocity_) <= epsilon;
}
