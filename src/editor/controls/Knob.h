#pragma once

#include "editor/controls/AccessibleControl.h"
#include "editor/controls/KnobScale.h"
#include "editor/controls/PaintCache.h"
#include "ui/Binding.h"

#include <QWidget>

#include <optional>

// A drag slider for one 32-bit float: a 28-point track as wide as it is
// laid out, a fill up to the value's position and a row with the label at
// the left and the value at the right.
//
// Dragging is relative: wherever the press lands, moving the pointer by the
// knob's whole width sweeps the whole range, starting from the value at the
// drag's start (after 1 point of movement; a click alone changes nothing).
// A double click writes `initial`. While hovered, the pointer is the
// left-right resize cursor. Left and Right (or Down and Up) step it while it
// has keyboard focus, as accessibility's increment and decrement do.
//
// The knob writes the binding on every drag step, double click and
// adjustment, and reads it to paint; call refresh() when the bound value
// changed elsewhere. It never writes anything else.
class Knob final : public QWidget, public AdjustableControl {
    Q_OBJECT
public:
    struct Range {
        float lower;
        float upper;
    };

    static constexpr int fixedHeight = 28;
    static constexpr qreal radius = 8;
    static constexpr qreal minimumFill = 8;
    static constexpr qreal padding = 10;
    // How far the pointer moves before a press becomes a drag.
    static constexpr qreal dragThreshold = 1;

    // `range`: lower < upper, and lower > 0 when `logarithmic`.
    Knob(QString label, Binding<float> value, Range range, float initial, std::optional<float> step = std::nullopt,
         bool logarithmic = false, QWidget* parent = nullptr);

    QString label() const { return label_; }
    const KnobScale& scale() const { return scale_; }
    float initial() const { return initial_; }
    float value() const { return value_.get(); }
    QString valueText() const { return scale_.text(value()); }

    // The value at the start of the running drag; none while not dragging.
    std::optional<float> dragStart() const { return start_; }
    bool isDragging() const { return start_.has_value(); }
    bool isHovered() const { return hover_; }

    // Repaints from the binding and tells assistive technology.
    void refresh();
    // Writes `initial` (the double click).
    void reset();
    // One step up or down (accessibility's increment and decrement).
    void adjust(bool increment) override;

    QSize sizeHint() const override { return {160, fixedHeight}; }
    QSize minimumSizeHint() const override { return {40, fixedHeight}; }

    // AccessibleControl
    QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }
    QString accessibleValue() const override { return valueText(); }
    std::optional<NumericValue> accessibleNumericValue() const override;
    void setAccessibleNumericValue(double value) override;

Q_SIGNALS:
    // A drag began or ended (the editor holds back work during drags).
    void draggingChanged(bool dragging);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void paintKnob(QPainter& painter, const QRectF& track);
    void write(float value);
    void setHover(bool hover);
    void endDrag();

    QString label_;
    Binding<float> value_;
    KnobScale scale_;
    float initial_;

    std::optional<float> start_;
    bool hover_ = false;
    bool keyboardFocus_ = false;
    // The press being followed: where it went down, and whether it moved
    // far enough to be a drag.
    std::optional<QPointF> pressAt_;
    bool pressDragged_ = false;
    QString shownText_;
    PaintCache cache_;
};
