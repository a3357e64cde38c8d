#pragma once

#include "render/Readback.h"
#include "render/Renderer.h"

#include <QImage>
#include <QMetaObject>
#include <QWidget>

#include <vector>

class QTimer;

// The live view of a renderer. It drives itself with a precise timer of its
// own (its display link) at exactly the rate last asked for, exists only while
// shown and not paused, renders into a framebuffer of the shared context, reads
// the frame back and paints it, so parents can clip and fade it. Mouse events
// pass through it to whatever lies behind.
class PassthroughView final : public QWidget, public FrameView {
    Q_OBJECT

public:
    enum class LinkState { detached, running, paused };

    explicit PassthroughView(QWidget* parent = nullptr);
    ~PassthroughView() override;

    // The renderer that draws each tick (not owned); none draws nothing.
    Renderer* delegate() const { return delegate_; }
    void setDelegate(Renderer* renderer) { delegate_ = renderer; }

    bool isPaused() const { return stopped_; }
    void setPaused(bool paused);
    int preferredFramesPerSecond() const override { return rate_; }
    void setPreferredFramesPerSecond(int fps) override;

    // One display-link tick: the delegate draws a frame.
    void tick();
    // Never a target of the pointer.
    QWidget* hitTest(const QPoint&) const { return nullptr; }

    void restartLink();
    void addObservers();
    void removeObservers();
    // Replaces a running link (after wake or a screen change).
    void wakeRestart();
    // Every running live view replaces its link; the shell calls this when the
    // machine wakes.
    static void wakeAll();

    LinkState linkState() const;
    // Interval of the running link in milliseconds, 0 without one.
    int linkInterval() const;
    // Counts the links made so far; a restart makes a new one.
    int linkGeneration() const { return linkGeneration_; }
    int observerCount() const { return int(observers_.size()); }
    // The last frame drawn, at the drawable's size.
    const QImage& frame() const { return frame_; }

    // FrameView
    QSize drawableSize() const override;
    // (Hides QWidget::screen(); the QScreen is window()->windowHandle()->screen().)
    std::optional<ScreenInfo> screen() const override;
    bool isWindowVisible() const override;
    std::optional<GLuint> beginFrame() override;
    void present() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void dropLink();
    void releaseTarget();

    Renderer* delegate_ = nullptr;
    QTimer* link_ = nullptr;
    int rate_ = 60;
    bool stopped_ = false;
    int linkGeneration_ = 0;
    std::vector<QMetaObject::Connection> observers_;

    ColorTarget target_;  // the frame's framebuffer in the shared context
    QSize targetSize_;
    QImage frame_;
};
