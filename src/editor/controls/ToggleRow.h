#pragma once

#include "editor/controls/ControlButton.h"
#include "ui/AnimatedValue.h"
#include "ui/Binding.h"

// A labelled on/off row, 28 points high and as wide as it is laid out: the
// label in white 60 % at the left, a small switch at the right (a 26 by 15
// capsule, white when on and white 15 % when off, with an 11-point knob,
// black at the right end when on, white at the left end when off), on white
// 5 % with rounded corners. A click anywhere on it flips the binding; the
// switch follows with a spring (response 0.25 s, damping 0.8). No press
// effect. Call refresh() when the bound value changed elsewhere.
class ToggleRow final : public ControlButton {
    Q_OBJECT
public:
    static constexpr int fixedHeight = 28;
    static constexpr QSizeF switchSize{26, 15};
    static constexpr qreal knobSide = 11;
    static constexpr double springResponse = 0.25;
    static constexpr double springDamping = 0.8;

    ToggleRow(QString label, Binding<bool> isOn, QWidget* parent = nullptr);

    QString label() const { return label_; }
    bool isOn() const { return isOn_.get(); }
    // Flips the binding (the click's action).
    void toggle();
    // Moves the switch to the bound value (animated) and tells assistive
    // technology.
    void refresh();
    // Where the knob is drawn: 0 at the left (off) to 1 at the right (on).
    qreal knobPosition() const { return position_.value(); }

    QSize sizeHint() const override { return {160, fixedHeight}; }

    // AccessibleControl
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    QString accessibleValue() const override;
    void addAccessibleState(QAccessible::State& state) const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& name) override;

protected:
    void paintContent(QPainter& painter, const QRectF& rect) override;

private:
    QString label_;
    Binding<bool> isOn_;
    bool shown_;
    AnimatedValue position_;
};
