#pragma once

#include "platform/Fonts.h"

#include <QColor>
#include <QFont>

class QFocusEvent;
class QPainter;
class QRectF;
class QString;

// Colours and type shared by the editor's controls. The editor draws white on
// its dark column: a colour "white 8 %" is pure white at 8 % opacity.
namespace ControlStyle {

inline QColor white(qreal opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }
inline QColor black(qreal opacity) { return QColor::fromRgbF(0, 0, 0, float(opacity)); }

// The interface font (Inter) at a logical pixel size and weight.
inline QFont font(int pixelSize, QFont::Weight weight = QFont::Normal) {
    return Fonts::interfaceFont(pixelSize, weight);
}

// The desktop's monospaced font at a logical pixel size and weight (the hex
// digits of the colour field).
QFont monospaceFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// Draws `text` on one line inside `rect`, cut with an ellipsis at the end
// when it does not fit.
void drawElidedText(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text);

// Draws `text` on one line, right-aligned and vertically centred in `rect`,
// each digit in a cell as wide as the widest digit, so that changing numbers
// keep their place.
void drawTabularText(QPainter& painter, const QRectF& rect, const QString& text);

// Whether focus came from the keyboard (Tab, Backtab): only then is the
// focus ring drawn, not after a click.
bool isKeyboardFocus(const QFocusEvent* event);

// The ring drawn around a control that has keyboard focus.
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour = white(0.6));

}  // namespace ControlStyle
