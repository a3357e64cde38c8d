/*
 * Connects the editor's controls to Qt's accessibility layer. For a widget that is also an
 * AccessibleControl, controlFactory() returns a ControlAccessible, which stores only a pointer to
 * the control and asks it afresh on each query. Actions and new values travel the other way, to
 * the control, and only while its widget is enabled. A control reports its own changes through the
 * notify functions, and AdjustableControl turns both accessibility actions and arrow keys into
 * adjust().
 */
#include "editor/controls/AccessibleControl.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QWidget>

namespace {

class ControlAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    ControlAccessible(QWidget* widget, AccessibleControl* control)
        : QAccessibleWidget(widget, control->accessibleRole()), control_(control) {}

    // The value interface is offered only while the control has a numeric value, so a plain button
    // does not pose as a slider. The cast matters: the caller gets a void pointer and reads it as
    // the value interface, which is the second base and not the start of this object.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return control_->accessibleNumericValue() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::Role role() const override { return control_->accessibleRole(); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return control_->accessibleValue();
        return QAccessibleWidget::text(t);
    }

    // The control adds its states last, on top of the widget's own and the invisible flag.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (control_->isAccessibilityHidden())
            state.invisible = true;
        control_->addAccessibleState(state);
        return state;
    }

    // This and the next three methods share one condition, so that a child left out of the count
    // cannot be reached by index or by screen position either.
    int childCount() const override {
        return exposesChildren() ? QAccessibleWidget::childCount() : 0;
    }
    QAccessibleInterface* child(int index) const override {
        return exposesChildren() ? QAccessibleWidget::child(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return exposesChildren() ? QAccessibleWidget::indexOfChild(child) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return exposesChildren() ? QAccessibleWidget::childAt(x, y) : nullptr;
    }

    QStringList actionNames() const override { return control_->accessibleActionNames(); }
    // Runs an action only if the control offers it at this moment; other names are ignored.
    void doAction(const QString& name) override {
        if (widget()->isEnabled() && control_->accessibleActionNames().contains(name))
            control_->doAccessibleAction(name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // An empty QVariant stands for "no number"; the three methods below do the same.
    QVariant currentValue() const override {
        const auto value = control_->accessibleNumericValue();
        return value ? QVariant(value->current) : QVariant();
    }
    // Input that does not convert to a number is dropped. The number is passed on as it is, so
    // keeping it between minimum and maximum is up to the control.
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok && widget()->isEnabled())
            control_->setAccessibleNumericValue(number);
    }
    QVariant maximumValue() const override {
        const auto value = control_->accessibleNumericValue();
        return value ? QVariant(value->maximum) : QVariant();
    }
    QVariant minimumValue() const override {
        const auto value = control_->accessibleNumericValue();
        return value ? QVariant(value->minimum) : QVariant();
    }
    QVariant minimumStepSize() const override {
        const auto value = control_->accessibleNumericValue();
        return value ? QVariant(value->step) : QVariant();
    }

private:
    bool exposesChildren() const {
        return control_->exposesAccessibleChildren() && !control_->isAccessibilityHidden();
    }

    // Not owned: it is the same object as the widget, seen through its other base.
    AccessibleControl* control_;
};

// AccessibleControl is no QObject, so dynamic_cast has to cross from one base to the other.
// Returning null leaves the object to Qt's other factories.
QAccessibleInterface* controlFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    auto* control = dynamic_cast<AccessibleControl*>(object);
    if (!widget || !control)
        return nullptr;
    return new ControlAccessible(widget, control);
}

}  // namespace

// The static local runs its initialiser once, so the factory is registered a single time however
// many controls are built.
void AccessibleControl::installFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Sends the number if the control has one, else its value text. The value is read here, so a
// control must store the new one before it calls this.
void AccessibleControl::notifyValueChanged(QWidget* control) {
    auto* accessible = dynamic_cast<AccessibleControl*>(control);
    if (!QAccessible::isActive() || !accessible)
        return;
    const auto number = accessible->accessibleNumericValue();
    QAccessibleValueChangeEvent event(control, number ? QVariant(number->current) : QVariant(accessible->accessibleValue()));
    QAccessible::updateAccessibility(&event);
}

// The flags in `changed` say which states changed, not what they are now; a listener reads the
// present ones from state().
void AccessibleControl::notifyStateChanged(QWidget* control, QAccessible::State changed) {
    if (!QAccessible::isActive())
        return;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

QStringList AdjustableControl::accessibleActionNames() const {
    return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
}

void AdjustableControl::doAccessibleAction(const QString& name) {
    if (name == QAccessibleActionInterface::increaseAction())
        adjust(true);
    else if (name == QAccessibleActionInterface::decreaseAction())
        adjust(false);
}

// True means that the key was an arrow key, even if adjust() had no room left to move; on false
// the caller still has to handle the event.
bool AdjustableControl::adjustForKey(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        adjust(true);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Down:
        adjust(false);
        return true;
    default:
        return false;
    }
}
