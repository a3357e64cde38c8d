/*
 * Runs delayed tasks on a real event loop and checks which ran, in what order and how often. Tasks
 * run only while the loop turns, so the tests schedule work, spin the loop with one of the two
 * helpers, and then look at what was recorded. The last test swaps the shared scheduler for a
 * counting one and puts the real one back.
 */
#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Spins the event loop until the condition holds or a generous limit passes.
bool processUntil(const std::function<bool()>& done, int limitMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asking again lets a condition met in the very last turn count, even if the time is up.
    return done();
}

// Used to show that something does not happen, where there is no condition to wait for.
void processFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(SchedulerTest, CancelledTaskNeverRunsWhileOthersDo) {
    MainThreadScheduler scheduler;
    std::vector<int> ran;
    auto cancelled = scheduler.after(0.01, [&] { ran.push_back(1); });
    auto kept = scheduler.after(0.02, [&] { ran.push_back(2); });
    auto cancelledByTask = scheduler.after(0.05, [&] { ran.push_back(3); });
    // This runs about 20 ms before the task it cancels is due. Its own handle is dropped at once,
    // which must not stop it.
    scheduler.after(0.03, [&] { cancelledByTask->cancel(); });
    EXPECT_TRUE(cancelled->isPending());
    cancelled->cancel();
    EXPECT_FALSE(cancelled->isPending());

    // A task stops being pending by running or by being cancelled, so this waits for both
    // outcomes.
    ASSERT_TRUE(processUntil([&] { return !kept->isPending() && !cancelledByTask->isPending(); }));
    processFor(80);  // well past every due time
    EXPECT_EQ(ran, std::vector<int>{2});
}

TEST(SchedulerTest, WorkRunsOnALaterTurnEvenWithoutAHandleOrDelay) {
    MainThreadScheduler scheduler;
    int runs = 0;
    scheduler.after(0, [&] { ++runs; });
    // A negative delay counts as none.
    scheduler.after(-1, [&] { ++runs; });
    EXPECT_EQ(runs, 0);  // never synchronously inside after()
    ASSERT_TRUE(processUntil([&] { return runs == 2; }));
    processFor(20);
    EXPECT_EQ(runs, 2);  // each ran once
}

TEST(SchedulerTest, TaskCanScheduleMoreWorkAndCancelAfterRunIsHarmless) {
    MainThreadScheduler scheduler;
    std::vector<int> ran;
    // Declared outside the task, which assigns it by reference, so that it can still be cancelled
    // after both have run.
    DelayedTaskHandle second;
    auto first = scheduler.after(0.005, [&] {
        ran.push_back(1);
        second = scheduler.after(0.005, [&] { ran.push_back(2); });
    });
    ASSERT_TRUE(processUntil([&] { return ran.size() == 2; }));
    first->cancel();
    second->cancel();
    EXPECT_FALSE(first->isPending());
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(SchedulerTest, SharedIsReplaceableAndRestorable) {
    struct CountingScheduler final : Scheduler {
        int calls = 0;
        DelayedTaskHandle after(double, std::function<void()>) override {
            ++calls;
            return nullptr;
        }
    } counting;
    Scheduler* real = &Scheduler::shared();
    Scheduler::setShared(&counting);
    Scheduler::shared().after(1, [] {});
    EXPECT_EQ(counting.calls, 1);
    // The counting scheduler lives on this test's stack, so the shared pointer must let go of it
    // before the test returns.
    Scheduler::setShared(nullptr);
    EXPECT_EQ(&Scheduler::shared(), real);
}

}  // namespace
