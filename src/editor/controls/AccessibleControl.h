#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

#include <optional>

class QKeyEvent;
class QWidget;

// What an editor control tells assistive technology (AT-SPI on Linux). A
// control widget inherits this next to QWidget; the accessibility factory
// installed by installFactory() answers QAccessible::queryAccessibleInterface
// for it with an interface that reads these: the widget's accessibleName() as
// the name, the value text, the role, extra states (selected, checked), the
// actions in order (QAccessibleActionInterface's standard names such as
// pressAction(), increaseAction() and decreaseAction(), or custom names such
// as "Edit"), and for sliders a numeric value. A control is one element: its
// child widgets are not exposed unless it says so.
class AccessibleControl {
public:
    AccessibleControl() { installFactory(); }

    struct NumericValue {
        double current = 0;
        double minimum = 0;
        double maximum = 0;
        double step = 0;
    };

    virtual ~AccessibleControl() = default;

    virtual QAccessible::Role accessibleRole() const { return QAccessible::Button; }
    virtual QString accessibleValue() const { return {}; }
    // Adds the control's own states to those of its widget.
    virtual void addAccessibleState(QAccessible::State& state) const { Q_UNUSED(state); }
    virtual QStringList accessibleActionNames() const { return {}; }
    virtual void doAccessibleAction(const QString& name) { Q_UNUSED(name); }
    // A value that assistive technology may read and set as a number.
    virtual std::optional<NumericValue> accessibleNumericValue() const { return std::nullopt; }
    virtual void setAccessibleNumericValue(double value) { Q_UNUSED(value); }
    virtual bool exposesAccessibleChildren() const { return false; }
    // A decoration: invisible to assistive technology, with no children.
    virtual bool isAccessibilityHidden() const { return false; }

    // Installs the factory once per process; every control's constructor
    // calls it.
    static void installFactory();

    // Tell assistive technology that the value text or a state changed
    // (nothing is sent while no assistive technology listens).
    static void notifyValueChanged(QWidget* control);
    static void notifyStateChanged(QWidget* control, QAccessible::State changed);
};

// A control that steps up and down (the knobs, the colour field): the
// accessibility actions increase and decrease, and the arrow keys while it
// has keyboard focus (Right and Up step up, Left and Down step down).
class AdjustableControl : public AccessibleControl {
public:
    virtual void adjust(bool increment) = 0;

    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& name) override;

protected:
    // Steps for an arrow key; false (nothing done) for any other key.
    bool adjustForKey(const QKeyEvent* event);
};
