/*
 * Hands one flag, held_, between threads. The mutex guards only the bookkeeping and is not kept
 * while the lock is held. Waiters sleep on released_ and check their own condition again on
 * waking.
 */
#include "render/programs/DriverCodeLock.h"

void DriverCodeLock::lock() {
    std::unique_lock guard(mutex_);
    for (;;) {
        if (!held_ && waitingFirst_ == 0) {
            const auto leftTo = askedAt_ + turn;
            // A request made at 0 ms holds this caller back until 100 ms, unless the request is
            // cleared sooner.
            if (!asked_ || std::chrono::steady_clock::now() >= leftTo)
                break;
            released_.wait_until(guard, leftTo);
            continue;
        }
        released_.wait(guard);
    }
    held_ = true;
    asked_ = false;
}

bool DriverCodeLock::try_lock() {
    const std::lock_guard guard(mutex_);
    if (held_ || waitingFirst_ > 0) {
        asked_ = true;
        askedAt_ = std::chrono::steady_clock::now();
        return false;
    }
    held_ = true;
    asked_ = false;
    return true;
}

void DriverCodeLock::lockFirst() {
    std::unique_lock guard(mutex_);
    ++waitingFirst_;
    released_.wait(guard, [this] { return !held_; });
    --waitingFirst_;
    held_ = true;
    asked_ = false;
}

void DriverCodeLock::unlock() {
    {
        const std::lock_guard guard(mutex_);
        held_ = false;
    }
    // Wakes all, since waiters have different conditions.
    released_.notify_all();
}

int DriverCodeLock::waitingFirst() {
    const std::lock_guard guard(mutex_);
    return waitingFirst_;
}
