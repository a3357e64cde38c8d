#pragma once

#include <QObject>
#include <QTimer>

#include <vector>

class AnimatedValue;

// Ticks every running animation of the kit from one precise 60 Hz timer. The
// timer runs only while something animates and stops as soon as the last
// animation ends, so an idle program wakes for nothing. Main thread only.
class AnimationDriver final : public QObject {
    Q_OBJECT
public:
    static constexpr int frameIntervalMs = 16;

    static AnimationDriver& shared();

    // Starts ticking `value` (idempotent); the timer starts if it was idle.
    void add(AnimatedValue* value);
    // Stops ticking `value`; safe during a tick and for a value never added.
    void remove(AnimatedValue* value);

    bool isTicking(const AnimatedValue* value) const;
    // Number of running animations; 0 means the timer is stopped.
    int activeCount() const { return int(active_.size()); }
    bool isTimerRunning() const { return timer_.isActive(); }

    // One frame at the shared clock's current media time. The timer calls it;
    // tests call it after moving virtual time.
    void tick();

private:
    AnimationDriver();

    QTimer timer_;
    std::vector<AnimatedValue*> active_;
};
