/*
 * Connects widgets that derive from AccessibleElement to Qt's accessibility layer. Constructing
 * the first such element installs a factory, which wraps matching widgets in an interface and
 * returns null for other objects. The interface asks its element afresh for value, states and
 * actions, so it holds no copy that could go stale.
 */
#include "onboarding/Accessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

class ElementInterface final : public QAccessibleWidget {
public:
    // Unlike the other answers, the role is read once, here.
    ElementInterface(QWidget* widget, AccessibleElement* element)
        : QAccessibleWidget(widget, element->accessibleRole()), element_(element) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return element_->accessibleValue();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (element_->isAccessibilityHidden())
            state.invisible = true;
        element_->addAccessibleStates(state);
        return state;
    }
    int childCount() const override { return element_->isAccessibilityHidden() ? 0 : QAccessibleWidget::childCount(); }
    QStringList actionNames() const override { return element_->accessibleActions(); }
    void doAction(const QString& name) override {
        // A name the element does not currently offer is ignored.
        if (element_->accessibleActions().contains(name))
            element_->doAccessibleAction(name);
    }

private:
    AccessibleElement* element_;
};

QAccessibleInterface* elementFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // AccessibleElement is no QObject, so qobject_cast could not find it beside QWidget.
    if (auto* element = dynamic_cast<AccessibleElement*>(widget))
        return new ElementInterface(widget, element);
    return nullptr;
}

}  // namespace

AccessibleElement::AccessibleElement() {
    static const bool installed = [] {
        QAccessible::installFactory(elementFactory);
        return true;
    }();
    (void)installed;
}
