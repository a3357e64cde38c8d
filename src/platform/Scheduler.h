#pragma once

#include <functional>
#include <memory>

// A piece of delayed work on the main thread. Cancelling it guarantees that it
// will not run; cancelling one that already ran does nothing.
class DelayedTask {
public:
    virtual ~DelayedTask() = default;
    virtual void cancel() = 0;
    virtual bool isPending() const = 0;
};

using DelayedTaskHandle = std::shared_ptr<DelayedTask>;

// Runs work on the main thread after a delay. The real scheduler uses precise
// Qt timers; tests install a virtual-time one (VirtualTime.h).
class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Runs `work` once, `seconds` from now (0 or less: on the next event-loop
    // turn). The returned handle can cancel it.
    virtual DelayedTaskHandle after(double seconds, std::function<void()> work) = 0;

    static Scheduler& shared();
    // Installs a scheduler (not owned); nullptr puts the real one back.
    static void setShared(Scheduler* scheduler);
};

// The main-thread scheduler built on precise single-shot QTimers.
class MainThreadScheduler final : public Scheduler {
public:
    DelayedTaskHandle after(double seconds, std::function<void()> work) override;
};
