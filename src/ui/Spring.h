#pragma once

#include <optional>

// A damped spring of unit mass that pulls a value toward a target, described
// the declarative way: `response` is the period in seconds of the undamped
// oscillation and `dampingFraction` the damping relative to critical (1 is
// critically damped, below 1 overshoots). So the stiffness is (2π/response)²
// and the damping 4π·dampingFraction/response.
//
// Steps are exact (the closed-form solution of the oscillator), so any step
// length is stable: a long pause between frames lands where the motion would
// have been. Retargeting keeps the current value and velocity, so a motion
// that is interrupted bends toward the new target without a jump.
class Spring {
public:
    static constexpr double defaultEpsilon = 1e-3;

    explicit Spring(double response = 0.55, double dampingFraction = 0.825, double value = 0);

    double response() const { return response_; }
    double dampingFraction() const { return dampingFraction_; }
    double stiffness() const;
    double damping() const;

    double value() const { return value_; }
    double velocity() const { return velocity_; }
    double target() const { return target_; }

    // Changes the spring's constants; value, velocity and target stay.
    void setParameters(double response, double dampingFraction);
    // Pulls toward a new target, keeping value and velocity.
    void setTarget(double target);
    void setVelocity(double velocity) { velocity_ = velocity; }
    // Puts the spring at rest on `value` (also its target).
    void reset(double value);

    // Advances the motion by dt seconds (nothing for dt <= 0). Once settled the
    // value snaps onto the target and the velocity becomes 0.
    void step(double dt);
    // Advances to `now` on the media clock from the last time given here (the
    // first call only records the time).
    void stepTo(double now);
    // Advances to the shared clock's current media time.
    void advance();
    // Forgets the last time, so that the next stepTo only records its time.
    void clearTime() { lastTime_.reset(); }

    // Close enough to the target and slow enough to stop animating.
    bool isSettled(double epsilon = defaultEpsilon) const;
    void setEpsilon(double epsilon) { epsilon_ = epsilon; }
    double epsilon() const { return epsilon_; }

private:
    double response_;
    double dampingFraction_;
    double value_;
    double velocity_ = 0;
    double target_;
    double epsilon_ = defaultEpsilon;
    std::optional<double> lastTime_;
};
