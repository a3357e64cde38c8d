#include "model/Store.h"
#include "platform/Clock.h"
#include "platform/MotionPreference.h"
#include "platform/Screens.h"
#include "render/FramePlan.h"
#include "render/RenderDevice.h"
#include "render/Renderer.h"
#include "render/programs/ProgramSet.h"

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
    const FramePlan wanted = FramePacing::plan(inputs);
    chooseShown(wanted, drawable, inputs.now);
    if (!shown_) {
        // Nothing built to show yet: the view keeps what it has.
        if (wanted.fps != view.preferredFramesPerSecond()) view.setPreferredFramesPerSecond(wanted.fps);
        return;
    }
    // The frame is planned for the pair shown, which is the store's once built.
    if (source_ == Source::editor) {
        inputs.look = &shown_->to;
        inputs.previous = &shown_->from;
        inputs.transitionStart = shown_->start;
    } else {
        inputs.desktop = &shown_->to;
        inputs.desktopPrevious = &shown_->from;
        inputs.desktopTransitionStart = shown_->start;
    }
    FramePlan plan = FramePacing::plan(inputs);
    if (pending_) plan.fps = wanted.fps;  // keeps the pace of the change waited for
    advanceClock(plan.speed, source_);
    if (plan.fps != view.preferredFramesPerSecond()) view.setPreferredFramesPerSecond(plan.fps);

    lastDrawable_ = drawable;
    lastReferenceWidth_ = plan.referenceWidth;
    if (drawable.isEmpty()) return;
    // A program evicted meanwhile (the view was paused while a tile batch ran)
    // is asked for again and the frame skipped: a frame never waits for one.
    ProgramSet& programs = RenderDevice::require().programs();
    const std::vector<ProgramKey> keys =
        programsOf(*plan.lookA, *plan.lookB, drawable.width(), drawable.height(), plan.blend, plan.referenceWidth);
    if (!programs.drawable(keys)) {
        programs.request(keys, ProgramCompiler::Priority::urgent);
        return;
    }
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
    lastFrame_ = Frame{*plan.lookA, *plan.lookB, plan.blend, inputs.now};
    if (sampled) {
        f.glQueryCounter(timerQueries_[1], GL_TIMESTAMP);
        timerPending_ = true;
    }
    view.present();
}

void Renderer::chooseShown(const FramePlan& wanted, QSize drawable, double now) {
    const Shown want{*wanted.lookA, *wanted.lookB, wanted.transitionStart};
    if (!wanted_ || want.from != wanted_->from || want.to != wanted_->to || want.start != wanted_->start) {
        wanted_ = want;
        pending_ = !shown_ || shown_->from != want.from || shown_->to != want.to || shown_->start != want.start;
        waited_ = false;
    }
    if (!pending_) return;
    // As the store has it when the programs are built at once; after a wait,
    // from what this renderer shows to the new look, blending in from now.
    const bool afterWait = waited_ && shown_;
    const Shown next = afterWait ? Shown{shown_->to, want.to, now} : want;
    const bool showsFrom = next.from != next.to && (afterWait || wanted.blend < 1);
    const std::vector<ProgramKey> keys = programsOf(next.from, next.to, drawable.width(), drawable.height(),
                                                    showsFrom ? 0 : 1, wanted.referenceWidth);
    ProgramSet& programs = RenderDevice::require().programs();
    if (programs.drawable(keys)) {
        shown_ = next;
        pending_ = false;
        waited_ = false;
        return;
    }
    programs.request(keys, ProgramCompiler::Priority::urgent);
    waited_ = true;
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
