/*
 * Hands out the process-wide clock: the installed one, or the system's when the pointer is null.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<Clock*> installedClock{nullptr};
}

double SystemClock::mediaNow() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

QDateTime SystemClock::wallNow() const { return QDateTime::currentDateTimeUtc(); }

Clock& Clock::shared() {
    static SystemClock system;
    // Pairs with the release in setShared: a thread that sees the pointer also sees what was
    // written to the clock before it was installed.
    Clock* clock = installedClock.load(std::memory_order_acquire);
    return clock ? *clock : system;
}

void Clock::setShared(Clock* clock) { installedClock.store(clock, std::memory_order_release); }
