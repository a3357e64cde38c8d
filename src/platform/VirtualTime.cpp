/*
 * Simulates time with a map of tasks keyed by due time and then by scheduling number, so the front
 * entry is next. Scheduling inserts entries; advancing takes them off the front, sets the clock to
 * their due time and calls them. Cancelling marks a task but leaves its entry in the map until an
 * advance reaches it. The scope object swaps the shared clock and scheduler and restores the
 * earlier ones when it ends.
 */
#include "platform/VirtualTime.h"

#include <cmath>

struct VirtualTime::Task final : DelayedTask {
    std::function<void()> work;
    bool pending = true;

    void cancel() override {
        pending = false;
        // Frees what the callback captured right away, since the task itself can stay queued.
        work = nullptr;
    }
    bool isPending() const override { return pending; }
};

VirtualTime::VirtualTime(double mediaStart, QDateTime wallStart)
    : now_(mediaStart), start_(mediaStart), wallStart_(std::move(wallStart)) {}

QDateTime VirtualTime::wallNow() const { return wallStart_.addMSecs(std::llround((now_ - start_) * 1000.0)); }

DelayedTaskHandle VirtualTime::after(double seconds, std::function<void()> work) {
    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    // A negative delay counts as zero: at 1000, a delay of -5 is due at 1000.
    const double due = now_ + (seconds > 0 ? seconds : 0.0);
    queue_.emplace(std::make_pair(due, nextOrder_++), task);
    return task;
}

void VirtualTime::advance(double seconds) {
    const double target = now_ + (seconds > 0 ? seconds : 0.0);
    // Tasks scheduled by a running task join the queue and run in this same
    // pass when they fall due before the target.
    while (!queue_.empty()) {
        auto first = queue_.begin();
        const double due = first->first.first;
        if (due > target)
            break;
        auto task = first->second;
        // Erased before the callback runs, because the callback may change the queue.
        queue_.erase(first);
        if (!task->pending)
            continue;
        if (due > now_)
            now_ = due;
        task->pending = false;
        auto work = std::move(task->work);
        task->work = nullptr;
        if (work)
            work();
    }
    // A callback that called advance itself may have moved the clock past this target; time must
    // not go back.
    if (target > now_)
        now_ = target;
}

int VirtualTime::pendingCount() const {
    int count = 0;
    for (const auto& entry : queue_)
        count += entry.second->pending ? 1 : 0;
    return count;
}

double VirtualTime::nextDue() const {
    for (const auto& entry : queue_)
        if (entry.second->pending)
            return entry.first.first;
    return -1;
}

VirtualTime::Scope::Scope(VirtualTime& time)
    : previousClock_(&Clock::shared()), previousScheduler_(&Scheduler::shared()) {
    Clock::setShared(&time);
    Scheduler::setShared(&time);
}

VirtualTime::Scope::~Scope() {
    Clock::setShared(previousClock_);
    Scheduler::setShared(previousScheduler_);
}
