#pragma once

#include "editor/controls/AccessibleControl.h"

#include <QWidget>

// A plain control that paints itself: a left press and release on it clicks
// it, and so does assistive technology's press action.
class Clickable : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit Clickable(QWidget* parent = nullptr) : QWidget(parent) {}

    virtual void click() = 0;

    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& name) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool tracking_ = false;
};
