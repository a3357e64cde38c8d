/*
 * Turns drags, double clicks, keys and accessibility requests into writes of one bound float, and
 * paints that float as a filled track. KnobScale does the arithmetic; the writes go through
 * write(), which sets the binding and then calls refresh() to repaint and announce. A press has
 * two stages: pressAt_ marks it as followed, and start_ is set once the pointer has moved far
 * enough to drag. endDrag() clears both on release or hiding.
 */
#include "editor/controls/Knob.h"

#include "editor/controls/ControlStyle.h"
#include "ui/Shapes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using ControlStyle::white;

Knob::Knob(QString label, Binding<float> value, Range range, float initial, std::optional<float> step,
           bool logarithmic, QWidget* parent)
    : QWidget(parent),
      label_(std::move(label)),
      value_(std::move(value)),
      scale_{range.lower, range.upper, step, logarithmic},
      initial_(initial) {
    AccessibleControl::installFactory();
    setFixedHeight(fixedHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::SizeHorCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label_);
    // Gives refresh() a text to compare with, so a first refresh with an unchanged value announces
    // nothing.
    shownText_ = valueText();
}

void Knob::refresh() {
    update();
    const QString text = valueText();
    // Compares the text, not the float: without a step, going from 0.501 to 0.502 repaints but
    // still reads 0.50, so nothing is announced.
    if (text != shownText_) {
        shownText_ = text;
        AccessibleControl::notifyValueChanged(this);
    }
}

void Knob::write(float value) {
    value_.set(value);
    refresh();
}

void Knob::reset() { write(initial_); }

void Knob::adjust(bool increment) { write(scale_.adjusted(value(), increment)); }

void Knob::setHover(bool hover) {
    if (hover == hover_)
        return;
    hover_ = hover;
    update();
}

// Emits only when a drag had really begun, so each false follows a true from mouseMoveEvent().
// start_ is cleared first, so listeners already see isDragging() as false.
void Knob::endDrag() {
    pressAt_.reset();
    if (!start_)
        return;
    start_.reset();
    update();
    Q_EMIT draggingChanged(false);
}

void Knob::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressAt_ = event->position();
    pressDragged_ = false;
}

void Knob::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_) {
        event->ignore();
        return;
    }
    const QPointF translation = event->position() - *pressAt_;
    // The threshold is passed once per press; moving back to within a point of the press keeps
    // dragging.
    if (!pressDragged_) {
        if (std::hypot(translation.x(), translation.y()) < dragThreshold)
            return;
        pressDragged_ = true;
    }
    if (!start_) {
        // Stays fixed for the whole drag. Each move is computed from it and the total translation;
        // building on the last written value would lose moves smaller than half a step to
        // rounding.
        start_ = value();
        Q_EMIT draggingChanged(true);
    }
    write(scale_.dragged(*start_, translation.x(), width()));
}

void Knob::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    endDrag();
}

void Knob::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A double click is two clicks; a drag followed by a quick click is not.
    const bool firstWasClick = !pressDragged_;
    // Qt sends the double click in place of the second press, so it must start a followed press
    // too: holding and moving then drags from the reset value.
    pressAt_ = event->position();
    pressDragged_ = false;
    if (firstWasClick)
        reset();
}

void Knob::keyPressEvent(QKeyEvent* event) {
    if (adjustForKey(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void Knob::enterEvent(QEnterEvent* event) {
    setHover(true);
    QWidget::enterEvent(event);
}

void Knob::leaveEvent(QEvent* event) {
    setHover(false);
    QWidget::leaveEvent(event);
}

void Knob::hideEvent(QHideEvent* event) {
    // Leaving the screen ends the hover and any drag; the cursor belongs to
    // this widget, so it goes back by itself.
    setHover(false);
    endDrag();
    QWidget::hideEvent(event);
}

void Knob::focusInEvent(QFocusEvent* event) {
    keyboardFocus_ = ControlStyle::isKeyboardFocus(event);
    update();
    QWidget::focusInEvent(event);
}

void Knob::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void Knob::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = rect();
    const float f = scale_.fraction(value());
    // Must cover whatever paintKnob() reads, or a stale image is shown. The fraction is needed
    // beside the text because a small change can move the fill without changing the digits.
    const size_t key = qHashMulti(0, f, valueText(), label_, hover_, isDragging());
    cache_.draw(painter, track, key, [this](QPainter& p, const QRectF& r) { paintKnob(p, r); });
    if (keyboardFocus_ && hasFocus())
        ControlStyle::paintFocusRing(painter, track, radius);
}

void Knob::paintKnob(QPainter& painter, const QRectF& track) {
    const bool dragging = isDragging();
    Shapes::fillRoundedRect(painter, track, radius, white(hover_ || dragging ? 0.08 : 0.05));

    const float f = scale_.fraction(value());
    // On a logarithmic scale a bound value of 0 gives minus infinity and a negative one NaN; both
    // count as 0 here.
    const qreal fraction = std::isfinite(f) ? std::clamp(qreal(f), qreal(0), qreal(1)) : 0;
    // Near the bottom of the range the fill stays 8 points wide: on a 160-point track, for
    // fractions up to 0.05.
    const qreal fillWidth = std::max(fraction * track.width(), minimumFill);
    Shapes::fillRoundedRect(painter, QRectF(track.topLeft(), QSizeF(fillWidth, track.height())), radius,
                            white(dragging ? 0.16 : 0.10));

    painter.setFont(ControlStyle::font(11, QFont::Medium));
    const QRectF row = track.adjusted(padding, 0, -padding, 0);
    painter.setPen(white(0.7));
    painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label_);
    painter.setPen(Qt::white);
    ControlStyle::drawTabularText(painter, row, valueText());
}

std::optional<AccessibleControl::NumericValue> Knob::accessibleNumericValue() const {
    const double stepSize = scale_.step ? double(*scale_.step) : 0.0;
    return NumericValue{double(value()), double(scale_.lower), double(scale_.upper), stepSize};
}

void Knob::setAccessibleNumericValue(double number) {
    float v = float(number);
    // Multiples count from zero, not from the lower bound: with a step of 5, 12.6 becomes 15.
    // Clamping comes last because rounding can pass a bound that is no multiple.
    if (scale_.step)
        v = *scale_.step * std::round(v / *scale_.step);
    write(scale_.clamped(v));
}
