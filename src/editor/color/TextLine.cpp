/*
 * Draws a single line of text without a label widget or a layout. The height is settled once in
 * the constructor from font and padding; the width is left to the parent, and the text is cut at
 * paint time.
 */
#include "editor/color/TextLine.h"

#include "editor/controls/ControlStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

// lineHeight_ is measured from font_, which is declared earlier and so already set. It is rounded
// up: a font height of 13.2 gives 14, and with 4 of padding the widget is 18 high.
TextLine::TextLine(QString text, QFont font, QColor colour, int paddingAbove, QWidget* parent)
    : QWidget(parent),
      text_(std::move(text)),
      font_(std::move(font)),
      colour_(std::move(colour)),
      paddingAbove_(paddingAbove),
      lineHeight_(int(std::ceil(QFontMetricsF(font_).height()))) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(paddingAbove_ + lineHeight_);
    setAccessibleName(text_);
    AccessibleControl::installFactory();
}

QSize TextLine::sizeHint() const {
    return {int(std::ceil(QFontMetricsF(font_).horizontalAdvance(text_))), paddingAbove_ + lineHeight_};
}

// Width 0 lets a layout make the line narrower than its text.
QSize TextLine::minimumSizeHint() const { return {0, paddingAbove_ + lineHeight_}; }

void TextLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font_);
    painter.setPen(colour_);
    ControlStyle::drawElidedText(painter, QRectF(0, paddingAbove_, width(), lineHeight_),
                                 Qt::AlignLeft | Qt::AlignVCenter, text_);
}
