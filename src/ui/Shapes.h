#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// Rounded shapes of the interface.
namespace Shapes {

enum class Corners {
    circular,    // quarter circles, as QPainterPath::addRoundedRect draws them
    continuous,  // corners whose curvature eases in from the straight edges
};

// A rounded rectangle; the radius is limited to half the shorter side, so a
// radius of half the height gives a capsule and, on a square, a circle.
// Continuous corners reach a little further along the edges than circular
// ones and melt into them without a visible kink; when there is no room for
// that they fall back towards circular ones.
QPainterPath roundedRect(const QRectF& rect, qreal radius, Corners corners = Corners::continuous);

// Fills a rounded rectangle.
void fillRoundedRect(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color,
                     Corners corners = Corners::continuous);

// Strokes a border of `width` drawn inside the rounded rectangle's edge (the
// outer edge of the stroke is the shape's edge).
void strokeInside(QPainter& painter, const QRectF& rect, qreal radius, qreal width, const QColor& color,
                  Corners corners = Corners::continuous);

}  // namespace Shapes
