#pragma once

#include "editor/controls/ControlStyle.h"
#include "ui/Shapes.h"

#include <QPainter>
#include <QWidget>

// Paints the edge panel's open shape over a preview tool's window: near-black
// with a faint border, its corners showing what lies behind the window.
inline void paintPanelShape(QWidget& widget) {
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    Shapes::fillRoundedRect(painter, shape, 22, QColor::fromRgbF(0.035f, 0.035f, 0.035f));
    Shapes::strokeInside(painter, shape, 22, 1, ControlStyle::white(0.09));
}
