#pragma once

#include "ui/SoftShadow.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// The interface's small tips: a line of text centred on a filled capsule
// with a hairline border drawn inside it, over a soft shadow.
struct TipStyle {
    QFont font;
    QColor text;
    QColor fill;
    QColor border;
    ShadowStyle shadow;
};

void paintTipCapsule(QPainter& painter, const QRectF& capsule, const QString& text, const TipStyle& style);
