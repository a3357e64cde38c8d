/*
 * Replaces Fusion's boxed check marks in menus with a plain tick, through a proxy style installed
 * once on the application. For a checkable item the proxy lets Fusion draw the row as if it were
 * not checkable, then paints the tick over the empty place.
 */
#include "shell/NativeLook.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace NativeLook {

void apply() {
    QStyle* style = QApplication::style();
    // A second call stops here, so the proxy is not wrapped in another.
    if (!style || qobject_cast<MenuCheckMarkStyle*>(style))
        return;
    if (style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return;  // a desktop style draws its own menus
    // The proxy gets a Fusion of its own because setStyle deletes the application's previous
    // style.
    QApplication::setStyle(new MenuCheckMarkStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
}

}  // namespace NativeLook

void MenuCheckMarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Radio-style items, which are exclusive, keep Fusion's own drawing.
    if (element != CE_MenuItem || !item || item->checkType != QStyleOptionMenuItem::NonExclusive) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The item without its box, its text still in the check column's place
    // (the menu keeps that column while any item can be checked).
    QStyleOptionMenuItem plain(*item);
    plain.checkType = QStyleOptionMenuItem::NotCheckable;
    plain.checked = false;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    if (!item->checked || !item->icon.isNull())
        return;

    // A check mark where Fusion puts its box.
    const QRect row = item->rect;
    // A row 24 high with no icons gives max(18.96, 21) - 7 = 14.
    const qreal side = qMax<qreal>(row.height() * 0.79, qMax(item->maxIconWidth, 21)) - 7;
    QRectF box(row.left() + 3.5 + 3, row.center().y() - side / 2 + 1, side, side);
    // Mirrors the box to the right end of the row in right-to-left layouts.
    box = visualRect(item->direction, row, box.toRect());
    const bool selected = item->state & State_Selected && item->state & State_Enabled;
    const QColor ink = item->palette.color(item->state & State_Enabled ? QPalette::Active : QPalette::Disabled,
                                           selected ? QPalette::HighlightedText : QPalette::Text);
    QPainterPath tick;
    // For a side of 14 the insets leave a tick 9.1 wide and 7 high.
    const QRectF in = box.adjusted(side * 0.2, side * 0.25, -side * 0.15, -side * 0.25);
    tick.moveTo(in.left(), in.top() + in.height() * 0.55);
    tick.lineTo(in.left() + in.width() * 0.38, in.bottom());
    tick.lineTo(in.right(), in.top());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ink, qMax<qreal>(1.5, side / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(tick);
    painter->restore();
}
