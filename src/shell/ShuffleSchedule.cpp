/*
 * Computes the wait until the next automatic wallpaper, in seconds.
 */
#include "shell/ShuffleSchedule.h"

#include <cmath>

ShuffleDelay shuffleDelay(const QDateTime& lastServed, int64_t minutes, const QDateTime& now) {
    // In double throughout: minutes may be any stored integer.
    const double due = double(lastServed.toMSecsSinceEpoch()) / 1000.0 + double(minutes) * 60.0;
    double delay = due - double(now.toMSecsSinceEpoch()) / 1000.0;
    if (std::isnan(delay) || delay < minimumShuffleDelay)
        delay = minimumShuffleDelay;
    // With lastServed equal to now, 40000 minutes is 2400000 seconds, so 2147483 is returned,
    // marked as clamped.
    if (delay > maximumTimerDelay)
        return {maximumTimerDelay, true};
    return {delay, false};
}
