#pragma once

#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <map>
#include <memory>

// Virtual time for tests: a clock that only moves when told and a scheduler
// whose tasks run when that clock passes their due time. Install both with
// VirtualTime::Scope so that code under test sees them as the shared ones.
class VirtualTime final : public Clock, public Scheduler {
public:
    explicit VirtualTime(double mediaStart = 1000.0,
                         QDateTime wallStart = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));

    double mediaNow() const override { return now_; }
    QDateTime wallNow() const override;
    DelayedTaskHandle after(double seconds, std::function<void()> work) override;

    // Moves time forward, running every task that falls due on the way, in
    // due order (ties in scheduling order), each with the clock at its due time.
    void advance(double seconds);
    // Runs every task due now or earlier without moving the clock.
    void runDue() { advance(0); }
    // Number of tasks that are scheduled and not cancelled.
    int pendingCount() const;
    // Due time of the earliest pending task, or a negative value when none.
    double nextDue() const;

    // Installs this object as the shared clock and scheduler for its lifetime.
    class Scope {
    public:
        explicit Scope(VirtualTime& time);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Clock* previousClock_;
        Scheduler* previousScheduler_;
    };

private:
    struct Task;
    double now_;
    double start_;
    QDateTime wallStart_;
    uint64_t nextOrder_ = 0;
    std::multimap<std::pair<double, uint64_t>, std::shared_ptr<Task>> queue_;
};
