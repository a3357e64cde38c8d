#include "ui/Shapes.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Largest change of direction, in degrees, between neighbouring samples of
// the outline: a kink shows up as a jump far above the smooth turning rate.
double largestTurn(const QPainterPath& path, int samples) {
    double largest = 0;
    double previous = path.angleAtPercent(0);
    for (int i = 1; i <= samples; ++i) {
        const double angle = path.angleAtPercent(double(i) / samples);
        double turn = std::abs(angle - previous);
        turn = std::min(turn, 360 - turn);
        largest = std::max(largest, turn);
        previous = angle;
    }
    return largest;
}

}  // namespace

TEST(Shapes, ContinuousCornersStayInsideTheRectangleAndTouchEveryEdge) {
    const QRectF rect(10, 20, 312, 700);
    const QPainterPath path = Shapes::roundedRect(rect, 22);
    const QRectF bounds = path.boundingRect();
    EXPECT_NEAR(bounds.left(), rect.left(), 1e-6);
    EXPECT_NEAR(bounds.top(), rect.top(), 1e-6);
    EXPECT_NEAR(bounds.right(), rect.right(), 1e-6);
    EXPECT_NEAR(bounds.bottom(), rect.bottom(), 1e-6);
    EXPECT_TRUE(path.contains(rect.center()));
    // The very corner is cut off; a point well along the edge is inside.
    EXPECT_FALSE(path.contains(rect.topLeft() + QPointF(1, 1)));
    EXPECT_FALSE(path.contains(rect.bottomRight() - QPointF(1, 1)));
    EXPECT_TRUE(path.contains(QPointF(rect.center().x(), rect.top() + 0.5)));
    EXPECT_TRUE(path.contains(QPointF(rect.left() + 0.5, rect.center().y())));
}

TEST(Shapes, ContinuousOutlineHasNoKinks) {
    // 2000 samples of a 2000-point outline: a smooth corner turns 90 degrees
    // over dozens of samples; a wrong control point would jump.
    const QPainterPath path = Shapes::roundedRect(QRectF(0, 0, 400, 300), 40);
    EXPECT_LT(largestTurn(path, 4000), 6.0);
}

TEST(Shapes, ContinuousCornerIsFourfoldSymmetric) {
    const QRectF rect(0, 0, 200, 120);
    const QPainterPath path = Shapes::roundedRect(rect, 30);
    for (double t = 0; t < 1; t += 0.01) {
        const QPointF p = path.pointAtPercent(t);
        const QPointF mirroredX(rect.right() - (p.x() - rect.left()), p.y());
        const QPointF mirroredY(p.x(), rect.bottom() - (p.y() - rect.top()));
        // A mirrored outline point lies on the outline too: just inside one
        // side of it and just outside the other.
        for (const QPointF& q : {mirroredX, mirroredY}) {
            const QPointF inward = (rect.center() - q) / std::hypot(rect.center().x() - q.x(), rect.center().y() - q.y());
            EXPECT_TRUE(path.contains(q + inward * 0.05)) << t;
            EXPECT_FALSE(path.contains(q - inward * 0.05)) << t;
        }
    }
}

TEST(Shapes, CapsuleAndCircleStayRound) {
    // A radius of half the shorter side leaves no room for easing: the shape
    // is an exact capsule (or circle), as the handle needs.
    for (const Shapes::Corners corners : {Shapes::Corners::continuous, Shapes::Corners::circular}) {
        const QPainterPath circle = Shapes::roundedRect(QRectF(0, 0, 36, 36), 18, corners);
        for (double t = 0; t < 1; t += 0.02) {
            const QPointF p = circle.pointAtPercent(t);
            EXPECT_NEAR(std::hypot(p.x() - 18, p.y() - 18), 18, 0.05);
        }
        const QPainterPath capsule = Shapes::roundedRect(QRectF(0, 0, 48, 240), 24, corners);
        EXPECT_TRUE(capsule.contains(QPointF(24, 0.5)));
        EXPECT_FALSE(capsule.contains(QPointF(2, 2)));
    }
}

TEST(Shapes, RadiusIsLimitedToHalfTheShorterSide) {
    const QPainterPath huge = Shapes::roundedRect(QRectF(0, 0, 40, 20), 500);
    const QPainterPath capsule = Shapes::roundedRect(QRectF(0, 0, 40, 20), 10);
    for (double t = 0; t < 1; t += 0.05) {
        const QPointF a = huge.pointAtPercent(t);
        const QPointF b = capsule.pointAtPercent(t);
        EXPECT_NEAR(a.x(), b.x(), 1e-6);
        EXPECT_NEAR(a.y(), b.y(), 1e-6);
    }
    EXPECT_TRUE(Shapes::roundedRect(QRectF(0, 0, 0, 10), 4).isEmpty());
    EXPECT_EQ(Shapes::roundedRect(QRectF(0, 0, 10, 10), 0).boundingRect(), QRectF(0, 0, 10, 10));
}

TEST(Shapes, StrokeInsideInksNothingOutsideTheShape) {
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF rect(10, 10, 40, 20);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        Shapes::strokeInside(painter, rect, 8, 1, Qt::white);
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!rect.contains(QPointF(x + 0.5, y + 0.5))) {
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
            }
        }
    }
    // The edge row itself carries the full border; the middle is empty.
    EXPECT_GT(qAlpha(image.pixel(30, 10)), 240);
    EXPECT_EQ(qAlpha(image.pixel(30, 20)), 0);
}
