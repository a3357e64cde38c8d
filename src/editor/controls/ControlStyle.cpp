/*
 * Holds the text and focus drawing that the controls share. The functions keep no state, and both
 * text functions measure with the painter's current font, so it must be set before the call.
 */
#include "editor/controls/ControlStyle.h"

#include "ui/Shapes.h"

#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace ControlStyle {

QFont monospaceFont(int pixelSize, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void drawElidedText(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text) {
    const QFontMetricsF metrics(painter.font());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, int(alignment | Qt::TextSingleLine), shown);
}

// Works from the right edge leftwards. If the widest digit is 7 and a "1" is 4 wide, the "1" takes
// a cell of 7 and starts 1.5 into it; other characters keep their own width.
void drawTabularText(QPainter& painter, const QRectF& rect, const QString& text) {
    const QFontMetricsF metrics(painter.font());
    qreal digitWidth = 0;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
        digitWidth = std::max(digitWidth, metrics.horizontalAdvance(digit));
    // Centres the span from ascent to descent: with centre 13, ascent 9 and descent 3 the baseline
    // is 16, and the text covers 7 to 19.
    const qreal baseline = rect.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    qreal x = rect.right();
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        const qreal advance = metrics.horizontalAdvance(c);
        const qreal cell = c.isDigit() ? digitWidth : advance;
        x -= cell;
        // A digit sits in the middle of its cell.
        painter.drawText(QPointF(x + (cell - advance) / 2, baseline), QString(c));
    }
}

bool isKeyboardFocus(const QFocusEvent* event) {
    return event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
}

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour) {
    // Stroked inside the rectangle, so a ring around a whole widget is not cut off at its edge.
    Shapes::strokeInside(painter, rect, radius, 1.5, colour);
}

}  // namespace ControlStyle
