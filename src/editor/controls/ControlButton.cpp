/*
 * Adds keyboard activation, a focus ring and accessibility to PressButton. Space, Return, Enter
 * and the accessible press action all end in activate(). The focus events record how focus
 * arrived, and painting reads that to decide on the ring.
 */
#include "editor/controls/ControlButton.h"

#include "editor/controls/ControlStyle.h"

#include <QKeyEvent>
#include <QPainter>

ControlButton::ControlButton(QWidget* parent) : PressButton(parent), focusRingColour_(ControlStyle::white(0.6)) {
    AccessibleControl::installFactory();
    setPressedScale(1);
    setPressedOpacity(1);
    setPressSpring(0, 1);
    setFocusPolicy(Qt::TabFocus);
}

void ControlButton::setAccessibleSelected(bool selected) {
    // Repeating the current state sends no notice, so owners may call this on every update.
    if (selected == selected_)
        return;
    selected_ = selected;
    QAccessible::State changed;
    changed.selected = true;
    AccessibleControl::notifyStateChanged(this, changed);
}

void ControlButton::setFocusRingColour(const QColor& colour) {
    focusRingColour_ = colour;
    update();
}

void ControlButton::addAccessibleState(QAccessible::State& state) const {
    // An unselected button reports neither flag, so a plain button is not presented as something
    // that can be selected.
    if (selected_) {
        state.selectable = true;
        state.selected = true;
    }
}

QStringList ControlButton::accessibleActionNames() const { return {QAccessibleActionInterface::pressAction()}; }

void ControlButton::doAccessibleAction(const QString& name) {
    if (name == QAccessibleActionInterface::pressAction())
        activate();
}

void ControlButton::paintEvent(QPaintEvent* event) {
    PressButton::paintEvent(event);
    // hasFocus() alone cannot tell how focus came, so focusInEvent() keeps that in keyboardFocus_.
    // The ring goes on after the base class has painted, on top of the content.
    if (keyboardFocus_ && hasFocus()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ControlStyle::paintFocusRing(painter, focusRect(), focusRadius(), focusRingColour_);
    }
}

void ControlButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key activates once. Its repeats are still accepted, so they do not travel on to a
        // parent widget.
        if (!event->isAutoRepeat())
            activate();
        event->accept();
        return;
    default:
        PressButton::keyPressEvent(event);
    }
}

void ControlButton::focusInEvent(QFocusEvent* event) {
    keyboardFocus_ = ControlStyle::isKeyboardFocus(event);
    update();
    PressButton::focusInEvent(event);
}

void ControlButton::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_ = false;
    update();
    PressButton::focusOutEvent(event);
}
