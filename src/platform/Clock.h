#pragma once

#include <QDateTime>

// Time sources of the program. The media clock is monotonic seconds (it times
// blends and animation); the wall clock gives dates (the shuffle schedule, file
// names). Tests replace the shared clock with a manual one.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since an arbitrary start, never going backwards.
    virtual double mediaNow() const = 0;
    // The current date and time (UTC).
    virtual QDateTime wallNow() const = 0;

    // The process-wide clock: the system's, unless a test installed another.
    static Clock& shared();
    // Installs a clock (not owned); nullptr puts the system clock back.
    static void setShared(Clock* clock);
};

// The real clocks of the machine.
class SystemClock final : public Clock {
public:
    double mediaNow() const override;
    QDateTime wallNow() const override;
};
