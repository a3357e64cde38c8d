#include "ui/AnimationDriver.h"

#include "platform/Clock.h"
#include "ui/AnimatedValue.h"

#include <algorithm>

AnimationDriver& AnimationDriver::shared() {
    static AnimationDriver* driver = new AnimationDriver;  // lives as long as the process
    return *driver;
}

AnimationDriver::AnimationDriver() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(frameIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &AnimationDriver::tick);
}

void AnimationDriver::add(AnimatedValue* value) {
    if (!isTicking(value))
        active_.push_back(value);
    if (!timer_.isActive())
        timer_.start();
}

void AnimationDriver::remove(AnimatedValue* value) {
    std::erase(active_, value);
    if (active_.empty())
        timer_.stop();
}

bool AnimationDriver::isTicking(const AnimatedValue* value) const {
    return std::find(active_.begin(), active_.end(), value) != active_.end();
}

void AnimationDriver::tick() {
    const double now = Clock::shared().mediaNow();
    // A change callback may start, stop or destroy other animations: walk a
    // copy and skip whatever left the list meanwhile.
    const std::vector<AnimatedValue*> frame = active_;
    for (AnimatedValue* value : frame) {
        if (isTicking(value))
            value->tick(now);
    }
    if (active_.empty())
        timer_.stop();
}
