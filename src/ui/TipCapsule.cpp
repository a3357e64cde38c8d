/*
 * Paints a tip from back to front: shadow, fill, border, then text.
 */
#include "ui/TipCapsule.h"

#include "ui/Shapes.h"

#include <QPainter>

void paintTipCapsule(QPainter& painter, const QRectF& capsule, const QString& text, const TipStyle& style) {
    // Half the height turns both ends into semicircles: a height of 24 gives a radius of 12.
    const qreal radius = capsule.height() / 2;
    SoftShadow::paint(painter, capsule, radius, style.shadow);
    Shapes::fillRoundedRect(painter, capsule, radius, style.fill);
    Shapes::strokeInside(painter, capsule, radius, 1, style.border);
    painter.setPen(style.text);
    painter.setFont(style.font);
    painter.drawText(capsule, Qt::AlignCenter | Qt::TextSingleLine, text);
}
