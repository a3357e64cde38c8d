#pragma once

#include <QDateTime>

#include <cstdint>

// When the next automatic wallpaper is due: "lastServed" plus the interval,
// at least 1 second away. A timer holds at most INT_MAX milliseconds, so a
// longer delay is cut to that and marked, and the timer checks again when
// it fires instead of serving.
struct ShuffleDelay {
    double seconds = 1;
    bool clamped = false;
};

inline constexpr double minimumShuffleDelay = 1.0;
inline constexpr double maximumTimerDelay = 2147483.0;  // whole seconds within INT_MAX ms

ShuffleDelay shuffleDelay(const QDateTime& lastServed, int64_t minutes, const QDateTime& now);
