/*
 * Computes a frame's looks, speed, rate, reference width and blend from its inputs, keeping no
 * state. The editor shows the look being edited, while the other sources prefer the applied
 * desktop look. tunedBaseFPS and advancedPhase stand outside plan: they take the last value and
 * return the next, which the caller has to keep.
 */
#include "render/FramePlan.h"

#include <algorithm>
#include <cmath>

float FramePacing::blend(double elapsed) { return float(std::clamp(elapsed / blendSeconds, 0.0, 1.0)); }

int FramePacing::desktopFrameRate(float speed, int64_t baseFPS, bool blending) {
    int64_t cap = 5;
    if (speed >= 0.6f) cap = 30;
    else if (speed >= 0.2f) cap = 20;
    else if (speed >= 0.06f) cap = 15;
    else if (speed >= 0.02f) cap = 10;
    int64_t rate = std::min(baseFPS, cap);
    // A blend lifts slow looks to 20 but never above the base: speed 0.1 with base 30 gives 15, or
    // 20 while blending; with base 15 it stays 15.
    if (blending) rate = std::min(std::max<int64_t>(rate, 20), baseFPS);
    return int(rate);
}

float FramePacing::editorReferenceWidth(std::optional<double> screenPixelSide, double drawableSide) {
    // Written as !(x > 0) so that NaN is refused along with zero and negatives.
    if (!screenPixelSide || !(*screenPixelSide > 0) || !(drawableSide > 0)) return desktopReferenceWidth;
    // A drawable of 960 on a screen of 1920 gives half the desktop width, 756; a larger drawable
    // than the screen counts as equal.
    const float ratio = float(std::min(drawableSide / *screenPixelSide, 1.0));
    return desktopReferenceWidth * ratio;
}

int64_t FramePacing::tunedBaseFPS(int64_t base, double ms) {
    // Each call moves one step at most. Falling from 30 to 20 takes over 26 ms, but climbing back
    // takes under 16, so times in between do not make the rate flip.
    if (base >= 30) return ms > 26 ? 20 : base;
    if (base >= 20) return ms > 40 ? 15 : ms < 16 ? 30 : base;
    if (base >= 15) return ms > 55 ? 10 : ms < 30 ? 20 : base;
    return ms < 45 ? 15 : base;
}

double FramePacing::advancedPhase(double phase, double dt, float speed, Renderer::Source source) {
    // The miniature can run at 1 frame a second, so its steps of a full second must pass uncut.
    const double cap = source == Renderer::Source::thumb ? 1.1 : 0.25;
    dt = std::clamp(dt, 0.0, cap);
    if (!std::isfinite(speed)) speed = 0;
    double next = std::fmod(phase + dt * double(speed), Renderer::phaseWrap);
    // fmod keeps the sign, so a negative speed can give a negative phase.
    if (next < 0) next += Renderer::phaseWrap;
    return std::isfinite(next) ? next : 0;
}

FramePlan FramePacing::plan(const FrameInputs& in) {
    FramePlan plan;
    using Source = Renderer::Source;
    if (in.source == Source::editor) {
        plan.lookB = in.look;
        plan.lookA = in.previous;
        plan.transitionStart = in.transitionStart;
        plan.speed = in.frozen ? 0 : in.look->speed;
        plan.referenceWidth = editorReferenceWidth(in.screenPixelSide, in.drawableSide);
        // A frozen editor keeps the full rate until just after the 1.1 second blend has ended.
        plan.fps = in.frozen && in.now - in.transitionStart > 1.2 ? 6 : 60;
    } else {
        plan.lookB = in.desktop ? in.desktop : in.look;
        // With nothing replaced, both looks are the same and the blend changes nothing.
        plan.lookA = in.desktopPrevious ? in.desktopPrevious : plan.lookB;
        plan.transitionStart = in.desktopTransitionStart;
        if (in.source == Source::desktop) {
            plan.speed = in.appliedMotion ? plan.lookB->speed : 0;
            plan.referenceWidth = desktopReferenceWidth;
            plan.fps = desktopFrameRate(plan.lookB->speed, in.baseFPS, in.now - in.desktopTransitionStart < blendSeconds);
        } else {
            plan.speed = in.reduceMotion ? 0 : std::max(0.2f, plan.lookB->speed);
            plan.referenceWidth = thumbReferenceWidth;
            plan.fps = in.windowVisible && (in.edge.hovering || !in.edge.handleMode) ? 12 : 1;
        }
    }
    plan.blend = in.reduceMotion ? 1 : blend(in.now - plan.transitionStart);
    return plan;
}
