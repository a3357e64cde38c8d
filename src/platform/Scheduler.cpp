#include "platform/Scheduler.h"

#include <QTimer>

#include <atomic>
#include <cmath>

namespace {

std::atomic<Scheduler*> installedScheduler{nullptr};

// One single-shot precise timer. While pending, the timer's connection keeps
// the task alive, so dropping the handle does not cancel the work.
class TimerTask final : public DelayedTask, public std::enable_shared_from_this<TimerTask> {
public:
    explicit TimerTask(std::function<void()> work) : work_(std::move(work)) {}

    void start(int milliseconds) {
        timer_ = new QTimer;
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, timer_, [self = shared_from_this()] { self->fire(); });
        timer_->start(milliseconds);
    }

    void cancel() override {
        if (!pending_)
            return;
        pending_ = false;
        work_ = nullptr;
        releaseTimer();
    }

    bool isPending() const override { return pending_; }

private:
    void fire() {
        if (!pending_)
            return;
        auto keepAlive = shared_from_this();
        pending_ = false;
        auto work = std::move(work_);
        work_ = nullptr;
        releaseTimer();
        if (work)
            work();
    }

    // The timer may be inside its own timeout signal: stop it now, delete it
    // from the event loop. Deleting it drops the connection's hold on the task.
    void releaseTimer() {
        if (!timer_)
            return;
        timer_->stop();
        timer_->deleteLater();
        timer_ = nullptr;
    }

    std::function<void()> work_;
    QTimer* timer_ = nullptr;
    bool pending_ = true;
};

}  // namespace

DelayedTaskHandle MainThreadScheduler::after(double seconds, std::function<void()> work) {
    // Round up so the work never runs before its time.
    const double ms = seconds > 0 ? std::ceil(seconds * 1000.0) : 0.0;
    const int milliseconds = ms < 2147483647.0 ? int(ms) : 2147483647;
    auto task = std::make_shared<TimerTask>(std::move(work));
    task->start(milliseconds);
    return task;
}

Scheduler& Scheduler::shared() {
    static MainThreadScheduler mainThread;
    Scheduler* scheduler = installedScheduler.load(std::memory_order_acquire);
    return scheduler ? *scheduler : mainThread;
}

void Scheduler::setShared(Scheduler* scheduler) { installedScheduler.store(scheduler, std::memory_order_release); }
