#include "ui/Shapes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// How far a continuous corner's easing reaches: it starts (1 + smoothing)
// radii from the corner along each edge.
constexpr qreal cornerSmoothing = 0.6;

qreal radians(qreal degrees) { return degrees * std::numbers::pi / 180; }

// The measurements of one continuous corner of radius r: a cubic from the
// straight edge into a circular arc around the corner's middle, then the
// mirror cubic out to the other edge, so the curvature grows from zero
// instead of jumping.
struct CornerGeometry {
    qreal p;          // distance from the corner where the easing starts
    qreal a, b, c, d;  // the cubic's control distances
    qreal arcDegrees;  // the circular arc's sweep
};

CornerGeometry cornerGeometry(qreal r, qreal smoothing) {
    CornerGeometry g{};
    g.p = (1 + smoothing) * r;
    g.arcDegrees = 90 * (1 - smoothing);
    const qreal arcSection = std::sin(radians(g.arcDegrees / 2)) * r * std::numbers::sqrt2;
    const qreal alpha = (90 - g.arcDegrees) / 2;
    const qreal p3ToP4 = r * std::tan(radians(alpha / 2));
    const qreal beta = 45 * smoothing;
    g.c = p3ToP4 * std::cos(radians(beta));
    g.d = g.c * std::tan(radians(beta));
    g.b = (g.p - arcSection - g.c - g.d) / 3;
    g.a = 2 * g.b;
    return g;
}

// Maps corner-local coordinates to the rectangle: `along` runs from the
// corner back along the incoming edge, `across` from the corner inwards on
// the outgoing edge. Each corner has its own two unit directions.
struct Frame {
    QPointF corner;
    QPointF in;   // direction of travel along the incoming edge
    QPointF out;  // direction of travel along the outgoing edge
    QPointF at(qreal along, qreal across) const { return corner - in * along + out * across; }
};

void addContinuousCorner(QPainterPath& path, const Frame& f, qreal r, const CornerGeometry& g) {
    // Incoming cubic: from the start of the easing to the arc.
    path.cubicTo(f.at(g.p - g.a, 0), f.at(g.p - g.a - g.b, 0), f.at(g.p - g.a - g.b - g.c, g.d));
    // The arc around the corner's circle centre (r inside on both edges).
    const QPointF centre = f.at(r, r);
    // The arc runs from the current point, symmetric about the corner's
    // diagonal, and turns the same way as the corner.
    const QPointF start = path.currentPosition();
    const qreal startAngle = std::atan2(-(start.y() - centre.y()), start.x() - centre.x()) * 180 / std::numbers::pi;
    const qreal cross = f.in.x() * f.out.y() - f.in.y() * f.out.x();
    // On screen (y down) a clockwise turn has a positive cross product and
    // needs a negative sweep in QPainterPath's angles.
    const qreal sweep = cross > 0 ? -g.arcDegrees : g.arcDegrees;
    path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), startAngle, sweep);
    // Outgoing cubic: mirror of the incoming one.
    path.cubicTo(f.at(0, g.p - g.a - g.b), f.at(0, g.p - g.a), f.at(0, g.p));
}

}  // namespace

namespace Shapes {

QPainterPath roundedRect(const QRectF& rect, qreal radius, Corners corners) {
    QPainterPath path;
    const QRectF r = rect.normalized();
    if (r.isEmpty())
        return path;
    const qreal limit = std::min(r.width(), r.height()) / 2;
    const qreal radiusUsed = std::clamp(radius, qreal(0), limit);
    if (radiusUsed <= 0) {
        path.addRect(r);
        return path;
    }
    // The easing needs (1 + smoothing)·radius along each edge; with less room
    // it shrinks, down to plain circular corners (a capsule stays a capsule).
    const qreal smoothing =
        corners == Corners::continuous ? std::clamp(limit / radiusUsed - 1, qreal(0), cornerSmoothing) : 0;
    if (smoothing <= 0) {
        path.addRoundedRect(r, radiusUsed, radiusUsed);
        return path;
    }
    const CornerGeometry g = cornerGeometry(radiusUsed, smoothing);
    const QPointF right(1, 0), down(0, 1), left(-1, 0), up(0, -1);
    const Frame topRight{r.topRight(), right, down};
    const Frame bottomRight{r.bottomRight(), down, left};
    const Frame bottomLeft{r.bottomLeft(), left, up};
    const Frame topLeft{r.topLeft(), up, right};

    path.moveTo(topLeft.at(0, g.p));
    path.lineTo(topRight.at(g.p, 0));
    addContinuousCorner(path, topRight, radiusUsed, g);
    path.lineTo(bottomRight.at(g.p, 0));
    addContinuousCorner(path, bottomRight, radiusUsed, g);
    path.lineTo(bottomLeft.at(g.p, 0));
    addContinuousCorner(path, bottomLeft, radiusUsed, g);
    path.lineTo(topLeft.at(g.p, 0));
    addContinuousCorner(path, topLeft, radiusUsed, g);
    path.closeSubpath();
    return path;
}

void fillRoundedRect(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, Corners corners) {
    painter.fillPath(roundedRect(rect, radius, corners), color);
}

void strokeInside(QPainter& painter, const QRectF& rect, qreal radius, qreal width, const QColor& color,
                  Corners corners) {
    if (width <= 0)
        return;
    const QRectF inner = rect.adjusted(width, width, -width, -width);
    // The ring between the shape and the shape inset by the width, filled:
    // the same border a stroke down the middle would draw, without running
    // the path stroker on every repaint.
    QPainterPath ring = roundedRect(rect, radius, corners);
    if (!inner.isEmpty())
        ring.addPath(roundedRect(inner, std::max(radius - width, qreal(0)), corners));
    ring.setFillRule(Qt::OddEvenFill);
    painter.fillPath(ring, color);
}

}  // namespace Shapes
