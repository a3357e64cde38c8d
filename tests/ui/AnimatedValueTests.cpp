/*
 * Steps a virtual clock and the shared AnimationDriver by hand to check how AnimatedValue moves,
 * retargets, jumps and stops. A test starts an animation, advances the clock, then ticks the
 * driver, which updates the running values and calls their change callbacks. The driver is shared
 * by the whole process, so the checks of its active count hold only if no value from elsewhere is
 * still running. Expected numbers come from the curve at a known fraction of its duration.
 */
#include "platform/VirtualTime.h"
#include "ui/AnimatedValue.h"
#include "ui/AnimationDriver.h"
#include "ui/Animations.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Virtual time, and one driver frame per step as the 60 Hz timer would give.
class AnimatedValueTest : public ::testing::Test {
protected:
    // The clock moves before the tick, so a frame sees the new time; ticking first would leave the
    // values one step behind.
    void frames(int count, double step = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            time.advance(step);
            AnimationDriver::shared().tick();
        }
    }
    // Runs frames until nothing animates (at most ten seconds' worth).
    int runToIdle() {
        int count = 0;
        // An animation that never settles ends the loop at 600 frames instead of hanging the test.
        while (AnimationDriver::shared().activeCount() > 0 && count < 600) {
            frames(1);
            ++count;
        }
        return count;
    }

    // Declared before the scope that refers to it, so the clock is still alive when the scope is
    // torn down.
    VirtualTime time;
    VirtualTime::Scope scope{time};
};

}  // namespace

TEST_F(AnimatedValueTest, TimedCurveFollowsItsCurveAndEndsOnTheTarget) {
    AnimatedValue value(10);
    int changes = 0;
    value.setOnChange([&] { ++changes; });
    value.animateTo(20, 0.18, CubicBezier::easeOut());
    EXPECT_TRUE(value.isAnimating());
    EXPECT_EQ(value.value(), 10);  // nothing moves before the first frame

    // 0.09 s is half of 0.18 s, so the value is 10 plus 10 times the curve at 0.5, about 16.85.
    time.advance(0.09);
    AnimationDriver::shared().tick();
    EXPECT_NEAR(value.value(), 10 + 10 * CubicBezier::easeOut().valueAt(0.5), 1e-9);

    // The total is now 0.29 s, past the end, and the result must equal the target exactly, with no
    // rounding left over.
    time.advance(0.2);
    AnimationDriver::shared().tick();
    EXPECT_EQ(value.value(), 20);
    EXPECT_FALSE(value.isAnimating());
    // One change for each of the two ticks; starting the animation reports none.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(AnimationDriver::shared().activeCount(), 0);
    EXPECT_FALSE(AnimationDriver::shared().isTimerRunning());
}

TEST_F(AnimatedValueTest, DelayHoldsTheValueUntilItEnds) {
    AnimatedValue opacity(0);
    opacity.animateTo(1, 0.25, CubicBezier::easeOut(), 0.12);
    frames(6);  // 0.1 s
    EXPECT_EQ(opacity.value(), 0);
    // The first 0.02 s uses up the rest of the 0.12 s delay, and 0.125 s is half of the 0.25 s
    // curve.
    time.advance(0.02 + 0.125);
    AnimationDriver::shared().tick();
    EXPECT_NEAR(opacity.value(), CubicBezier::easeOut().valueAt(0.5), 1e-9);
    runToIdle();
    EXPECT_EQ(opacity.value(), 1);
}

TEST_F(AnimatedValueTest, SpringSettlesOnTheTargetAndTheDriverGoesIdle) {
    AnimatedValue scale(1);
    scale.springTo(1.12, 0.25, 0.7);
    EXPECT_TRUE(AnimationDriver::shared().isTimerRunning());
    const int count = runToIdle();
    // The lower bound shows that the spring took time to move, the upper one that it settled
    // within two seconds and not at the cap of runToIdle().
    EXPECT_GT(count, 5);
    EXPECT_LT(count, 120);
    EXPECT_EQ(scale.value(), 1.12);
    EXPECT_FALSE(scale.isAnimating());
    EXPECT_FALSE(AnimationDriver::shared().isTimerRunning());
}

TEST_F(AnimatedValueTest, RetargetedSpringKeepsItsVelocity) {
    AnimatedValue x(0);
    x.springTo(100, 0.42, 0.8);
    frames(5);
    const double velocity = x.velocity();
    const double position = x.value();
    ASSERT_GT(velocity, 0);
    x.springTo(0, 0.42, 0.8);
    EXPECT_DOUBLE_EQ(x.velocity(), velocity);
    EXPECT_DOUBLE_EQ(x.value(), position);
    frames(1);
    // Still moving forward for a moment: the momentum carries over.
    EXPECT_GT(x.value(), position);
    runToIdle();
    EXPECT_EQ(x.value(), 0);
}

TEST_F(AnimatedValueTest, SpringTakesOverTheSpeedOfATimedCurve) {
    AnimatedValue x(0);
    x.animateTo(100, 1.0, CubicBezier::linear());
    frames(30);
    // The line covers 100 units in one second, so its speed is 100 per second at any point before
    // the end.
    EXPECT_NEAR(x.velocity(), 100, 1e-6);
    x.springTo(200, 0.42, 0.8);
    EXPECT_NEAR(x.velocity(), 100, 1e-6);
}

TEST_F(AnimatedValueTest, TimedCurveRetargetStartsFromTheCurrentValue) {
    AnimatedValue x(0);
    x.animateTo(100, 0.2, CubicBezier::linear());
    frames(6);  // halfway
    const double middle = x.value();
    EXPECT_NEAR(middle, 50, 1e-6);
    x.animateTo(0, 0.2, CubicBezier::linear());
    // Half of the new 0.2 s takes the value from 50 to 25; a restart from the old target of 100
    // would give 50.
    time.advance(0.1);
    AnimationDriver::shared().tick();
    EXPECT_NEAR(x.value(), middle / 2, 1e-6);
}

TEST_F(AnimatedValueTest, InstantSwitchEndsEveryAnimationAtOnce) {
    Animations::InstantScope instant;
    AnimatedValue a(0), b(0);
    int changes = 0;
    a.setOnChange([&] { ++changes; });
    a.springTo(5, 0.42, 0.8);
    // The instant switch skips the 0.12 s delay as well as the curve.
    b.animateTo(3, 0.25, CubicBezier::easeOut(), 0.12);
    EXPECT_EQ(a.value(), 5);
    EXPECT_EQ(b.value(), 3);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(a.isAnimating());
    EXPECT_EQ(AnimationDriver::shared().activeCount(), 0);
}

TEST_F(AnimatedValueTest, InstantScopePutsThePreviousStateBack) {
    ASSERT_FALSE(Animations::isInstant());
    {
        Animations::InstantScope instant;
        EXPECT_TRUE(Animations::isInstant());
    }
    EXPECT_FALSE(Animations::isInstant());
}

TEST_F(AnimatedValueTest, JumpEndsARunningAnimation) {
    AnimatedValue x(0);
    x.springTo(10, 0.42, 0.8);
    x.jumpTo(3);
    EXPECT_EQ(x.value(), 3);
    EXPECT_EQ(x.target(), 3);
    EXPECT_EQ(AnimationDriver::shared().activeCount(), 0);
    // More frames would show a spring still pulling towards 10.
    frames(3);
    EXPECT_EQ(x.value(), 3);
}

TEST_F(AnimatedValueTest, SpringToWhereItRestsStartsNothing) {
    AnimatedValue x(4);
    int changes = 0;
    x.setOnChange([&] { ++changes; });
    x.springTo(4, 0.42, 0.8);
    EXPECT_FALSE(x.isAnimating());
    EXPECT_EQ(AnimationDriver::shared().activeCount(), 0);
    EXPECT_EQ(changes, 0);
}

TEST_F(AnimatedValueTest, DestroyedValueLeavesTheDriver) {
    auto x = std::make_unique<AnimatedValue>(0);
    x->springTo(1, 0.42, 0.8);
    EXPECT_EQ(AnimationDriver::shared().activeCount(), 1);
    x.reset();
    EXPECT_EQ(AnimationDriver::shared().activeCount(), 0);
    EXPECT_FALSE(AnimationDriver::shared().isTimerRunning());
    frames(2);  // nothing dangles
}

TEST_F(AnimatedValueTest, ChangeCallbackMayDestroyAnotherRunningValue) {
    auto victim = std::make_unique<AnimatedValue>(0);
    AnimatedValue killer(0);
    // The callback runs inside the driver's tick, so a registered value disappears while that tick
    // is in progress. Later calls reset a pointer that is already null, which does nothing.
    killer.setOnChange([&] { victim.reset(); });
    killer.animateTo(1, 0.5, CubicBezier::linear());
    victim->animateTo(1, 0.5, CubicBezier::linear());
    frames(1);
    EXPECT_EQ(victim, nullptr);
    runToIdle();
    EXPECT_EQ(killer.value(), 1);
}

TEST_F(AnimatedValueTest, LongPauseBetweenFramesFinishesTheAnimation) {
    AnimatedValue x(0);
    x.springTo(50, 0.42, 0.8);
    // A single step of 30 s must land exactly on the target, not overshoot or diverge.
    frames(1, 30.0);  // the machine slept
    EXPECT_EQ(x.value(), 50);
    EXPECT_EQ(AnimationDriver::shared().activeCount(), 0);
}
