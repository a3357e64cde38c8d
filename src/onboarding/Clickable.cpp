/*
 * Turns a left press followed by a left release inside the widget into click(), which the
 * accessibility action calls directly.
 */
#include "onboarding/Clickable.h"

#include <QMouseEvent>

QStringList Clickable::accessibleActionNames() const { return {QAccessibleActionInterface::pressAction()}; }

void Clickable::doAccessibleAction(const QString&) { click(); }

void Clickable::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    tracking_ = true;
}

void Clickable::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked =
        tracking_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before click(), so this handler does not touch the widget's state afterwards.
    tracking_ = false;
    if (clicked)
        click();
}
