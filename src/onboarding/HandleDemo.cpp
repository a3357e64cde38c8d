/*
 * Plays a looping picture of the handle opening, being pressed and highlighting its actions. The
 * wall clock gives a place in the loop, HandleDemoTimeline turns that into a frame, and apply()
 * moves the animated values towards it. Those values request repaints, and the geometry and
 * opacity helpers read them while painting. The timer runs only while the widget is visible and
 * not still; a still demo shows one fixed frame.
 */
#include "onboarding/HandleDemo.h"

#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/Symbol.h"
#include "ui/CubicBezier.h"
#include "ui/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal padding = 5;
constexpr qreal handleSquare = 34;
constexpr qreal handleCircle = 20;
constexpr qreal cellSide = 32;
constexpr qreal spacing = 2;
constexpr qreal bubbleHeight = 24;
constexpr qreal bubblePadding = 9;

QColor white(qreal opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }
QColor grey(qreal level) { return QColor::fromRgbF(float(level), float(level), float(level), 1); }

QFont bubbleFont() { return Fonts::interfaceFont(11, QFont::Medium); }

}  // namespace

HandleDemo::HandleDemo(QStringList icons, QStringList labels, QWidget* parent)
    : QWidget(parent), icons_(std::move(icons)), labels_(std::move(labels)) {
    // The demo is only a picture, so mouse events pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("The handle opening into its quick actions: new wallpaper, previous wallpaper, "
                                     "still or animated, open editor"));
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(frameIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &HandleDemo::tick);
    auto repaint = [this] { update(); };
    openness_.setOnChange(repaint);
    scale_.setOnChange(repaint);
    for (AnimatedValue& value : highlight_)
        value.setOnChange(repaint);
}

void HandleDemo::setEdge(Edge edge) {
    if (edge_ == edge)
        return;
    edge_ = edge;
    update();
}

void HandleDemo::setStill(bool still) {
    // The first call goes through even when the value matches, because no frame has been applied
    // yet.
    if (still_ == still && started_)
        return;
    still_ = still;
    // The still frame is set without animation, so nothing keeps moving after the timer stops.
    if (still)
        apply(HandleDemoTimeline::frameAt(0, true), false);
    else
        tick();
    updateTimer();
}

void HandleDemo::setOpacity(qreal opacity) {
    if (opacity_ == opacity)
        return;
    opacity_ = opacity;
    update();
}

void HandleDemo::tick() {
    // The position comes from the clock rather than a tick count, so late or missed ticks do not
    // slow the loop.
    const double t = HandleDemoTimeline::loopTime(Clock::shared().wallNow());
    apply(HandleDemoTimeline::frameAt(t, still_), started_);
    update();
}

void HandleDemo::apply(const HandleDemoFrame& frame, bool animated) {
    const HandleDemoFrame before = frame_;
    frame_ = frame;
    const bool first = !started_;
    started_ = true;
    // The first frame has no earlier one to move from, so the values jump to it.
    if (!animated || first) {
        openness_.jumpTo(frame.open ? 1 : 0);
        scale_.jumpTo(frame.pressed ? 0.9 : 1);
        for (int i = 0; i < actionCount; ++i)
            highlight_[size_t(i)].jumpTo(i == frame.highlight ? 1 : 0);
        return;
    }
    // Ticks come far more often than the frame changes. Starting an animation only on a difference
    // lets one already running finish instead of restarting it each tick.
    if (frame.open != before.open)
        openness_.springTo(frame.open ? 1 : 0, 0.42, 0.8);
    if (frame.pressed != before.pressed)
        scale_.springTo(frame.pressed ? 0.9 : 1, 0.2, 0.6);
    if (frame.highlight != before.highlight) {
        for (int i = 0; i < actionCount; ++i)
            highlight_[size_t(i)].animateTo(i == frame.highlight ? 1 : 0, 0.15, CubicBezier::easeOut());
    }
}

void HandleDemo::updateTimer() {
    if (isVisible() && !still_)
        timer_.start();
    else
        timer_.stop();
}

void HandleDemo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The loop's time moves on while the widget is hidden, so on showing it jumps to the current
    // frame rather than animating from an outdated one.
    if (!still_)
        apply(HandleDemoTimeline::frameAt(HandleDemoTimeline::loopTime(Clock::shared().wallNow()), false), false);
    started_ = true;
    updateTimer();
}

void HandleDemo::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTimer();
}

QRectF HandleDemo::openColumnRect() const {
    const qreal x = edge_ == Edge::left ? sideInset : width() - sideInset - columnWidth;
    return {x, (height() - openHeight) / 2, columnWidth, openHeight};
}

QRectF HandleDemo::columnRect() const {
    // A spring may swing past its ends. Above 1 the column briefly grows taller than openHeight;
    // below 0 the value is held, so it never gets shorter than closedHeight.
    const qreal h = closedHeight + (openHeight - closedHeight) * std::max(0.0, openness_.value());
    const QRectF open = openColumnRect();
    // Centred on the widget's height, so the column grows up and down equally.
    return {open.x(), (height() - h) / 2, columnWidth, h};
}

QRectF HandleDemo::cellRect(int index) const {
    // The cells fade in at their places in the open column.
    const QRectF open = openColumnRect();
    // Measured from the open column's top: cell 0 starts at 5 + 34 + 2 = 41, and cell 1 is 34
    // further down, at 75.
    const qreal top = open.top() + padding + handleSquare + spacing + index * (cellSide + spacing);
    return {open.x() + (columnWidth - cellSide) / 2, top, cellSide, cellSide};
}

QRectF HandleDemo::bubbleRect(int index) const {
    const QRectF cell = cellRect(index);
    // value() gives an empty string for a missing label, so a short list yields a bubble of bare
    // padding rather than an out-of-range access.
    const qreal w = std::ceil(QFontMetricsF(bubbleFont()).horizontalAdvance(labels_.value(index))) + 2 * bubblePadding;
    const qreal y = cell.center().y() - bubbleHeight / 2;
    if (edge_ == Edge::left)
        return {cell.left() + bubbleShift, y, w, bubbleHeight};
    // On the right edge the bubble is mirrored: its right side is anchored and longer labels
    // extend to the left, into the widget.
    return {cell.right() - bubbleShift - w, y, w, bubbleHeight};
}

// Clamped because a spring's overshoot is no valid opacity.
qreal HandleDemo::cellOpacity() const { return std::clamp(openness_.value(), 0.0, 1.0); }

qreal HandleDemo::bubbleOpacity(int index) const {
    // The product ties a bubble to its column: highlighted at 0.5 with the cells at 0.4, it shows
    // at 0.2, and it disappears when the column closes.
    return std::clamp(highlight_[size_t(index)].value(), 0.0, 1.0) * cellOpacity();
}

void HandleDemo::paint(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    if (opacity_ <= 0)
        return;
    painter.setOpacity(opacity_);
    const QRectF column = columnRect();
    const qreal scale = scale_.value();
    painter.save();
    if (scale != 1) {
        // Moving the origin to the column's centre and back makes the press shrink it in place
        // instead of towards the widget's corner.
        painter.translate(column.center());
        painter.scale(scale, scale);
        painter.translate(-column.center());
    }
    // The column's capsule, then the handle at its top.
    Shapes::fillRoundedRect(painter, column, column.width() / 2, grey(0.035));
    Shapes::strokeInside(painter, column, column.width() / 2, 1, white(0.10));
    const QRectF square(column.x() + padding, column.y() + padding, handleSquare, handleSquare);
    const QRectF circle(square.center() - QPointF(handleCircle / 2, handleCircle / 2), QSizeF(handleCircle, handleCircle));
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0.9));
    painter.drawEllipse(circle);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.2f), 1));
    // Half a unit inwards, so the 1-wide outline stays inside the filled circle.
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));

    const qreal cells = cellOpacity();
    if (cells > 0) {
        for (int i = 0; i < actionCount; ++i) {
            const QRectF cell = cellRect(i);
            const qreal lit = std::clamp(highlight_[size_t(i)].value(), 0.0, 1.0);
            // setOpacity replaces the previous value, so the widget's own opacity_ has to be
            // multiplied in again at each change.
            painter.setOpacity(opacity_ * cells);
            if (lit > 0) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(white(0.12 * lit));
                painter.drawEllipse(cell);
            }
            // The icon brightens with its highlight, from 0.7 to full white; half lit gives 0.85.
            Symbol::paint(painter, icons_.value(i), cell.center(), 12, SymbolWeight::medium, white(0.7 + 0.3 * lit));
        }
        const QFont font = bubbleFont();
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        // A second pass, so that no cell is painted over a bubble.
        for (int i = 0; i < actionCount; ++i) {
            const qreal opacity = bubbleOpacity(i);
            if (opacity <= 0)
                continue;
            const QRectF bubble = bubbleRect(i);
            painter.setOpacity(opacity_ * opacity);
            Shapes::fillRoundedRect(painter, bubble, bubbleHeight / 2, grey(0.06));
            Shapes::strokeInside(painter, bubble, bubbleHeight / 2, 1, white(0.10));
            painter.setPen(Qt::white);
            painter.drawText(QPointF(bubble.x() + bubblePadding,
                                     bubble.center().y() + (metrics.ascent() - metrics.descent()) / 2),
                             labels_.value(i));
        }
    }
    painter.restore();
}

void HandleDemo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter);
}
