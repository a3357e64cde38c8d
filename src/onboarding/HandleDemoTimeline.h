#pragma once

#include <QDateTime>

// The handle demonstration's loop as a pure function of time: in 5.2 s the
// handle is pressed, opens into its column, highlights each action in turn
// and closes again. The still frame is the open column with action 0.
struct HandleDemoFrame {
    double t = 0;        // seconds into the loop
    bool pressed = false;
    bool open = false;
    int highlight = -1;  // the highlighted action, -1 for none
};

namespace HandleDemoTimeline {
inline constexpr double loop = 5.2;
inline constexpr double stillTime = 2.0;

// The frame at `t` seconds into the loop (or the still frame).
HandleDemoFrame frameAt(double t, bool still);
// Seconds into the loop at `date`: the loop is tied to the wall clock
// (counted from 1 January 2001 UTC), so every demonstration shows the same
// phase whenever it appeared.
double loopTime(const QDateTime& date);
// Seconds since 1 January 2001 UTC, the reference of the first run's
// clock-driven drawings.
double referenceSeconds(const QDateTime& date);
// The whole number of `stepMs` steps since that reference at `date`, and
// the milliseconds to the next one (counted in whole milliseconds, so a
// tick that falls on a step's start belongs to it).
struct Ticks {
    int64_t count;
    int64_t msToNext;
};
Ticks ticksAt(const QDateTime& date, int64_t stepMs);
}  // namespace HandleDemoTimeline
