#pragma once

#include "editor/controls/AccessibleControl.h"
#include "ui/PressButton.h"

#include <QColor>

// A button of the editor's controls: painted by its owner, run by a click
// released over it (PressButton), by Space or Return while it has keyboard
// focus (Tab gives it focus and a ring is drawn), and by assistive technology,
// to which it is a button named by accessibleName() with the press action;
// setAccessibleSelected() adds the selected state. Plain: it shows nothing
// while held, unless a style (Press, SmallButton) or the owner sets a pressed
// scale or opacity.
//
// Use it as it is with setContentPainter() and setAction(), or subclass it and
// override paintContent() (and hitTest() for a narrower clickable shape).
class ControlButton : public PressButton, public AccessibleControl {
    Q_OBJECT
public:
    explicit ControlButton(QWidget* parent = nullptr);

    // Reported as the selected state (tiles, swatches, chips).
    void setAccessibleSelected(bool selected);
    bool isAccessibleSelected() const { return selected_; }

    // The keyboard focus ring's colour: white 60 % unless changed (on a
    // light background, use a dark one).
    void setFocusRingColour(const QColor& colour);

    // AccessibleControl
    void addAccessibleState(QAccessible::State& state) const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& name) override;

protected:
    // Where the focus ring goes: the rectangle and its corner radius.
    virtual QRectF focusRect() const { return rect(); }
    virtual qreal focusRadius() const { return 8; }

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool selected_ = false;
    bool keyboardFocus_ = false;
    QColor focusRingColour_;
};
