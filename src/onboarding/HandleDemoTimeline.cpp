/*
 * Turns a clock date into the demonstration's frame without keeping state: loopTime folds the date
 * into 0 to 5.2 s, and frameAt reads the phase from that.
 */
#include "onboarding/HandleDemoTimeline.h"

#include <algorithm>
#include <cmath>

namespace HandleDemoTimeline {

HandleDemoFrame frameAt(double t, bool still) {
    HandleDemoFrame frame;
    frame.t = still ? stillTime : t;
    frame.open = still || (frame.t > 1.3 && frame.t < 4.7);
    // The clamp holds the opening and closing on the end actions: t 1.5 gives -1, held at 0, and t
    // 4.6 gives 3.
    if (frame.open)
        frame.highlight = std::clamp(int(std::floor((frame.t - 1.9) / 0.8)), 0, 3);
    frame.pressed = !frame.open && frame.t > 1.05 && frame.t < 1.3;
    return frame;
}

namespace {
qint64 referenceMs(const QDateTime& date) {
    static const qint64 reference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    return date.toMSecsSinceEpoch() - reference;
}
}  // namespace

double referenceSeconds(const QDateTime& date) { return double(referenceMs(date)) / 1000.0; }

Ticks ticksAt(const QDateTime& date, int64_t stepMs) {
    const int64_t ms = referenceMs(date);
    int64_t count = ms / stepMs;
    if (ms % stepMs < 0)
        --count;  // floor, also before the reference date
    return {count, (count + 1) * stepMs - ms};
}

double loopTime(const QDateTime& date) {
    const double t = std::fmod(referenceSeconds(date), loop);
    return t < 0 ? t + loop : t;
}

}  // namespace HandleDemoTimeline
