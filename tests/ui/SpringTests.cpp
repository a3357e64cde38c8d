/*
 * Checks the motion of Spring: its constants, its path, how it settles and how it follows the
 * clock. A spring gets a response, a damping fraction and a start value, then a target, and moves
 * by step or advance. Expected values come from the integrate function, from known formulas or
 * from a second spring moved another way. Tests that compare the free motion closely mostly set
 * epsilon to 0, so that settling on the target can't disturb the result.
 */
#include "platform/VirtualTime.h"
#include "ui/Spring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Reference motion by classical Runge-Kutta integration of x'' = -k(x - target) - c·x'.
struct State {
    double x;
    double v;
};

State integrate(State s, double target, double k, double c, double seconds) {
    // The longest run here, 0.7 seconds, gives steps of 35 microseconds, which keeps the
    // reference's own error well below the tolerances.
    const int steps = 20000;
    const double h = seconds / steps;
    auto accel = [&](double x, double v) { return -k * (x - target) - c * v; };
    for (int i = 0; i < steps; ++i) {
        // The x slopes are velocities and the v slopes accelerations. All four pairs must be
        // computed from the same starting state, so s changes only after the last one.
        const double k1x = s.v, k1v = accel(s.x, s.v);
        const double k2x = s.v + h / 2 * k1v, k2v = accel(s.x + h / 2 * k1x, s.v + h / 2 * k1v);
        const double k3x = s.v + h / 2 * k2v, k3v = accel(s.x + h / 2 * k2x, s.v + h / 2 * k2v);
        const double k4x = s.v + h * k3v, k4v = accel(s.x + h * k3x, s.v + h * k3v);
        s.x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        s.v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    return s;
}

}  // namespace

TEST(Spring, ConstantsFollowResponseAndDampingFraction) {
    const Spring spring(0.42, 0.8);
    const double omega = 2 * std::numbers::pi / 0.42;
    // For unit mass the stiffness is omega squared: 2π / 0.42 is about 14.96, which gives about
    // 223.8.
    EXPECT_NEAR(spring.stiffness(), omega * omega, 1e-9);
    // This is 2 · 0.8 · omega, about 23.94.
    EXPECT_NEAR(spring.damping(), 4 * std::numbers::pi * 0.8 / 0.42, 1e-9);
}

// The closed-form steps must agree with a numerical integration in every
// damping regime, in value and in velocity, from a moving start.
TEST(Spring, StepsMatchNumericalIntegrationInEveryRegime) {
    // No damping, two underdamped springs, the critical one and an overdamped one; the solution
    // has a different form below, at and above 1.
    for (double dampingFraction : {0.0, 0.3, 0.8, 1.0, 1.6}) {
        for (double seconds : {0.01, 0.05, 0.2, 0.7}) {
            Spring spring(0.42, dampingFraction, 3.0);
            spring.setEpsilon(0);
            spring.setVelocity(-5);
            spring.setTarget(10);
            // Uses the spring's own constants, so this test judges only the motion;
            // ConstantsFollowResponseAndDampingFraction checks the constants.
            const State expected = integrate({3.0, -5}, 10, spring.stiffness(), spring.damping(), seconds);
            spring.step(seconds);
            EXPECT_NEAR(spring.value(), expected.x, 1e-6) << "zeta " << dampingFraction << " t " << seconds;
            EXPECT_NEAR(spring.velocity(), expected.v, 1e-5) << "zeta " << dampingFraction << " t " << seconds;
        }
    }
}

TEST(Spring, OneLongStepLandsWhereManyShortStepsDo) {
    Spring once(0.3, 0.7, 0);
    Spring often(0.3, 0.7, 0);
    once.setEpsilon(0);
    often.setEpsilon(0);
    once.setTarget(1);
    often.setTarget(1);
    once.step(0.25);
    for (int i = 0; i < 25; ++i)
        often.step(0.01);
    // So tight a tolerance holds only if a step is exact for any length; an approximate integrator
    // would give different errors for 1 step and 25.
    EXPECT_NEAR(once.value(), often.value(), 1e-12);
    EXPECT_NEAR(once.velocity(), often.velocity(), 1e-10);
}

TEST(Spring, UndampedSpringOscillatesWithThePeriodOfItsResponse) {
    Spring spring(0.5, 0, 1);
    spring.setEpsilon(0);
    spring.setTarget(0);
    // Without damping the period equals the response, 0.5 seconds, and the value follows cos(2πt /
    // 0.5) from its start at 1.
    spring.step(0.25);
    EXPECT_NEAR(spring.value(), -1, 1e-9);  // half a period: the far side
    spring.step(0.25);
    EXPECT_NEAR(spring.value(), 1, 1e-9);
}

TEST(Spring, UnderdampedOvershootMatchesTheDampingFraction) {
    // Peak overshoot of a step response is exp(-ζπ/√(1-ζ²)).
    Spring spring(0.42, 0.8, 0);
    spring.setTarget(1);
    double peak = 0;
    // The 2000 steps cover one second, and the peak comes at 0.42 / (2 · 0.6) = 0.35 seconds.
    // Steps this short sample close to its top.
    for (int i = 0; i < 2000; ++i) {
        spring.step(0.0005);
        peak = std::max(peak, spring.value());
    }
    // The 0.6 is √(1 - 0.8²), so the overshoot is about 0.0152 of the travel.
    EXPECT_NEAR(peak - 1, std::exp(-0.8 * std::numbers::pi / 0.6), 1e-4);

    // Started from rest, a critically damped spring approaches its target without ever passing it.
    Spring critical(0.42, 1.0, 0);
    critical.setTarget(1);
    for (int i = 0; i < 2000; ++i) {
        critical.step(0.0005);
        ASSERT_LE(critical.value(), 1.0);
    }
}

TEST(Spring, SettlesExactlyOnTheTarget) {
    Spring spring(0.42, 0.8, 0);
    spring.setTarget(300);
    spring.step(0.1);
    EXPECT_FALSE(spring.isSettled());
    double elapsed = 0.1;
    // The time limit ends the loop if the spring never settles; the check on elapsed then fails
    // instead of the test hanging.
    while (!spring.isSettled() && elapsed < 10) {
        spring.step(1.0 / 60);
        elapsed += 1.0 / 60;
    }
    EXPECT_LT(elapsed, 2.5);
    EXPECT_EQ(spring.value(), 300);  // snapped, not merely close
    EXPECT_EQ(spring.velocity(), 0);
}

TEST(Spring, CoarserEpsilonSettlesSooner) {
    auto settleTime = [](double epsilon) {
        Spring spring(0.42, 0.8, 0);
        spring.setEpsilon(epsilon);
        spring.setTarget(300);
        double elapsed = 0;
        // The same epsilon goes to the spring and to the question, so both use one measure of
        // being settled.
        while (!spring.isSettled(epsilon) && elapsed < 10) {
            spring.step(1.0 / 60);
            elapsed += 1.0 / 60;
        }
        return elapsed;
    };
    EXPECT_LT(settleTime(0.25), settleTime(1e-3));
}

TEST(Spring, RetargetingKeepsValueAndVelocity) {
    Spring spring(0.42, 0.8, 0);
    spring.setEpsilon(0);
    spring.setTarget(100);
    spring.step(0.08);
    const double value = spring.value();
    const double velocity = spring.velocity();
    // With no velocity at this point, the check that it is kept would prove little.
    ASSERT_GT(velocity, 0);

    spring.setTarget(-50);
    EXPECT_EQ(spring.value(), value);
    EXPECT_EQ(spring.velocity(), velocity);

    // The motion goes on from that state toward the new target.
    const State expected = integrate({value, velocity}, -50, spring.stiffness(), spring.damping(), 0.05);
    spring.step(0.05);
    EXPECT_NEAR(spring.value(), expected.x, 1e-6);
    EXPECT_NEAR(spring.velocity(), expected.v, 1e-5);
}

TEST(Spring, IgnoresStepsThatAreNotForward) {
    Spring spring(0.42, 0.8, 0);
    spring.setTarget(1);
    spring.step(0);
    spring.step(-1);
    // NaN needs its own case: it compares false with everything, so a plain test for seconds <= 0
    // would let it through.
    spring.step(std::nan(""));
    EXPECT_EQ(spring.value(), 0);
    EXPECT_EQ(spring.velocity(), 0);
}

TEST(Spring, AdvanceStepsByTheSharedMediaClock) {
    VirtualTime time;
    VirtualTime::Scope scope(time);
    Spring byClock(0.42, 0.8, 0);
    Spring byHand(0.42, 0.8, 0);
    byClock.setTarget(1);
    byHand.setTarget(1);

    byClock.advance();  // first call only notes the time
    EXPECT_EQ(byClock.value(), 0);
    time.advance(0.1);
    byClock.advance();
    byHand.step(0.1);
    EXPECT_NEAR(byClock.value(), byHand.value(), 1e-9);
    // A second, different interval shows that advance measures from the previous call; measured
    // from the first, it would step by 0.13.
    time.advance(0.03);
    byClock.advance();
    byHand.step(0.03);
    EXPECT_NEAR(byClock.value(), byHand.value(), 1e-9);
}
