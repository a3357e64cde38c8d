/*
 * Turns left-button input into a held state, a scale and opacity animation, and a click. A press
 * that passes hitTest starts tracking; while it lasts, moves feed hitTest's answer to setPressed,
 * and the release ends the hold and calls activate if it lands inside. setPressed retargets the
 * two animated values, whose change callbacks request repaints, and paintEvent draws the content
 * with their current values.
 */
#include "ui/PressButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

PressButton::PressButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    scale_.setOnChange([this] { update(); });
    opacity_.setOnChange([this] { update(); });
}

void PressButton::setContentPainter(std::function<void(QPainter&, const QRectF&)> painter) {
    contentPainter_ = std::move(painter);
    update();
}

// Only stores the constants; the next change of the pressed state hands them to the animated
// values.
void PressButton::setPressSpring(double response, double dampingFraction) {
    springResponse_ = response;
    springDamping_ = dampingFraction;
}

void PressButton::paintContent(QPainter& painter, const QRectF& rect) {
    if (contentPainter_)
        contentPainter_(painter, rect);
}

// QRectF::contains counts the edges as inside, so on a 100 pixel wide button both x = 0 and x =
// 100 hit.
bool PressButton::hitTest(const QPointF& position) const { return QRectF(rect()).contains(position); }

void PressButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    const qreal scale = scale_.value();
    if (scale != 1) {
        // Scales about the centre: at 0.95 a 100 pixel wide button has its left edge drawn at 50 +
        // (0 - 50) · 0.95 = 2.5 and its right edge at 97.5.
        const QPointF centre = bounds.center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
    }
    painter.setOpacity(opacity_.value());
    paintContent(painter, bounds);
}

void PressButton::setPressed(bool pressed) {
    // Tracked moves call this repeatedly with the same state; without the return each would
    // restart the springs and emit the signal again.
    if (pressed == pressed_)
        return;
    pressed_ = pressed;
    const qreal scale = pressed ? pressedScale_ : 1;
    const qreal opacity = pressed ? pressedOpacity_ : 1;
    if (springResponse_ > 0) {
        scale_.springTo(scale, springResponse_, springDamping_);
        opacity_.springTo(opacity, springResponse_, springDamping_);
    } else {
        scale_.jumpTo(scale);
        opacity_.jumpTo(opacity);
    }
    Q_EMIT pressedChanged(pressed);
}

void PressButton::setHovered(bool hovered) {
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    update();
    Q_EMIT hoveredChanged(hovered);
}

void PressButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled() || !hitTest(event->position())) {
        event->ignore();
        return;
    }
    tracking_ = true;
    setPressed(true);
    event->accept();
}

void PressButton::mouseMoveEvent(QMouseEvent* event) {
    if (!tracking_) {
        event->ignore();
        return;
    }
    // Dragging off the button lets it go; coming back holds it again.
    setPressed(hitTest(event->position()));
}

void PressButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!tracking_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    tracking_ = false;
    const bool inside = hitTest(event->position());
    setPressed(false);
    if (inside)
        activate();
}

void PressButton::activate() {
    if (!isEnabled())
        return;
    // The action may close or delete this button: run a copy and check.
    QPointer<PressButton> alive(this);
    if (const auto action = action_)
        action();
    if (alive)
        Q_EMIT clicked();
}

void PressButton::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QWidget::enterEvent(event);
}

void PressButton::leaveEvent(QEvent* event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

void PressButton::changeEvent(QEvent* event) {
    // Disabling in mid-press ends the tracking, so the later release is ignored and runs no
    // action.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        tracking_ = false;
        setPressed(false);
    }
    QWidget::changeEvent(event);
}
