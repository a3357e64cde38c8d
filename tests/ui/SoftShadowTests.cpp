/*
 * Checks SoftShadow from the blur itself up to whole shadows painted at two device pixel ratios.
 * The image tests call blurredImage and blurAlpha directly and measure alpha: its sum, its spread
 * along a row, its value at the centre and border. The painting tests draw on transparent
 * canvases, and paintWhole supplies the reference that sliced shadows must match for each of the
 * shadowCases. The test that counts cached images empties the cache first, since other tests ask
 * for images too.
 */
#include "ui/SoftShadow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

double alphaSum(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

// Width and height are logical: 380 by 360 at dpr 2 gives 760 by 720 pixels, while a painter on
// the image still works in logical coordinates.
QImage canvas(int width, int height, qreal dpr = 1) {
    QImage image(int(width * dpr), int(height * dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised pixels, which would upset the alpha comparisons.
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

TEST(SoftShadow, SameKeyGivesTheSameCachedImage) {
    SoftShadow::clearCache();
    const QColor black(0, 0, 0, 56);
    const QImage first = SoftShadow::blurredImage(QSize(36, 36), 18, 6, black);
    const QImage again = SoftShadow::blurredImage(QSize(36, 36), 18, 6, black);
    // Equal cache keys mean both images share the same pixel data; a second render with identical
    // pixels would have a key of its own.
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    EXPECT_EQ(SoftShadow::cachedImageCount(), 1);

    // Each call changes the key in one way: the colour, then the blur radius, then the size
    // together with the corner radius. With the first image that makes four entries.
    EXPECT_NE(SoftShadow::blurredImage(QSize(36, 36), 18, 6, QColor(0, 0, 0, 77)).cacheKey(), first.cacheKey());
    EXPECT_NE(SoftShadow::blurredImage(QSize(36, 36), 18, 14, black).cacheKey(), first.cacheKey());
    EXPECT_NE(SoftShadow::blurredImage(QSize(48, 240), 24, 6, black).cacheKey(), first.cacheKey());
    EXPECT_EQ(SoftShadow::cachedImageCount(), 4);
}

TEST(SoftShadow, ImageHasTheShapePlusItsMarginAndFadesToNothing) {
    const QImage image = SoftShadow::blurredImage(QSize(100, 60), 10, 8, Qt::black);
    const int margin = SoftShadow::marginFor(8);
    EXPECT_EQ(image.size(), QSize(100 + 2 * margin, 60 + 2 * margin));
    // Opaque deep inside, clear at the outer border.
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
    for (int x = 0; x < image.width(); ++x) {
        EXPECT_LE(qAlpha(image.pixel(x, 0)), 1);
        EXPECT_LE(qAlpha(image.pixel(x, image.height() - 1)), 1);
    }
    // Blurring moves coverage around without adding or losing any.
    QImage shape(image.size(), QImage::Format_ARGB32_Premultiplied);
    // The reference is the unblurred shape at the same place, antialiased so that its round
    // corners count with their partial coverage.
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(margin, margin, 100, 60), 10, 10);
        painter.fillPath(path, Qt::black);
    }
    EXPECT_NEAR(alphaSum(image) / alphaSum(shape), 1.0, 0.01);
}

TEST(SoftShadow, TintKeepsColourAndScalesAlpha) {
    // The centre is 40 pixels from each edge, far beyond a blur of 4, so it must carry the tint's
    // full alpha.
    const QImage image = SoftShadow::blurredImage(QSize(80, 80), 0, 4, QColor(200, 40, 10, 128));
    const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
    EXPECT_NEAR(qAlpha(centre), 128, 1);
    // pixel() returns the premultiplied channels: red 200 at alpha 128 is stored as about 100.
    // Undoing that magnifies rounding, so one stored step is about two levels, hence the tolerance
    // of 2.
    const QColor straight = QColor::fromRgba(qUnpremultiply(centre));
    EXPECT_NEAR(straight.red(), 200, 2);
    EXPECT_NEAR(straight.green(), 40, 2);
    EXPECT_NEAR(straight.blue(), 10, 2);
}

TEST(SoftShadow, BlurSpreadsALineLikeAGaussian) {
    // A vertical line spreads sideways; along a middle row the spread's
    // standard deviation is the blur's sigma.
    QImage alpha(161, 161, QImage::Format_Alpha8);
    alpha.fill(0);
    for (int y = 0; y < alpha.height(); ++y)
        alpha.scanLine(y)[80] = 255;
    for (const double sigma : {2.0, 6.0, 12.0}) {
        // blurAlpha works in place, so each sigma needs a fresh copy of the line.
        QImage blurred = alpha.copy();
        SoftShadow::blurAlpha(blurred, sigma);
        // The middle row is 80 pixels from both ends of the line. Even sigma 12 reaches only about
        // 38, so the ends don't dim this row.
        const uchar* row = blurred.constScanLine(80);
        double total = 0, variance = 0, mean = 0;
        for (int x = 0; x < blurred.width(); ++x) {
            total += row[x];
            mean += row[x] * double(x);
            variance += row[x] * double((x - 80) * (x - 80));
        }
        ASSERT_GT(total, 0);
        EXPECT_NEAR(mean / total, 80, 0.05) << sigma;  // no drift to one side
        EXPECT_NEAR(std::sqrt(variance / total), sigma, 0.1 * sigma + 0.3) << sigma;
        // At sigma 12 the peak is only about 8.5 of 255, so rounding to whole alpha values takes a
        // noticeable share of the sum.
        EXPECT_NEAR(total, 255, 255 * 0.06) << sigma;  // coverage is kept
        // Nothing reaches beyond three sigma and a pixel of rounding.
        EXPECT_EQ(row[80 - int(3 * sigma) - 2], 0) << sigma;
    }
}

namespace {

// The shadow drawn as one exact blurred image, the way the slices must look.
void paintWhole(QPainter& painter, const QRectF& shape, qreal radius, const ShadowStyle& style, qreal dpr) {
    const QRectF moved = shape.translated(style.offset);
    // The shape is snapped to whole device pixels after the offset: a left edge of 30.25 becomes
    // 30 at dpr 1, and 60.5 becomes 61 at dpr 2.
    const QRect device(QPoint(int(std::lround(moved.left() * dpr)), int(std::lround(moved.top() * dpr))),
                       QSize(int(std::lround(moved.width() * dpr)), int(std::lround(moved.height() * dpr))));
    // A corner radius can't exceed half the shorter side, which rounding the size may have
    // changed.
    const qreal deviceRadius = std::min(radius * dpr, std::min(device.width(), device.height()) / 2.0);
    const QImage image = SoftShadow::blurredImage(device.size(), deviceRadius, style.radius * dpr, style.color);
    const int margin = SoftShadow::marginFor(style.radius * dpr);
    // The painter scales by dpr, so dividing by it here puts each image pixel on exactly one
    // device pixel.
    painter.drawImage(QRectF(QPointF(device.left() - margin, device.top() - margin) / dpr, QSizeF(image.size()) / dpr),
                      image);
}

struct ShadowCase {
    // In logical coordinates, before the style's offset is added.
    QRectF shape;
    qreal radius;
    ShadowStyle style;
};

// OpaqueShapeSkipsOnlyTheHiddenMiddle takes the first entry by index, so that one must stay large
// enough to have a middle to skip.
const ShadowCase shadowCases[] = {
    {QRectF(30.25, 25, 312, 300), 22, {QColor(0, 0, 0, 77), 14, QPointF(0, 4)}},  // sliced both ways
    {QRectF(40, 30, 48, 240), 24, {QColor(0, 0, 0, 77), 6, QPointF(0, 4)}},       // sliced along its length
    {QRectF(10, 40, 300, 30), 15, {QColor(0, 0, 0, 89), 8, QPointF(0, 3)}},       // sliced across
    {QRectF(22, 22, 36, 36), 18, {QColor(0, 0, 0, 56), 6, QPointF(0, 4)}},        // one exact image
};

}  // namespace

TEST(SoftShadow, SlicedShadowsPaintTheSameAsOneImage) {
    for (const qreal dpr : {1.0, 2.0}) {
        for (const ShadowCase& c : shadowCases) {
            QImage sliced = canvas(380, 360, dpr);
            {
                QPainter painter(&sliced);
                SoftShadow::paint(painter, c.shape, c.radius, c.style);
            }
            QImage whole = canvas(380, 360, dpr);
            {
                QPainter painter(&whole);
                paintWhole(painter, c.shape, c.radius, c.style, dpr);
            }
            // Keeping only the largest difference gives one result per case instead of one per
            // pixel.
            int worst = 0;
            for (int y = 0; y < sliced.height(); ++y)
                for (int x = 0; x < sliced.width(); ++x)
                    worst = std::max(worst, std::abs(qAlpha(sliced.pixel(x, y)) - qAlpha(whole.pixel(x, y))));
            EXPECT_LE(worst, 2) << "dpr " << dpr << " shape " << c.shape.width() << "x" << c.shape.height();
            // Two blank canvases would also match, so this makes sure something was drawn.
            EXPECT_GT(alphaSum(sliced), 0);
        }
    }
}

TEST(SoftShadow, OpaqueShapeSkipsOnlyTheHiddenMiddle) {
    const ShadowCase& c = shadowCases[0];
    ShadowStyle style = c.style;
    style.shapeIsOpaque = true;
    QImage skipped = canvas(380, 360);
    {
        QPainter painter(&skipped);
        SoftShadow::paint(painter, c.shape, c.radius, style);
    }
    QImage full = canvas(380, 360);
    {
        QPainter painter(&full);
        SoftShadow::paint(painter, c.shape, c.radius, c.style);
    }
    const QRectF shape = c.shape;
    for (int y = 0; y < skipped.height(); ++y) {
        for (int x = 0; x < skipped.width(); ++x) {
            // Pixels are judged by their centres. With the left edge at 30.25, column 30 has its
            // centre at 30.5 and counts as inside, though a quarter of it sticks out; column 29 is
            // compared.
            const QPointF p(x + 0.5, y + 0.5);
            // Everything outside the shape is drawn as before.
            if (!shape.contains(p)) {
                ASSERT_EQ(skipped.pixel(x, y), full.pixel(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(qAlpha(skipped.pixel(int(shape.center().x()), int(shape.center().y()))), 0);
    EXPECT_GT(qAlpha(full.pixel(int(shape.center().x()), int(shape.center().y()))), 0);
}

TEST(SoftShadow, SmallShapesAreDrawnWholeAndOffsetDown) {
    QImage image = canvas(80, 80);
    {
        QPainter painter(&image);
        // The offset moves the shadow from rows 22 to 58 down to 26 to 62, so row 60 lies within
        // it and row 20 lies above it.
        SoftShadow::paint(painter, QRectF(22, 22, 36, 36), 18, ShadowStyle{QColor(0, 0, 0, 56), 6, QPointF(0, 4)});
    }
    // Darker below the shape than above it, and symmetric left to right.
    EXPECT_GT(qAlpha(image.pixel(40, 60)), qAlpha(image.pixel(40, 20)));
    // The shape is centred on x = 40. Pixels 30 and 49 have their centres at 30.5 and 49.5, both
    // 9.5 away from it.
    for (int y = 10; y < 70; y += 5)
        EXPECT_NEAR(qAlpha(image.pixel(30, y)), qAlpha(image.pixel(49, y)), 1) << y;
    EXPECT_NEAR(qAlpha(image.pixel(40, 44)), 56, 1);
}
