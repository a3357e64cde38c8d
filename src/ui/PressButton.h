#pragma once

#include "ui/AnimatedValue.h"

#include <QWidget>

#include <functional>

// A button that paints itself and shrinks a little while it is held down
// (by default to 0.95 with a quick spring), like the interface's pressable
// tiles and buttons. The whole content is drawn with one painter transform and
// opacity, so it scales and fades as one piece. A click runs the action once
// when the button is released over it; releasing elsewhere cancels. It takes
// no keyboard focus unless asked. Subclasses paint their content in
// paintContent and may narrow the clickable area in hitTest.
class PressButton : public QWidget {
    Q_OBJECT
public:
    explicit PressButton(QWidget* parent = nullptr);

    void setAction(std::function<void()> action) { action_ = std::move(action); }
    // Paints the content when no subclass does (rect is the widget's rect).
    void setContentPainter(std::function<void(QPainter&, const QRectF&)> painter);

    // Scale and opacity while held; 0.95 and 1 unless changed.
    void setPressedScale(qreal scale) { pressedScale_ = scale; }
    void setPressedOpacity(qreal opacity) { pressedOpacity_ = opacity; }
    // The spring of the press and release (response 0.2 s, damping 0.7). A
    // response of 0 or less changes scale and opacity at once.
    void setPressSpring(double response, double dampingFraction);

    // Runs the action as a click does (keyboard and accessibility presses);
    // nothing while disabled.
    void activate();

    // Held down with the pointer over it.
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    // The scale and opacity drawn right now.
    qreal currentScale() const { return scale_.value(); }
    qreal currentOpacity() const { return opacity_.value(); }

Q_SIGNALS:
    // After the action ran for a click.
    void clicked();
    void pressedChanged(bool pressed);
    void hoveredChanged(bool hovered);

protected:
    virtual void paintContent(QPainter& painter, const QRectF& rect);
    // Whether a press at `position` (widget coordinates) belongs to the button.
    virtual bool hitTest(const QPointF& position) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setPressed(bool pressed);
    void setHovered(bool hovered);

    std::function<void()> action_;
    std::function<void(QPainter&, const QRectF&)> contentPainter_;
    qreal pressedScale_ = 0.95;
    qreal pressedOpacity_ = 1;
    double springResponse_ = 0.2;
    double springDamping_ = 0.7;
    bool tracking_ = false;  // a press began on the button and is still held
    bool pressed_ = false;
    bool hovered_ = false;
    AnimatedValue scale_{1};
    AnimatedValue opacity_{1};
};
