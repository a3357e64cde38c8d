#pragma once

#include "model/Look.h"
#include "editor/controls/AccessibleControl.h"
#include "onboarding/HandleDemoTimeline.h"
#include "ui/AnimatedValue.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>

// A picture of the edge handle that, in a loop of 5.2 s tied to the wall
// clock, is pressed, opens into its column of four quick actions,
// highlights each with its title in a bubble and closes again. It takes no
// clicks. While not still it asks for a frame at every display refresh, and
// only while shown; still, it is the open column with the first action
// highlighted. The column springs open (0.42 s, damping 0.8), the highlight
// eases (0.15 s) and the press springs (0.2 s, damping 0.6).
class HandleDemo final : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr int actionCount = 4;
    static constexpr qreal columnWidth = 44;
    static constexpr qreal closedHeight = 44;
    static constexpr qreal openHeight = 180;
    static constexpr qreal sideInset = 14;
    static constexpr qreal bubbleShift = 44;
    static constexpr int frameIntervalMs = 16;

    // The symbols and titles of the four actions, top to bottom.
    HandleDemo(QStringList icons, QStringList labels, QWidget* parent = nullptr);

    Edge edge() const { return edge_; }
    void setEdge(Edge edge);
    bool isStill() const { return still_; }
    void setStill(bool still);

    // The frame last taken from the clock.
    const HandleDemoFrame& frame() const { return frame_; }
    // Takes the frame for the clock's current date and moves the animations
    // toward it.
    void tick();
    bool isTicking() const { return timer_.isActive(); }

    // Geometry as drawn right now, in the widget's coordinates (unscaled).
    QRectF columnRect() const;
    QRectF cellRect(int index) const;
    QRectF bubbleRect(int index) const;
    qreal columnScale() const { return scale_.value(); }
    qreal bubbleOpacity(int index) const;

    // The whole picture's opacity (it fades in and out with its step).
    void setOpacity(qreal opacity);
    qreal opacity() const { return opacity_; }

    // Draws the demonstration into `painter` over the widget's rectangle.
    void paint(QPainter& painter);

    QAccessible::Role accessibleRole() const override { return QAccessible::Animation; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();
    void apply(const HandleDemoFrame& frame, bool animated);
    QRectF openColumnRect() const;
    qreal cellOpacity() const;

    QStringList icons_;
    QStringList labels_;
    Edge edge_ = Edge::left;
    bool still_ = false;
    bool started_ = false;
    qreal opacity_ = 1;
    HandleDemoFrame frame_;
    QTimer timer_;
    AnimatedValue openness_{0};
    AnimatedValue scale_{1};
    std::array<AnimatedValue, actionCount> highlight_;
};
