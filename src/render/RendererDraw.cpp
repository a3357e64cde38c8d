#include "model/Store.h"
#include "platform/Clock.h"
#include "platform/MotionPreference.h"
#include "platform/Screens.h"
#include "render/FramePlan.h"
#include "render/RenderDevice.h"
#include "render/Renderer.h"

#include <algorithm>

void Renderer::advanceClock(float speed, Source source) {
    const double now = Clock::shared().mediaNow();
    const int index = int(source);
    double& last = lastTimes()[index];
    phases()[index] = FramePacing::advancedPhase(phases()[index], now - last, speed, source);
    last = now;
}

void Renderer::draw(FrameView& view) {
    pollGpuTimer();
    const Store& model = store();
    FrameInputs inputs;
    inputs.source = source_;
    inputs.frozen = frozen;
    inputs.reduceMotion = MotionPreference::reduceMotion();
    inputs.baseFPS = baseFPS;
    inputs.look = &model.look();
    inputs.previous = &model.previous();
    inputs.transitionStart = model.transitionStart();
    inputs.desktop = model.desktop() ? &*model.desktop() : nullptr;
    inputs.desktopPrevious = model.desktopPrevious() ? &*model.desktopPrevious() : nullptr;
    inputs.desktopTransitionStart = model.desktopTransitionStart();
    inputs.appliedMotion = model.appliedMotion();
    const QSize drawable = view.drawableSize();
    if (source_ == Source::editor) {
        if (const std::optional<ScreenInfo> screen = view.screen())
            inputs.screenPixelSide = screen->scale * std::max(screen->geometry.width(), screen->geometry.height());
        inputs.drawableSide = std::max(drawable.width(), drawable.height());
    }
    if (source_ == Source::thumb) {
        inputs.windowVisible = view.isWindowVisible();
        inputs.edge = edgePanelState() ? edgePanelState()() : EdgePanelState{};
    }

    inputs.now = Clock::shared().mediaNow();
    const FramePlan plan = FramePacing::plan(inputs);
    advanceClock(plan.speed, source_);
    if (plan.fps != view.preferredFramesPerSecond()) view.setPreferredFramesPerSecond(plan.fps);

    const std::optional<GLuint> framebuffer = view.beginFrame();
    if (!framebuffer || drawable.isEmpty()) return;

    QOpenGLFunctions_3_3_Core& f = gl();
    // Desktop frames are timed on the GPU: the first, then every 30th.
    bool sampled = false;
    if (source_ == Source::desktop && --gpuSampleCountdown <= 0) {
        gpuSampleCountdown = 30;
        if (!timerPending_) {
            if (!timerQueries_[0]) f.glGenQueries(2, timerQueries_);
            f.glQueryCounter(timerQueries_[0], GL_TIMESTAMP);
            sampled = true;
        }
    }
    encode(*framebuffer, *plan.lookA, *plan.lookB, drawable.width(), drawable.height(), plan.blend,
           phases()[int(source_)], plan.referenceWidth);
    if (sampled) {
        f.glQueryCounter(timerQueries_[1], GL_TIMESTAMP);
        timerPending_ = true;
    }
    view.present();
}

void Renderer::pollGpuTimer() {
    if (!timerPending_) return;
    QOpenGLFunctions_3_3_Core& f = gl();
    // Timestamps around the frame rather than an elapsed-time query, which
    // some software drivers answer with a bare timestamp.
    GLint available = 0;
    f.glGetQueryObjectiv(timerQueries_[1], GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available) return;
    GLuint64 start = 0;
    GLuint64 end = 0;
    f.glGetQueryObjectui64v(timerQueries_[0], GL_QUERY_RESULT, &start);
    f.glGetQueryObjectui64v(timerQueries_[1], GL_QUERY_RESULT, &end);
    timerPending_ = false;
    recordGPUTime((double(end) - double(start)) / 1e6);
}

void Renderer::recordGPUTime(double milliseconds) {
    if (!(milliseconds > 0) || milliseconds > 1000) return;  // a broken timer says nothing
    gpuMilliseconds += (milliseconds - gpuMilliseconds) * 0.5;
    tuneBaseFPS();
}

void Renderer::tuneBaseFPS() { baseFPS = FramePacing::tunedBaseFPS(baseFPS, gpuMilliseconds); }
