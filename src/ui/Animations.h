#pragma once

// The process-wide switch that makes every animation of the kit finish at
// once: springs, timed curves and delays all jump to their end values when
// they are started. Tests turn it on to check end states synchronously.
class Animations {
public:
    static bool isInstant();
    static void setInstant(bool instant);

    // Turns the switch on for its lifetime and puts the previous state back.
    class InstantScope {
    public:
        explicit InstantScope(bool instant = true);
        ~InstantScope();
        InstantScope(const InstantScope&) = delete;
        InstantScope& operator=(const InstantScope&) = delete;

    private:
        bool previous_;
    };
};
