#pragma once

#include <QDeadlineTimer>

#include <algorithm>

// Milliseconds left before a deadline, for Qt's waiting calls (-1: forever).
inline int remainingMs(QDeadlineTimer deadline) {
    return deadline.isForever() ? -1 : int(std::max<qint64>(deadline.remainingTime(), 0));
}
