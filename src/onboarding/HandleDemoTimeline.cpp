#include "onboarding/HandleDemoTimeline.h"

#include <algorithm>
#include <cmath>

namespace HandleDemoTimeline {

HandleDemoFrame frameAt(double t, bool still) {
    HandleDemoFrame frame;
    frame.t = still ? stillTime : t;
    frame.open = still || (frame.t > 1.3 && frame.t < 4.7);
    if (frame.open)
        frame.highlight = std::clamp(int(std::floor((frame.t - 1.9) / 0.8)), 0, 3);
    frame.pressed = !frame.open && frame.t > 1.05 && frame.t < 1.3;
    return frame;
}

double referenceSeconds(const QDateTime& date) {
    static const qint64 reference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    return double(date.toMSecsSinceEpoch() - reference) / 1000.0;
}

double loopTime(const QDateTime& date) {
    const double t = std::fmod(referenceSeconds(date), loop);
    return t < 0 ? t + loop : t;
}

}  // namespace HandleDemoTimeline
