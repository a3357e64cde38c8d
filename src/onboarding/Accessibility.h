#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

// A widget of the first-run window that describes itself to assistive
// technology (AT-SPI screen readers): its role, value, states and actions.
// Its name is the widget's accessibleName(). Deriving from this (beside
// QWidget) is enough: one factory answers for every such widget.
class AccessibleElement {
public:
    AccessibleElement();
    virtual ~AccessibleElement() = default;

    virtual QAccessible::Role accessibleRole() const = 0;
    virtual QString accessibleValue() const { return {}; }
    // Adds the element's states (checked, selected ...) to `state`.
    virtual void addAccessibleStates(QAccessible::State& state) const { (void)state; }
    // The actions (QAccessibleActionInterface names) and what they do.
    virtual QStringList accessibleActions() const { return {}; }
    virtual void doAccessibleAction(const QString& name) { (void)name; }
    // Hidden from assistive technology (a decoration).
    virtual bool isAccessibilityHidden() const { return false; }
};
