#pragma once

#include "onboarding/Clickable.h"
#include "ui/AnimatedValue.h"
#include "ui/Binding.h"

#include <QWidget>

// An on/off switch, 38 by 22: brand red with the knob at the trailing end
// when on, faint ink with the knob at the leading end when off; fill and knob
// follow with a spring (0.25 s, damping 0.8). A click flips the binding. Its
// label is for assistive technology only.
class Switch final : public Clickable {
    Q_OBJECT
public:
    Switch(Binding<bool> isOn, const QString& label, QWidget* parent = nullptr);

    bool isOn() const { return isOn_.get(); }
    // Reads the binding again (after it changed elsewhere).
    void refresh(bool animated = true);
    void click() override;
    // How far the knob is towards "on", 0 to 1, as drawn.
    qreal knobPosition() const { return knob_.value(); }

    QSize sizeHint() const override { return {38, 22}; }

    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    QString accessibleValue() const override;
    void addAccessibleState(QAccessible::State& state) const override;
    QStringList accessibleActionNames() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Binding<bool> isOn_;
    bool shownOn_;
    AnimatedValue knob_;
};
