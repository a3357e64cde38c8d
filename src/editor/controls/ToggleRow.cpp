/*
 * Shows a bound boolean as a sliding switch. The binding holds the truth, shown_ remembers the
 * value last displayed, and position_ is the animated knob place that painting reads. A click runs
 * toggle(), which writes the binding and calls refresh(); refresh() compares the binding with
 * shown_, starts the spring and notifies assistive technology. Each step of the spring asks for a
 * repaint.
 */
#include "editor/controls/ToggleRow.h"

#include "editor/controls/ControlStyle.h"
#include "ui/Shapes.h"

#include <QPainter>

#include <algorithm>

using ControlStyle::white;

namespace {
// Blends each channel linearly, alpha included: from white at 15 % to opaque white, t = 0.5 gives
// an alpha of 0.575.
QColor mix(const QColor& from, const QColor& to, qreal t) {
    const auto lerp = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}
}  // namespace

// The switch starts at rest on the bound value, without animation. position_ is initialised from
// shown_, and shown_ from isOn_, so the members must stay declared in that order.
ToggleRow::ToggleRow(QString label, Binding<bool> isOn, QWidget* parent)
    : ControlButton(parent), label_(std::move(label)), isOn_(std::move(isOn)), shown_(isOn_.get()),
      position_(shown_ ? 1 : 0) {
    setFixedHeight(fixedHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label_);
    setAction([this] { toggle(); });
    position_.setOnChange([this] { update(); });
}

void ToggleRow::toggle() {
    isOn_.set(!isOn_.get());
    // Reads the binding back instead of assuming the write took effect, so the switch shows what
    // the binding now holds.
    refresh();
}

void ToggleRow::refresh() {
    const bool on = isOn_.get();
    // Makes repeated calls harmless: an unchanged value neither restarts the spring nor sends
    // another notification.
    if (on == shown_)
        return;
    shown_ = on;
    position_.springTo(on ? 1 : 0, springResponse, springDamping);
    QAccessible::State changed;
    // In a change notification this flag marks which state changed, not its new value; the value
    // itself comes from addAccessibleState().
    changed.checked = true;
    AccessibleControl::notifyStateChanged(this, changed);
    AccessibleControl::notifyValueChanged(this);
}

QString ToggleRow::accessibleValue() const { return isOn() ? QStringLiteral("On") : QStringLiteral("Off"); }

void ToggleRow::addAccessibleState(QAccessible::State& state) const {
    state.checkable = true;
    state.checked = isOn();
}

QStringList ToggleRow::accessibleActionNames() const {
    return {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()};
}

// The name is ignored because both offered actions, toggle and press, mean the same as a click.
void ToggleRow::doAccessibleAction(const QString&) { activate(); }

void ToggleRow::paintContent(QPainter& painter, const QRectF& rect) {
    Shapes::fillRoundedRect(painter, rect, 8, white(0.05));
    const QRectF row = rect.adjusted(10, 0, -10, 0);
    painter.setFont(ControlStyle::font(11, QFont::Medium));
    painter.setPen(white(0.6));
    const QRectF capsule(QPointF(row.right() - switchSize.width(), row.center().y() - switchSize.height() / 2),
                         switchSize);
    // The label ends 8 points before the switch, so a long one is elided and never runs under the
    // capsule.
    ControlStyle::drawElidedText(painter, row.adjusted(0, 0, -(switchSize.width() + 8), 0),
                                 Qt::AlignLeft | Qt::AlignVCenter, label_);

    // The spring may overshoot a little: the knob may, the colours may not.
    const qreal position = position_.value();
    const qreal t = std::clamp(position, 0.0, 1.0);
    Shapes::fillRoundedRect(painter, capsule, capsule.height() / 2, mix(white(0.15), Qt::white, t));
    const qreal inset = 2;
    // With a width of 26, a knob of 11 and insets of 2, the travel is 11: the knob's left edge
    // goes from 2 to 13, leaving 2 at the right. A position of 1.1 puts it at 14.1 while the
    // colours stay at t = 1.
    const qreal travel = capsule.width() - knobSide - 2 * inset;
    const QRectF knob(capsule.left() + inset + travel * position, capsule.top() + inset, knobSide, knobSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(Qt::white, Qt::black, t));
    painter.drawEllipse(knob);
}
