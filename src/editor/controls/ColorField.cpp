/*
 * Turns pointer drags, hue steps and the bound colour into hue, saturation and brightness held as
 * doubles, and draws the picker from them. Input changes h_, s_ or b_ and ends in commit(), which
 * writes the binding and then reads it back for the digits only. refresh() runs the other way,
 * from the binding to the three components, once the value differs from seen_. The square, ring,
 * bar and knob are drawn from the components, the digits and chip from the bound value. Hit
 * testing, painting and the label's placement share the same rectangles, derived from
 * contentRect().
 */
#include "editor/controls/ColorField.h"

#include "editor/controls/ColorMath.h"
#include "editor/controls/ControlStyle.h"
#include "ui/Shapes.h"
#include "ui/SoftShadow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using ControlStyle::white;

namespace {

constexpr qreal squareRadius = 8;
constexpr qreal rowRadius = 7;
constexpr qreal rowPadding = 8;
constexpr qreal rowSpacing = 6;
constexpr QSizeF chipSize{34, 18};
constexpr qreal chipRadius = 5;

// Pads with zeros to six digits and drops the bits above the low 24, so 0xFF becomes "0000FF".
QString hexText(Rgb value) { return QString::asprintf("%06X", unsigned(value & 0xFFFFFF)); }

// A round marker: filled, with a 2-point white border inside and a small
// soft shadow (the square's ring and the bar's knob).
void paintMarker(QPainter& painter, const QRectF& circle, const QColor& fill) {
    const qreal radius = circle.width() / 2;
    SoftShadow::paint(painter, circle, radius, {ControlStyle::black(0.4), 2, QPointF(), true});
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    Shapes::strokeInside(painter, circle, radius, 2, Qt::white, Shapes::Corners::circular);
}

// Shared by layoutLabel(), which measures the "#" to place the digits, and paintField(), which
// draws it; with two different fonts the digits could run into the sign.
const QFont& hashFont() {
    static const QFont font = ControlStyle::monospaceFont(11, QFont::DemiBold);
    return font;
}

}  // namespace

ColorField::ColorField(Binding<Rgb> hex, QWidget* parent) : QWidget(parent), hex_(std::move(hex)) {
    AccessibleControl::installFactory();
    setFixedHeight(contentHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Colour"));

    label_ = new QLabel(this);
    label_->setFont(ControlStyle::monospaceFont(11, QFont::Medium));
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label_->setCursor(Qt::IBeamCursor);
    QPalette colours = label_->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    colours.setColor(QPalette::Highlight, white(0.3));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    label_->setPalette(colours);
    label_->setAttribute(Qt::WA_TranslucentBackground);
}

// Insets the content by 10 on each side. A knob centred on the bar's end reaches 8 beyond it, so 2
// points remain for its shadow before the widget's edge cuts it.
QRectF ColorField::contentRect() const { return QRectF(rect()).adjusted(overhang, 0, -overhang, 0); }

QRectF ColorField::squareRect() const {
    const QRectF content = contentRect();
    return {content.left(), content.top(), content.width(), qreal(squareHeight)};
}

QRectF ColorField::barRect() const {
    const QRectF content = contentRect();
    return {content.left(), content.top() + squareHeight + spacing, content.width(), qreal(barHeight)};
}

QRectF ColorField::rowRect() const {
    const QRectF content = contentRect();
    // Measured from the bottom edge: at the fixed height of 140 the row starts at 114, which is 8
    // below the bar's end at 106.
    return {content.left(), content.bottom() - rowHeight, content.width(), qreal(rowHeight)};
}

QRectF ColorField::chipRect() const {
    const QRectF row = rowRect();
    return {QPointF(row.right() - rowPadding - chipSize.width(), row.center().y() - chipSize.height() / 2), chipSize};
}

void ColorField::setText(const QString& text) {
    text_ = text;
    label_->setText(text);
    layoutLabel();
}

void ColorField::layoutLabel() {
    const QRectF row = rowRect();
    const qreal hashWidth = QFontMetricsF(hashFont()).horizontalAdvance(u'#');
    const qreal left = row.left() + rowPadding + hashWidth + rowSpacing;
    const qreal right = chipRect().left() - rowSpacing;
    // The digits get what is left between the "#" and the chip. In a very narrow field that would
    // be negative, so the width stops at 0. The rectangle is rounded outwards because child
    // widgets have whole-number geometry.
    label_->setGeometry(QRectF(left, row.top(), std::max(right - left, 0.0), row.height()).toAlignedRect());
}

void ColorField::resizeEvent(QResizeEvent* event) {
    layoutLabel();
    QWidget::resizeEvent(event);
}

// Writes the components to the binding but does not read them back, so rounding to 8 bits cannot
// nudge the ring or knob. seen_ is left as it is: the next refresh() therefore finds a new value
// and can announce it.
void ColorField::commit() {
    hex_.set(ColorMath::rgbFromHsb(h_, s_, b_));
    setText(hexText(hex_.get()));
    update();
}

// Reads the components from the bound value, keeping those the colour cannot tell. The smallest
// step above zero is 1/255, about 0.004, so the 0.001 limits hold back only true black and true
// greys. For 0x808080, b_ becomes 0.502 and s_ 0 while h_ stays, and the knob does not jump to
// red.
void ColorField::syncFromHex() {
    const Rgb value = hex_.get();
    const ColorMath::Hsb read = ColorMath::hsbFromRgb(value);
    b_ = read.brightness;
    if (read.brightness > 0.001) {
        s_ = read.saturation;
        if (read.saturation > 0.001)
            h_ = read.hue;
    }
    setText(hexText(value));
}

void ColorField::refresh() {
    const Rgb value = hex_.get();
    // An empty seen_ compares unequal to every value, so the first call always reads the binding.
    if (seen_ != value) {
        // The first read is not announced, nor is a change confined to the bits above the low 24,
        // which the field does not show.
        const bool changedShownValue = seen_ && (*seen_ & 0xFFFFFF) != (value & 0xFFFFFF);
        seen_ = value;
        // seen_ moves on during a drag even though the components do not, so a refresh() after the
        // release with the same value leaves the dragged position exact.
        if (!dragging_)
            syncFromHex();
        if (changedShownValue)
            AccessibleControl::notifyValueChanged(this);
    }
    update();
}

void ColorField::showEvent(QShowEvent* event) {
    if (!seen_)
        refresh();
    QWidget::showEvent(event);
}

void ColorField::adjust(bool increment) {
    const double step = increment ? hueStep : -hueStep;
    // fmod keeps the sign of its first argument, so 1 is added to keep it positive: from hue 0 a
    // step down gives 0.958 instead of -0.042. From 1, the bar's right end, a step up gives 0.042.
    h_ = std::fmod(h_ + 1 + step, 1.0);
    commit();
}

// Serves both the press and the moves after it. Qt keeps sending moves to the pressed widget when
// the pointer leaves it, so positions are limited to the part's edges. In a square 200 wide and 84
// high, a point 50 across and 21 down gives saturation 0.25 and brightness 0.75.
void ColorField::dragTo(const QPointF& position) {
    dragging_ = true;
    if (dragPart_ == Part::square) {
        const QRectF square = squareRect();
        s_ = std::clamp((position.x() - square.left()) / square.width(), 0.0, 1.0);
        b_ = 1 - std::clamp((position.y() - square.top()) / square.height(), 0.0, 1.0);
    } else if (dragPart_ == Part::bar) {
        const QRectF bar = barRect();
        // The right end stays at 1 and is not wrapped to 0: both are red, but wrapping would throw
        // the knob to the left end.
        h_ = std::clamp((position.x() - bar.left()) / bar.width(), 0.0, 1.0);
    }
    commit();
}

void ColorField::endDrag() {
    dragging_ = false;
    dragPart_ = Part::none;
}

void ColorField::mousePressEvent(QMouseEvent* event) {
    dragPart_ = Part::none;
    if (event->button() == Qt::LeftButton) {
        if (squareRect().contains(event->position()))
            dragPart_ = Part::square;
        else if (barRect().contains(event->position()))
            dragPart_ = Part::bar;
    }
    if (dragPart_ == Part::none) {
        // An ignored mouse event goes on to the parent widget, so a press in the gaps or on the
        // row is not swallowed here.
        event->ignore();
        return;
    }
    dragTo(event->position());
}

void ColorField::mouseMoveEvent(QMouseEvent* event) {
    if (dragPart_ == Part::none) {
        event->ignore();
        return;
    }
    dragTo(event->position());
}

void ColorField::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragPart_ != Part::none)
        endDrag();
}

void ColorField::keyPressEvent(QKeyEvent* event) {
    if (adjustForKey(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

QString ColorField::accessibleValue() const { return QStringLiteral("hex ") + hexText(hex_.get()); }

void ColorField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The key covers the values paintField() draws from, with the size passed separately. Anything
    // new that it draws from must join the key, or an outdated picture could be reused. The bound
    // value is included because the chip shows it and it can change while the components stay.
    const size_t key = qHashMulti(0, h_, s_, b_, boundValue());
    cache_.draw(painter, rect(), key, [this](QPainter& p, const QRectF&) { paintField(p); });
    // Drawn outside the cached picture, since focus is not part of the key.
    if (hasFocus())
        ControlStyle::paintFocusRing(painter, squareRect(), squareRadius);
}

void ColorField::paintField(QPainter& painter) {
    // Saturation across, brightness down, for the field's hue.
    const QRectF square = squareRect();
    // Two layers make the square: white to the pure hue across, then clear to black downwards. For
    // red at saturation and brightness 0.5 the first gives (1, 0.5, 0.5) and the second halves it
    // to (0.5, 0.25, 0.25), the colour that ColorMath computes.
    const QPainterPath squareShape = Shapes::roundedRect(square, squareRadius);
    QLinearGradient saturation(square.topLeft(), square.topRight());
    saturation.setColorAt(0, Qt::white);
    saturation.setColorAt(1, ColorMath::colourOf(h_, 1, 1));
    painter.fillPath(squareShape, saturation);
    QLinearGradient brightness(square.topLeft(), square.bottomLeft());
    brightness.setColorAt(0, ControlStyle::black(0));
    brightness.setColorAt(1, Qt::black);
    painter.fillPath(squareShape, brightness);
    painter.save();
    // Near an edge the ring is cut off at the square's rounded outline. The restore() below must
    // come before the bar is drawn, as the bar lies wholly outside this clip.
    painter.setClipPath(squareShape);
    const QPointF ringCentre(square.left() + s_ * square.width(), square.top() + (1 - b_) * square.height());
    paintMarker(painter, QRectF(ringCentre - QPointF(ringSide / 2, ringSide / 2), QSizeF(ringSide, ringSide)),
                ColorMath::colourOf(h_, s_, b_));
    painter.restore();

    // Every hue, red at both ends.
    const QRectF bar = barRect();
    QLinearGradient hues(bar.topLeft(), bar.topRight());
    // Between neighbouring pure hues the channels change linearly, as the gradient does, so stops
    // at every twelfth follow the hue circle. The last stop, hue 1, wraps to red.
    for (int i = 0; i <= 12; ++i)
        hues.setColorAt(i / 12.0, ColorMath::colourOf(i / 12.0, 1, 1));
    painter.fillPath(Shapes::roundedRect(bar, bar.height() / 2), hues);
    const QPointF knobCentre(bar.left() + h_ * bar.width(), bar.center().y());
    // Filled with the pure hue, so the knob still shows the hue when the colour itself is black or
    // grey.
    paintMarker(painter, QRectF(knobCentre - QPointF(knobSide / 2, knobSide / 2), QSizeF(knobSide, knobSide)),
                ColorMath::colourOf(h_, 1, 1));

    // "#", the digits (the label child) and the chip of the bound colour.
    const QRectF row = rowRect();
    Shapes::fillRoundedRect(painter, row, rowRadius, white(0.06));
    painter.setFont(hashFont());
    painter.setPen(white(0.35));
    painter.drawText(row.adjusted(rowPadding, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("#"));
    const QRectF chip = chipRect();
    Shapes::fillRoundedRect(painter, chip, chipRadius, ColorMath::colourOf(hex_.get()));
    Shapes::strokeInside(painter, chip, chipRadius, 1, white(0.15));
}
