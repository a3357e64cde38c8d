#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

// A soft drop shadow under a rounded rectangle, the way the interface's
// panels, capsules and tips cast one. `radius` is the shadow's blur radius in
// logical pixels (the Gaussian's standard deviation is half of it).
struct ShadowStyle {
    QColor color;
    qreal radius = 0;
    QPointF offset;
    // The shape is filled opaque over its shadow, so the shadow's middle,
    // which it hides, is not drawn at all.
    bool shapeIsOpaque = false;
};

// Paints shadows from pre-blurred images. Blurring is three box blurs (close
// to a Gaussian) done once per shape and kept in a small cache, so repaints
// cost one image draw. A side long enough for it is drawn as its two ends
// and a stretched middle of one small blurred image, so a panel that grows
// or shrinks along that side reuses the image. Main thread only.
class SoftShadow {
public:
    // Draws the shadow of the rounded rectangle `shape` (logical pixels) at
    // the painter device's pixel ratio.
    static void paint(QPainter& painter, const QRectF& shape, qreal cornerRadius, const ShadowStyle& style);

    // The blurred image of a rounded rectangle of `shapeSize` device pixels,
    // tinted with `color`, with a margin of marginFor(blurRadius) on every
    // side. Cached: the same arguments give the same image (same cacheKey).
    static QImage blurredImage(const QSize& shapeSize, qreal cornerRadius, qreal blurRadius, const QColor& color);

    // How far the shadow reaches beyond the shape, in the same pixels as
    // blurRadius.
    static int marginFor(qreal blurRadius);

    // Smallest shape side (device pixels) drawn in slices.
    static int sliceMinimum(qreal cornerRadius, qreal blurRadius);

    static void clearCache();
    static int cachedImageCount();

    // The blur itself: three box blurs of one alpha channel in place, with the
    // outside treated as transparent. Exposed for tests and benchmarks.
    static void blurAlpha(QImage& alpha8, qreal sigma);
};
