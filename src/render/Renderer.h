#pragma once

#include "model/Look.h"
#include "platform/Screens.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <qopengl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PassthroughView;
class QWidget;
class Store;
struct FramePlan;

// A texture of the renderer's context; deleted with the last reference.
struct GpuTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    GpuTexture() = default;
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;
    ~GpuTexture();
};

// A half-float field target, one texel per cell, and its framebuffer. Row 0
// holds the top row of cells.
struct FieldTarget {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
    FieldTarget() = default;
    FieldTarget(const FieldTarget&) = delete;
    FieldTarget& operator=(const FieldTarget&) = delete;
    ~FieldTarget();
};

// What the edge panel tells the handle's miniature: whether the panel is in
// handle mode and whether the pointer hovers it.
struct EdgePanelState {
    bool handleMode = true;
    bool hovering = false;
};

// The surface a live renderer draws a frame into (a live view or a desktop
// window). All calls come on the main thread.
class FrameView {
public:
    virtual ~FrameView() = default;
    virtual int preferredFramesPerSecond() const = 0;
    virtual void setPreferredFramesPerSecond(int fps) = 0;
    // Size of the drawable in device pixels.
    virtual QSize drawableSize() const = 0;
    // The screen the view is on, else the main screen; none without screens.
    virtual std::optional<ScreenInfo> screen() const = 0;
    // Whether the view's window exists and is at least partly visible.
    virtual bool isWindowVisible() const = 0;
    // Makes the renderer's context current for this view and returns the
    // framebuffer to draw into; none skips the frame.
    virtual std::optional<GLuint> beginFrame() = 0;
    // Shows what was drawn since beginFrame.
    virtual void present() = 0;
};

// Turns looks into pixels with OpenGL 3.3. Every live view and desktop window
// owns one; offscreen renders use the shared machinery without an instance.
// Main thread only.
class Renderer {
public:
    enum class Source : int { editor = 0, desktop = 1, thumb = 2 };
    static std::optional<Source> sourceFromRaw(int64_t raw);

    explicit Renderer(Source source);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    Source source() const { return source_; }
    bool frozen = false;            // the editor preview's animation is stopped
    double gpuMilliseconds = 0;     // smoothed GPU time of a desktop frame
    int64_t gpuSampleCountdown = 0; // frames until the next GPU-time sample
    int64_t baseFPS = 30;           // adaptive frame-rate ceiling of the desktop

    // A live view that this renderer draws, ticking at `fps` once it is shown.
    PassthroughView* makeView(int fps, QWidget* parent = nullptr);

    // One frame of a live view: picks the looks, advances the clock, sets the
    // view's rate and draws. A look whose shader programs are not built yet
    // is asked for and shown once they are, blending in from then; until then
    // the look shown so far keeps playing (nothing is compiled here).
    void draw(FrameView& view);

    // What the last frame drew: its looks and blend, at which media-clock
    // time; none before the first.
    struct Frame {
        Look lookA;
        Look lookB;
        float blend = 1;
        double time = 0;
    };
    const std::optional<Frame>& lastFrame() const { return lastFrame_; }
    // Folds one GPU time sample into the smoothed time and tunes baseFPS.
    // Samples of 0 ms or less, or above 1000 ms, are dropped.
    void recordGPUTime(double milliseconds);
    void tuneBaseFPS();

    // --- Process-wide state ---------------------------------------------

    // The store every renderer reads; Store::shared() unless one is set.
    static Store& store();
    static void setStore(Store* store);

    // Where the shaders are read from (":/shaders" unless changed). Changing it
    // drops the programs; they are built again on next use.
    static QString shaderFolder();
    static void setShaderFolder(const QString& folder);

    // Whether an OpenGL 3.3 core context can be made (made on first call).
    static bool contextAvailable();
    // Makes the context current on its offscreen surface. Without a context
    // the program reports it on one line and exits.
    static void makeCurrent();
    // The shared context, for windows that draw with it; made on first call.
    static class QOpenGLContext& context();

    // Animation phases and their last advance times, one per source.
    static std::array<double, 3>& phases();
    static std::array<double, 3>& lastTimes();
    static constexpr double phaseWrap = 2048.0 * 3.14159265358979323846;
    // Advances a source's phase by the capped time since its last advance.
    static void advanceClock(float speed, Source source);

    // The edge panel's state for the miniature's rate; "handle mode, not
    // hovering" until the shell installs its own.
    static std::function<EdgePanelState()>& edgePanelState();

    // --- Per-look preparation ------------------------------------------

    static float cellSize(const Look& look, double width, double height, float referenceWidth);
    static std::array<float, Look::uniformCount> cachedUniforms(const Look& look);
    static std::shared_ptr<GpuTexture> photoTexture(const std::optional<QString>& path);
    static std::shared_ptr<FieldTarget> fieldTexture(int width, int height, int slot);

    static constexpr int uniformCacheLimit = 6;
    static constexpr int photoCacheLimit = 3;
    static constexpr int fieldTargetLimit = 12;
    // Cache contents, oldest (or least recently used) first.
    static std::vector<Look> uniformCacheLooks();
    static std::vector<QString> photoCachePaths();
    static std::vector<QString> fieldTargetKeys();
    static bool photoFailed(const QString& path);

    // Encodes one frame into `framebuffer` (bound and drawn as given): zero,
    // one or two field passes, then the main pass. Returns false when the
    // frame was abandoned (a field target of size below 1, or one that could
    // not be made); then no main pass ran.
    static bool encode(GLuint framebuffer, const Look& lookA, const Look& lookB, double width, double height,
                       float blend, double time, float referenceWidth);

    // --- Offscreen -----------------------------------------------------

    // Renders each look (as look B, blended from `from` or from itself) at
    // width by height in one submission and reads them back as RGB32 images,
    // top row first. An entry is null when its target could not be made, is
    // empty or too large, or its frame was abandoned.
    static std::vector<QImage> renderImages(const std::vector<Look>& looks, int width, int height, double time,
                                            bool useEditorPhase, const std::optional<Look>& from,
                                            float referenceWidth, float blend);

    // The largest offscreen target side the context allows.
    static int maxTargetSide();

    // The glyph atlas read back from the GPU (768 by 48 grey).
    static QImage glyphAtlasImage();
    static constexpr int glyphCell = 48;
    static constexpr int glyphCount = 16;

    // Drops every cache, failure and phase (tests start each case clean).
    static void resetSharedState();

    // --- Shader programs ahead of time ------------------------------------

    // How soon a warmed look is wanted: `soon` (it is about to be shown: the
    // next tile batch, slide or blend) or `background` (some time, at the
    // system's idle priority).
    enum class WarmPriority { soon, background };
    // Asks for the shader programs that draw these looks at `size` with
    // `referenceWidth`, without waiting: what is not built yet is built on the
    // program builders' threads. Thumbnails: (176, 108) and 520.
    static void warm(const std::vector<Look>& looks, QSize size, float referenceWidth,
                     WarmPriority priority = WarmPriority::soon);
    // The same for the screens' desktop size (reference width 1512), which is
    // also where the editor and first-run previews draw cells of.
    static void warm(const std::vector<Look>& looks, WarmPriority priority = WarmPriority::soon);
    // Whether a look can be drawn at `size` at once, without waiting for a
    // build.
    static bool isWarm(const Look& look, QSize size, float referenceWidth);
    // Builds, at idle priority, the programs of every pattern and dither, so
    // that later looks, tile batches and slides find them (the program does
    // this after launch).
    static void warmEverything();
    // Asks for what the live views and the still pictures will draw `look`
    // with, at the sizes they draw at (the wallpaper does this when it applies
    // a desktop look).
    static void warmForLiveViews(const Look& look);

private:
    void pollGpuTimer();
    // The pair to show this frame (see draw); none while nothing is built.
    struct Shown {
        Look from;
        Look to;
        double start = 0;
    };
    void chooseShown(const FramePlan& wanted, QSize drawable, double now);

    Source source_;
    std::optional<Shown> shown_;
    std::optional<Shown> wanted_;  // the store's pair last seen
    bool pending_ = false;         // the store's pair is not shown yet
    bool waited_ = false;          // ... and its programs were not built when asked
    std::optional<Frame> lastFrame_;
    QSize lastDrawable_;  // what this renderer last drew at, for warmForLiveViews
    float lastReferenceWidth_ = 0;
    GLuint timerQueries_[2] = {0, 0};  // GPU timestamps before and after a sampled frame
    bool timerPending_ = false;
};
