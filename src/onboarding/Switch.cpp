/*
 * Paints a switch whose state lives in a binding. A click writes the flipped value and calls
 * refresh, which compares the binding with shownOn_, the state the knob was last sent to, and
 * moves knob_; its changes repaint. The accessibility answers read the binding directly and do not
 * wait for a refresh.
 */
#include "onboarding/Switch.h"

#include "shell/BrandMark.h"
#include "ui/Shapes.h"

#include <QPainter>

namespace {

QColor mix(const QColor& a, const QColor& b, qreal t) {
    auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}

}  // namespace

// Members initialise in declaration order, so isOn_ must stay declared before shownOn_, and that
// before knob_. The knob starts at its place without an animation.
Switch::Switch(Binding<bool> isOn, const QString& label, QWidget* parent)
    : Clickable(parent), isOn_(std::move(isOn)), shownOn_(isOn_.get()), knob_(shownOn_ ? 1 : 0) {
    setFixedSize(38, 22);
    setAccessibleName(label);
    knob_.setOnChange([this] { update(); });
}

void Switch::refresh(bool animated) {
    const bool on = isOn_.get();
    // An unchanged value leaves a spring under way alone.
    if (on == shownOn_)
        return;
    shownOn_ = on;
    if (animated)
        knob_.springTo(on ? 1 : 0, 0.25, 0.8);
    else
        knob_.jumpTo(on ? 1 : 0);
    update();
}

void Switch::click() {
    isOn_.set(!isOn_.get());
    refresh(true);
}

QString Switch::accessibleValue() const { return isOn() ? QStringLiteral("On") : QStringLiteral("Off"); }

void Switch::addAccessibleState(QAccessible::State& state) const {
    state.checkable = true;
    state.checked = isOn();
}

QStringList Switch::accessibleActionNames() const {
    return {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()};
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal t = knob_.value();
    QColor off = Color::ink();
    off.setAlphaF(0.12f);
    const QRectF track(0, 0, 38, 22);
    // The colour needs t within 0 to 1; the knob below uses it raw, so a spring overshoot moves
    // only the knob.
    Shapes::fillRoundedRect(painter, track, 11, mix(off, Color::brand(), std::clamp(t, 0.0, 1.0)));
    // The travel is 38 less two margins of 2 and the knob's 18, so 16: x runs from 2 to 18.
    const qreal x = 2 + t * (38 - 4 - 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, 2, 18, 18));
}
