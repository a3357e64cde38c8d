/*
 * Shows one screen's desktop window and draws either a still image or live frames into it. The
 * timer decides which: updateTimer runs it while the view is unpaused, unhidden and visible, and a
 * tick lets the renderer draw through beginFrame and present; with the timer stopped, drawStill
 * paints instead. Expose events and the visibility watcher both lead to isOnScreen, and a changed
 * answer is announced by exposureChanged. The GL context is shared with the renderer, so it must
 * be moved off this window when the window is hidden or destroyed.
 */
#include "render/WallpaperWindow.h"

#include "platform/X11Windows.h"
#include "render/RenderDevice.h"

#include <QExposeEvent>
#include <QOpenGLContext>
#include <QScreen>

#include <algorithm>

WallpaperWindow::WallpaperWindow(const ScreenInfo& screen) : frame_(screen.geometry), scale_(screen.scale) {
    setObjectName(QStringLiteral("desktop-") + screen.name);
    setTitle(QStringLiteral("Tobrenvalt desktop"));
    setFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    setSurfaceType(QSurface::OpenGLSurface);
    if (Renderer::contextAvailable()) {
        // The window takes its format from the shared context, because a context can only be made
        // current on a surface with a compatible format.
        QSurfaceFormat format = Renderer::context().format();
        format.setSwapInterval(0);  // never wait for the vertical blank
        setFormat(format);
    }
    setGeometry(frame_);
    X11Windows::prepareDesktopWindow(this);
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, &WallpaperWindow::tick);
    // Compares with the same lastExposed_ as exposeEvent, so a change noticed by both is announced
    // once.
    connect(&visibility_, &X11Visibility::changed, this, [this] {
        const bool onScreen = isOnScreen();
        if (onScreen == lastExposed_) return;
        lastExposed_ = onScreen;
        Q_EMIT exposureChanged();
    });
}

// The timer stops first so no further tick draws, and the GL objects go before the context is
// moved away.
WallpaperWindow::~WallpaperWindow() {
    tick_.stop();
    releaseDrawables();
    leaveContext();
}

void WallpaperWindow::orderFront() {
    if (geometry() != frame_) setGeometry(frame_);
    show();
    lower();  // desktop windows stay under everything, also after each show
    X11Windows::setInputRegion(this, QRegion());
    visibility_.watch(this);
    // Comes after show, since the timer only runs for a visible window.
    updateTimer();
}

void WallpaperWindow::orderOut() {
    hide();
    leaveContext();
    updateTimer();
}

void WallpaperWindow::setStillImage(const QImage& image) {
    still_ = image;
    stillDirty_ = true;
    // While live frames run, the image is only stored and marked; the next drawStill uploads it.
    if (!liveRunning()) drawStill();
}

// Only drops the image: the black background appears at the next drawStill, and the texture stays
// until releaseDrawables.
void WallpaperWindow::clearStillImage() {
    if (still_.isNull() && !stillTexture_) return;
    still_ = QImage();
    stillDirty_ = true;
}

// Pausing paints nothing itself, so the last live frame can stay in view, whereas
// setLiveHidden(true) paints the still layer at once.
void WallpaperWindow::setLivePaused(bool paused) {
    paused_ = paused;
    updateTimer();
}

void WallpaperWindow::setLiveHidden(bool hidden) {
    hidden_ = hidden;
    updateTimer();
    if (hidden_) drawStill();
}

void WallpaperWindow::releaseDrawables() {
    if (!stillTexture_ && !readFramebuffer_) return;
    if (!Renderer::contextAvailable()) return;
    QOpenGLFunctions_3_3_Core& f = gl();
    if (stillTexture_) f.glDeleteTextures(1, &stillTexture_);
    if (readFramebuffer_) f.glDeleteFramebuffers(1, &readFramebuffer_);
    stillTexture_ = 0;
    readFramebuffer_ = 0;
    // An image still held must be uploaded again, as its texture is gone.
    stillDirty_ = !still_.isNull();
}

bool WallpaperWindow::isOnScreen() const {
    // The override replaces both exposure and coverage, but a window that is not shown still
    // counts as off screen.
    if (exposureOverride_) return *exposureOverride_ && isVisible();
    return isExposed() && !visibility_.fullyObscured();
}

void WallpaperWindow::setExposureForTesting(std::optional<bool> exposed) {
    exposureOverride_ = exposed;
    Q_EMIT exposureChanged();
}

void WallpaperWindow::setPreferredFramesPerSecond(int fps) {
    // At least 1, because the timer interval divides by it. The division drops the fraction: 30
    // frames per second gives 33 ms, 60 gives 16 ms.
    fps_ = std::max(1, fps);
    if (tick_.isActive()) tick_.setInterval(1000 / fps_);
}

QSize WallpaperWindow::drawableSize() const {
    const qreal ratio = devicePixelRatio();
    // Converts to device pixels: 1280 x 720 at a ratio of 1.5 becomes 1920 x 1080.
    return QSize(int(width() * ratio), int(height() * ratio));
}

std::optional<ScreenInfo> WallpaperWindow::screen() const {
    if (const QScreen* s = QWindow::screen()) return ScreenInfo{s->geometry(), s->devicePixelRatio(), s->name()};
    // Without a QScreen, the geometry and scale given at construction answer, with an empty name.
    return ScreenInfo{frame_, scale_, QString()};
}

bool WallpaperWindow::isWindowVisible() const { return isVisible() && isOnScreen(); }

std::optional<GLuint> WallpaperWindow::beginFrame() {
    if (!isExposed() || !makeCurrent()) return std::nullopt;
    return Renderer::context().defaultFramebufferObject();
}

void WallpaperWindow::present() {
    Renderer::context().swapBuffers(this);
    // Counts live frames only, since drawStill swaps the buffers itself.
    ++framesDrawn_;
}

void WallpaperWindow::exposeEvent(QExposeEvent*) {
    const bool exposed = isOnScreen();
    if (exposed && !liveRunning()) drawStill();
    // Draws at once instead of leaving the newly exposed window until the next timeout.
    if (exposed && liveRunning()) tick();
    if (exposed != lastExposed_) {
        lastExposed_ = exposed;
        Q_EMIT exposureChanged();
    }
}

void WallpaperWindow::updateTimer() {
    const bool run = !paused_ && !hidden_ && isVisible() && Renderer::contextAvailable();
    // A running timer is left alone, because starting it again would restart its interval and
    // delay the next frame.
    if (run && !tick_.isActive()) tick_.start(1000 / fps_);
    if (!run) tick_.stop();
}

void WallpaperWindow::tick() {
    renderer_.draw(*this);
    if (tick_.isActive() && tick_.interval() != 1000 / fps_) tick_.setInterval(1000 / fps_);
}

// The still layer: the image uploaded once, then stretched over the window's
// framebuffer (flipped: GL keeps the bottom row first). Without an image the
// window is cleared to black.
void WallpaperWindow::drawStill() {
    if (!isExposed() || !Renderer::contextAvailable() || !makeCurrent()) return;
    QOpenGLFunctions_3_3_Core& f = gl();
    const QSize target = drawableSize();
    const GLuint drawFramebuffer = Renderer::context().defaultFramebufferObject();
    f.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
    f.glViewport(0, 0, target.width(), target.height());
    if (still_.isNull()) {
        f.glClearColor(0, 0, 0, 1);
        f.glClear(GL_COLOR_BUFFER_BIT);
    } else {
        if (stillDirty_ || !stillTexture_) {
            const QImage upload = still_.format() == QImage::Format_RGB32 || still_.format() == QImage::Format_ARGB32
                                      ? still_
                                      : still_.convertToFormat(QImage::Format_RGB32);
            if (!stillTexture_) f.glGenTextures(1, &stillTexture_);
            f.glBindTexture(GL_TEXTURE_2D, stillTexture_);
            // Row length is counted in pixels, hence the division by 4 bytes. It is set back to 0
            // after the upload because it is context state that would skew later uploads.
            f.glPixelStorei(GL_UNPACK_ROW_LENGTH, int(upload.bytesPerLine() / 4));
            f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, upload.width(), upload.height(), 0, GL_BGRA,
                           GL_UNSIGNED_BYTE, upload.constBits());
            f.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            if (!readFramebuffer_) f.glGenFramebuffers(1, &readFramebuffer_);
            f.glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
            f.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, stillTexture_, 0);
            stillDirty_ = false;
        }
        f.glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
        // The destination runs from target.height() down to 0, which does the flip: in a window
        // 1080 pixels high, image row 0 lands at GL's y = 1079, the top.
        f.glBlitFramebuffer(0, 0, still_.width(), still_.height(), 0, target.height(), target.width(), 0,
                            GL_COLOR_BUFFER_BIT, GL_NEAREST);
        f.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    f.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    Renderer::context().swapBuffers(this);
}

bool WallpaperWindow::makeCurrent() { return Renderer::context().makeCurrent(this); }

// The context must never stay current on a window that goes away.
void WallpaperWindow::leaveContext() {
    QOpenGLContext* current = QOpenGLContext::currentContext();
    // A context that is current on another surface is left as it is.
    if (current && current->surface() == this) Renderer::makeCurrent();
}
