/*
 * Checks the hand-driven clock and scheduler behind VirtualTime. after() only queues a task;
 * advance() or runDue() runs it on the calling thread, with the clock standing at the task's due
 * time. A Scope makes the object the shared Clock and Scheduler until the scope ends.
 */
#include "platform/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(VirtualTimeTest, RunsTasksInDueOrderWithTheClockAtTheirDueTime) {
    VirtualTime time(100.0);
    std::vector<std::pair<std::string, double>> ran;
    // The name is captured by value because the task runs after record() has returned; the clock
    // is read inside the task, so the time stored is the one the task sees.
    auto record = [&](std::string name) { return [&, name] { ran.emplace_back(name, time.mediaNow()); }; };
    time.after(0.3, record("c"));
    time.after(0.1, record("a"));
    time.after(0.2, record("b1"));
    time.after(0.2, record("b2"));  // same due time: scheduling order
    time.after(0.5, record("late"));

    // A task due exactly at the end of the step runs too: "c" is due at 100.3, where this step
    // stops.
    time.advance(0.3);
    const std::vector<std::pair<std::string, double>> expected = {
        {"a", 100.1}, {"b1", 100.2}, {"b2", 100.2}, {"c", 100.3}};
    ASSERT_EQ(ran.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ran[i].first, expected[i].first);
        EXPECT_DOUBLE_EQ(ran[i].second, expected[i].second);
    }
    EXPECT_DOUBLE_EQ(time.mediaNow(), 100.3);
    EXPECT_EQ(time.pendingCount(), 1);
    EXPECT_DOUBLE_EQ(time.nextDue(), 100.5);
}

TEST(VirtualTimeTest, TaskScheduledByATaskRunsWhenDueWithinTheSameAdvance) {
    VirtualTime time(0);
    std::vector<std::string> ran;
    time.after(1, [&] {
        ran.push_back("first");
        time.after(0.5, [&] {
            ran.push_back("chained");
            time.after(10, [&] { ran.push_back("beyond"); });
        });
        // Due at 1 and added after "chained", which is due at 1.5, yet it runs first: due time
        // decides before scheduling order.
        time.after(0, [&] { ran.push_back("immediate"); });
    });
    time.advance(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "immediate", "chained"}));
    EXPECT_DOUBLE_EQ(time.mediaNow(), 2);
    // The delay counts from the due time of "chained", not from the end of the advance: 1 + 0.5 +
    // 10 = 11.5.
    EXPECT_DOUBLE_EQ(time.nextDue(), 11.5);
    time.advance(9.5);
    EXPECT_EQ(ran.back(), "beyond");
}

TEST(VirtualTimeTest, CancelledTasksNeverRun) {
    VirtualTime time(0);
    int runs = 0;
    auto kept = time.after(1, [&] { ++runs; });
    // The tasks add 1, 100 and 1000, so the final sum tells which of them ran.
    auto cancelled = time.after(1, [&] { runs += 100; });
    auto cancelledByTask = time.after(2, [&] { runs += 1000; });
    // Runs at 1.5 and cancels the task due at 2 in the middle of one advance, so the queue must be
    // consulted afresh after each task.
    time.after(1.5, [&] { cancelledByTask->cancel(); });
    EXPECT_EQ(time.pendingCount(), 4);
    cancelled->cancel();
    EXPECT_FALSE(cancelled->isPending());
    EXPECT_EQ(time.pendingCount(), 3);
    time.advance(5);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(kept->isPending());
    kept->cancel();  // after it ran: nothing happens
    EXPECT_EQ(time.pendingCount(), 0);
    // A negative value means that nothing is pending.
    EXPECT_LT(time.nextDue(), 0);
}

TEST(VirtualTimeTest, ZeroDelayWaitsForRunDueAndDroppedHandlesStillRun) {
    VirtualTime time(0);
    int runs = 0;
    time.after(0, [&] { ++runs; });
    // A negative delay counts as due now and does not move the clock back. Neither handle is kept,
    // which does not cancel the tasks.
    time.after(-3, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    time.runDue();
    EXPECT_EQ(runs, 2);
    EXPECT_DOUBLE_EQ(time.mediaNow(), 0);
}

TEST(VirtualTimeTest, WallClockMovesWithTheMediaClock) {
    const QDateTime start(QDate(2026, 5, 6), QTime(7, 8, 9), Qt::UTC);
    VirtualTime time(50, start);
    EXPECT_EQ(time.wallNow(), start);
    // 3600.25 seconds are 3600250 milliseconds, so the wall clock keeps the fraction.
    time.advance(3600.25);
    EXPECT_EQ(time.wallNow(), start.addMSecs(3600250));
}

TEST(VirtualTimeTest, ScopeInstallsAndRestoresTheSharedClockAndScheduler) {
    Clock* systemClock = &Clock::shared();
    Scheduler* systemScheduler = &Scheduler::shared();
    {
        VirtualTime outer(1);
        VirtualTime::Scope outerScope(outer);
        // Clock and Scheduler are separate bases of VirtualTime and may lie at different
        // addresses, hence the cast to the matching base before comparing.
        EXPECT_EQ(&Clock::shared(), static_cast<Clock*>(&outer));
        {
            VirtualTime inner(2);
            VirtualTime::Scope innerScope(inner);
            EXPECT_EQ(&Scheduler::shared(), static_cast<Scheduler*>(&inner));
            EXPECT_DOUBLE_EQ(Clock::shared().mediaNow(), 2);
        }
        // Ending the inner scope brings back the outer object, not the system one, so scopes nest
        // like a stack.
        EXPECT_EQ(&Scheduler::shared(), static_cast<Scheduler*>(&outer));
        int runs = 0;
        Scheduler::shared().after(1, [&] { ++runs; });
        outer.advance(1);
        EXPECT_EQ(runs, 1);
    }
    EXPECT_EQ(&Clock::shared(), systemClock);
    EXPECT_EQ(&Scheduler::shared(), systemScheduler);
}

}  // namespace
