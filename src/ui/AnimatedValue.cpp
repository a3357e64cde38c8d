/*
 * Moves a number by a spring or along a timed curve, never both at once. springTo and animateTo
 * prepare the motion and join the AnimationDriver, whose ticks compute the value until the motion
 * ends and finish() leaves the driver again.
 */
#include "ui/AnimatedValue.h"

#include "platform/Clock.h"
#include "ui/AnimationDriver.h"
#include "ui/Animations.h"

AnimatedValue::AnimatedValue(double value) : value_(value), target_(value) {}

AnimatedValue::~AnimatedValue() { AnimationDriver::shared().remove(this); }

bool AnimatedValue::isAnimating() const { return spring_.has_value() || timed_.has_value(); }

void AnimatedValue::setValue(double value) {
    if (value == value_)
        return;
    value_ = value;
    if (onChange_)
        onChange_();
}

void AnimatedValue::finish() {
    spring_.reset();
    timed_.reset();
    AnimationDriver::shared().remove(this);
}

void AnimatedValue::jumpTo(double value) {
    target_ = value;
    // Ends the motion before the callback can run, so an animation started from the callback is
    // not cleared here. tick keeps the same order.
    finish();
    setValue(value);
}

double AnimatedValue::timedValueAt(const Timed& timed, double now) const {
    // Without a duration the value steps at the start time, which also avoids dividing by zero.
    if (timed.duration <= 0)
        return now >= timed.start ? target_ : timed.from;
    // Negative during the delay, where the curve gives 0 and the value rests at its origin. From
    // 10 to 20 in 2 s on a linear curve, 0.5 s gives 0.25 and so 12.5.
    const double fraction = (now - timed.start) / timed.duration;
    return timed.from + (target_ - timed.from) * timed.curve.valueAt(fraction);
}

double AnimatedValue::velocity() const {
    if (spring_)
        return spring_->velocity();
    if (timed_ && timed_->duration > 0) {
        const double fraction = (lastTick_ - timed_->start) / timed_->duration;
        if (fraction <= 0 || fraction >= 1)
            return 0;
        // The slope is per fraction of the duration; dividing makes it per second. A linear move
        // of 100 units in 0.5 s gives 200.
        return (target_ - timed_->from) * timed_->curve.slopeAt(fraction) / timed_->duration;
    }
    return 0;
}

void AnimatedValue::springTo(double target, double response, double dampingFraction, double epsilon) {
    if (Animations::isInstant()) {
        jumpTo(target);
        return;
    }
    const double now = Clock::shared().mediaNow();
    if (!spring_) {
        // Read before timed_ is cleared, since the speed comes from the curve.
        const double handedOver = velocity();
        timed_.reset();
        spring_.emplace(response, dampingFraction, value_);
        spring_->setVelocity(handedOver);
        spring_->stepTo(now);
    } else {
        // Finish the motion toward the old target up to now, then bend away.
        spring_->stepTo(now);
        spring_->setParameters(response, dampingFraction);
    }
    spring_->setEpsilon(epsilon);
    spring_->setTarget(target);
    target_ = target;
    lastTick_ = now;
    if (spring_->isSettled(epsilon)) {
        jumpTo(target);
        return;
    }
    AnimationDriver::shared().add(this);
}

void AnimatedValue::animateTo(double target, double duration, const CubicBezier& curve, double delay) {
    // A zero duration with a delay is still animated: the value waits, then steps.
    if (Animations::isInstant() || (duration <= 0 && delay <= 0)) {
        jumpTo(target);
        return;
    }
    const double now = Clock::shared().mediaNow();
    spring_.reset();
    target_ = target;
    timed_ = Timed{value_, now + delay, duration, curve};
    lastTick_ = now;
    AnimationDriver::shared().add(this);
}

void AnimatedValue::tick(double now) {
    lastTick_ = now;
    if (spring_) {
        spring_->stepTo(now);
        const bool settled = spring_->isSettled(spring_->epsilon());
        // Copied first, because finish() destroys the spring.
        const double value = spring_->value();
        if (settled)
            finish();
        setValue(value);
    } else if (timed_) {
        const bool done = now >= timed_->start + timed_->duration;
        const double value = done ? target_ : timedValueAt(*timed_, now);
        if (done)
            finish();
        setValue(value);
    } else {
        finish();
    }
}
