#pragma once

#include "editor/controls/AccessibleControl.h"
#include "editor/controls/PaintCache.h"
#include "model/Look.h"
#include "ui/Binding.h"

#include <QMargins>
#include <QWidget>

class QLabel;

// The palette editor's colour picker for one 0xRRGGBB colour: a
// saturation-brightness square (84 points high) with a ring at the colour, a
// hue bar (14 points, a capsule) with a knob at the hue, and a row with the
// six hex digits (selectable, not editable) and a chip of the bound colour;
// 8 points apart.
//
// Pressing or dragging in the square or the bar writes the binding at once
// (every step, even with an unchanged value). The field keeps its own hue,
// saturation and brightness: during a drag they are exactly where the
// pointer put them and are not read back from the 8-bit value, and a black
// or grey colour keeps the hue (and for black the saturation) it had. Call
// refresh() whenever the bound value may have changed elsewhere (another
// stop chosen, colours from a photo): when the value differs from the last
// one seen and no drag runs, the field moves to it. It also reads the value
// when first shown.
//
// The hue bar's knob reaches 8 points past the bar's ends, so the widget is
// `overhang` wider than its content on each side: lay it out with that much
// less margin than its neighbours (in the palette editor's 10-point padding,
// the field's content lines up with the rows above and below).
//
// For assistive technology it is one element, "Colour", valued "hex RRGGBB",
// whose increment and decrement turn the hue by 1/24 (wrapping); Left and
// Right do the same while it has keyboard focus.
class ColorField final : public QWidget, public AdjustableControl {
    Q_OBJECT
public:
    static constexpr int squareHeight = 84;
    static constexpr int barHeight = 14;
    static constexpr int rowHeight = 26;
    static constexpr int spacing = 8;
    static constexpr int contentHeight = squareHeight + spacing + barHeight + spacing + rowHeight;
    static constexpr int overhang = 10;
    static constexpr qreal ringSide = 14;
    static constexpr qreal knobSide = 16;
    static constexpr double hueStep = 1.0 / 24;

    explicit ColorField(Binding<Rgb> hex, QWidget* parent = nullptr);

    // The field's own state.
    double hue() const { return h_; }
    double saturation() const { return s_; }
    double brightness() const { return b_; }
    QString text() const { return text_; }
    bool isDragging() const { return dragging_; }
    Rgb boundValue() const { return hex_.get() & 0xFFFFFF; }

    // The read-back: call when the bound value may have changed.
    void refresh();
    // Turns the hue by 1/24 up or down, wrapping, and writes the colour.
    void adjust(bool increment) override;

    // Where the parts are, in this widget's coordinates.
    QRectF contentRect() const;
    QRectF squareRect() const;
    QRectF barRect() const;
    QRectF rowRect() const;
    QRectF chipRect() const;

    QSize sizeHint() const override { return {200 + 2 * overhang, contentHeight}; }
    QSize minimumSizeHint() const override { return {60 + 2 * overhang, contentHeight}; }

    // AccessibleControl
    QAccessible::Role accessibleRole() const override { return QAccessible::ColorChooser; }
    QString accessibleValue() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Part { none, square, bar };

    void commit();
    void syncFromHex();
    void dragTo(const QPointF& position);
    void endDrag();
    void setText(const QString& text);
    void layoutLabel();
    void paintField(QPainter& painter);

    Binding<Rgb> hex_;
    double h_ = 0;
    double s_ = 1;
    double b_ = 1;
    QString text_;
    bool dragging_ = false;
    Part dragPart_ = Part::none;
    // The bound value the read-back last ran for.
    std::optional<Rgb> seen_;
    QLabel* label_;
    PaintCache cache_;
};
