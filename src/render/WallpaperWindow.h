#pragma once

#include "platform/Screens.h"
#include "platform/X11Visibility.h"
#include "render/Renderer.h"

#include <QImage>
#include <QTimer>
#include <QWindow>

#include <optional>

// The desktop window of one screen: a desktop-level X11 window (below
// everything, on every workspace, out of the taskbar and pager, never focused,
// transparent for input) drawn directly by the renderer's shared context. It
// holds two layers: the still image, and in front of it the live view of a
// desktop-source renderer that draws at the rate the renderer asks for while
// it is neither paused nor hidden. Main thread only.
class WallpaperWindow final : public QWindow, public FrameView {
    Q_OBJECT
public:
    explicit WallpaperWindow(const ScreenInfo& screen);
    ~WallpaperWindow() override;

    Renderer& renderer() { return renderer_; }
    QRect frame() const { return frame_; }

    // Shows the window at its screen's frame (kept below others), or hides it.
    void orderFront();
    void orderOut();

    // The still layer: an image scaled to fill the window, or none.
    void setStillImage(const QImage& image);
    void clearStillImage();
    const QImage& stillImage() const { return still_; }

    // The live view. Paused or hidden, it draws nothing.
    void setLivePaused(bool paused);
    bool livePaused() const { return paused_; }
    void setLiveHidden(bool hidden);
    bool liveHidden() const { return hidden_; }
    // Lets go of the GPU memory held for showing frames.
    void releaseDrawables();
    // Whether frames are being drawn right now.
    bool liveRunning() const { return tick_.isActive(); }
    int framesDrawn() const { return framesDrawn_; }

    // Whether any of the window can be seen: exposed, and not entirely
    // covered by other windows. Tests can stand in for the window system here.
    bool isOnScreen() const;
    void setExposureForTesting(std::optional<bool> exposed);

    // FrameView
    int preferredFramesPerSecond() const override { return fps_; }
    void setPreferredFramesPerSecond(int fps) override;
    QSize drawableSize() const override;
    std::optional<ScreenInfo> screen() const override;
    bool isWindowVisible() const override;
    std::optional<GLuint> beginFrame() override;
    void present() override;

    static constexpr int startFramesPerSecond = 30;

Q_SIGNALS:
    // The window became visible on screen or stopped being so.
    void exposureChanged();

protected:
    void exposeEvent(QExposeEvent* event) override;

private:
    void updateTimer();
    void tick();
    void drawStill();
    bool makeCurrent();
    void leaveContext();

    QRect frame_;
    qreal scale_ = 1;
    Renderer renderer_{Renderer::Source::desktop};
    QTimer tick_;
    int fps_ = startFramesPerSecond;
    bool paused_ = true;
    bool hidden_ = false;
    QImage still_;
    bool stillDirty_ = false;
    GLuint stillTexture_ = 0;
    GLuint readFramebuffer_ = 0;
    X11Visibility visibility_;
    std::optional<bool> exposureOverride_;
    bool lastExposed_ = false;
    int framesDrawn_ = 0;
};
