#pragma once

#include "model/Look.h"
#include "render/Renderer.h"

#include <cstdint>
#include <optional>

// What one live frame of a source needs to know, gathered from the store, the
// view and the system before the frame is planned.
struct FrameInputs {
    Renderer::Source source = Renderer::Source::editor;
    double now = 0;  // media clock
    bool frozen = false;
    bool reduceMotion = false;
    int64_t baseFPS = 30;

    // Store members (pointers into the store, valid for the frame).
    const Look* look = nullptr;
    const Look* previous = nullptr;
    double transitionStart = 0;
    const Look* desktop = nullptr;          // none before the first apply
    const Look* desktopPrevious = nullptr;  // none when nothing was replaced
    double desktopTransitionStart = 0;
    bool appliedMotion = false;

    // Editor: the screen's larger side in pixels (none without a screen) and
    // the drawable's larger side.
    std::optional<double> screenPixelSide;
    double drawableSide = 0;

    // Handle miniature.
    bool windowVisible = false;
    EdgePanelState edge;
};

// The frame's choices.
struct FramePlan {
    const Look* lookA = nullptr;
    const Look* lookB = nullptr;
    double transitionStart = 0;
    float speed = 0;  // clock speed
    int fps = 60;
    float referenceWidth = 1512;
    float blend = 1;
};

namespace FramePacing {
inline constexpr double blendSeconds = 1.1;
inline constexpr float desktopReferenceWidth = 1512;
inline constexpr float thumbReferenceWidth = 520;

FramePlan plan(const FrameInputs& inputs);
// The blend from look A to look B `elapsed` seconds after the transition start.
float blend(double elapsed);
// The desktop's rate for a look speed under a ceiling, raised during a blend.
int desktopFrameRate(float speed, int64_t baseFPS, bool blending);
// The editor's reference width for a screen side and a drawable side.
float editorReferenceWidth(std::optional<double> screenPixelSide, double drawableSide);
// The desktop ceiling after a smoothed GPU time (the hysteresis ladder).
int64_t tunedBaseFPS(int64_t baseFPS, double milliseconds);
// A phase advanced by dt seconds at a speed, dt capped per source, wrapped
// into 0 ... 2048 pi.
double advancedPhase(double phase, double dt, float speed, Renderer::Source source);
}  // namespace FramePacing
