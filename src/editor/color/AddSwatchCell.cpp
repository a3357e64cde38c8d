/*
 * Paints a cell that lines up with the palette swatches beside it, taking its heights, gap and
 * radius from PaletteSwatch. The click goes to the action handed to the Press base; painting goes
 * through the PaintCache, which gets paintCell() as its drawing callback. What paintCell() draws
 * depends on nothing but the rectangle it is given.
 */
#include "editor/color/AddSwatchCell.h"

#include "editor/controls/ControlStyle.h"
#include "editor/controls/PaletteSwatch.h"
#include "platform/Symbol.h"
#include "ui/Shapes.h"

#include <QPainter>
#include <QPen>

using ControlStyle::white;

AddSwatchCell::AddSwatchCell(std::function<void()> action, QWidget* parent) : Press(parent) {
    setFixedHeight(PaletteSwatch::fixedHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAction(std::move(action));
    setAccessibleName(QStringLiteral("New palette"));
}

// As wide as a swatch would ask to be.
QSize AddSwatchCell::sizeHint() const { return {96, PaletteSwatch::fixedHeight}; }

qreal AddSwatchCell::focusRadius() const { return PaletteSwatch::radius; }

void AddSwatchCell::paintContent(QPainter& painter, const QRectF& rect) {
    cache_.draw(painter, rect, 1, [this](QPainter& p, const QRectF& r) { paintCell(p, r); });
}

void AddSwatchCell::paintCell(QPainter& painter, const QRectF& rect) {
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline lies inside the stripes' rectangle: its 1-point line is
    // centred half a point in.
    const QRectF outline(rect.left(), rect.top(), rect.width(), PaletteSwatch::stripesHeight);
    QPen dashed(white(0.25), 1);
    // Dash lengths count in pen widths: at width 1 this is 3 points drawn and 3 left out, and a
    // wider pen would stretch both.
    dashed.setDashPattern({3, 3});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    // The radius shrinks by the same half point as the path, so the outer edge of the line keeps
    // the swatch's radius.
    painter.drawPath(Shapes::roundedRect(outline.adjusted(0.5, 0.5, -0.5, -0.5), PaletteSwatch::radius - 0.5));
    Symbol::paint(painter, QStringLiteral("plus"), outline.center(), 10, SymbolWeight::bold, white(0.6));

    const QRectF nameRow(rect.left(), outline.bottom() + PaletteSwatch::spacing, rect.width(),
                         PaletteSwatch::nameRowHeight);
    painter.setFont(ControlStyle::font(10, QFont::Medium));
    painter.setPen(white(0.5));
    painter.drawText(nameRow, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Yours"));
}
